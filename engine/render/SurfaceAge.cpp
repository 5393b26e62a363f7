#include "render/SurfaceAge.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace lark {

namespace {

bool hasExtension(EGLDisplay display, const char* name) {
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

int currentSurfaceAge() {
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return 0;
    // Only a pbuffer answers this one (a window leaves the value alone); pbuffers never swap,
    // so they hold the last frame.
    EGLint value = -1;
    if (eglQuerySurface(display, surface, EGL_LARGEST_PBUFFER, &value) && value != -1) return 1;
    value = 0;
    if (eglQuerySurface(display, surface, EGL_RENDER_BUFFER, &value) && value == EGL_SINGLE_BUFFER) return 1;
    // Asked once per display: the answer never changes, and the string search is not free.
    static EGLDisplay known = EGL_NO_DISPLAY;
    static bool bufferAge = false;
    if (display != known) {
        known = display;
        bufferAge = hasExtension(display, "EGL_EXT_buffer_age");
    }
    if (bufferAge) {
        value = 0;
        if (eglQuerySurface(display, surface, EGL_BUFFER_AGE_EXT, &value) && value >= 0) return value;
        return 0;
    }
    value = 0;
    if (eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &value) && value == EGL_BUFFER_PRESERVED) return 1;
    return 0;
}

}  // namespace lark
