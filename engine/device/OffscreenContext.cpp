/*
 * Builds an ES 2 context on a pbuffer in strict order: display, config, API, surface, context,
 * make current. Each failing step logs, releases by hand what was made before it and returns null,
 * so an object exists only once everything has succeeded. Creation and destruction share one
 * process-wide lock around the display work. After that, context_ serves as the validity mark that
 * the other methods test first, and destroy() clears it.
 */
#include "device/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>
#include <mutex>

#include "base/Log.h"
#include "render/FramebufferReadback.h"

namespace lark {

namespace {

// The surfaceless display is one per process and stays initialised for its life:
// terminating it would kill every context on it, and Mesa's driver leaks a little on each
// terminate (the leak checker then sees memory of an unloaded module).
std::mutex gDisplayMutex;

// Finds `name` as a whole word in a space-separated list. A hit counts only at the list's start or
// after a space, and only when a space or the terminator follows, so "EGL_foo_bar" does not
// satisfy a search for "EGL_foo". A null list counts as empty.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

EGLDisplay openDisplay() {
    // Querying with no display asks for client extensions. An EGL without that feature answers
    // null, which hasExtension() takes as not found, leading to the default display.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    log("OffscreenContext: no surfaceless EGL platform, trying the default display");
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("OffscreenContext: invalid size %dx%d", width, height);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        log("OffscreenContext: no EGL display");
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    // Runs again for every context. Initialising a display that is already initialised does no
    // harm, which is why no flag is kept.
    if (!eglInitialize(display, &major, &minor)) {
        log("OffscreenContext: eglInitialize failed (0x%04X)", eglGetError());
        return nullptr;
    }
    auto fail = [&](const char* what) -> std::unique_ptr<OffscreenContext> {
        log("OffscreenContext: %s failed (0x%04X)", what, eglGetError());
        return nullptr;
    };

    // The 8-bit sizes are minimums, and the pbuffer bit is needed because there is no window to
    // draw to.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                       EGL_ALPHA_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    // A search that matches nothing still succeeds with a count of 0, so both results are tested.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        return fail("eglChooseConfig (RGBA8 ES2 pbuffer)");
    // Context creation below uses the API bound to this thread, so ES must be chosen first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("eglBindAPI");

    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface");

    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        eglDestroySurface(display, surface);
        return fail("eglCreateContext");
    }
    if (!eglMakeCurrent(display, surface, surface, context)) {
        eglDestroyContext(display, context);
        eglDestroySurface(display, surface);
        return fail("eglMakeCurrent");
    }

    // The constructor is private, which rules out std::make_unique here.
    std::unique_ptr<OffscreenContext> result(new OffscreenContext());
    result->display_ = display;
    result->surface_ = surface;
    result->context_ = context;
    result->width_ = width;
    result->height_ = height;
    return result;
}

OffscreenContext::~OffscreenContext() { destroy(); }

bool OffscreenContext::makeCurrent() {
    if (!context_) return false;
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
        log("OffscreenContext: eglMakeCurrent failed (0x%04X)", eglGetError());
        return false;
    }
    return true;
}

// The early return makes a second call, or the destructor after an explicit call, do nothing.
// width_ and height_ keep their values afterwards, so they say nothing about validity; use
// isValid().
void OffscreenContext::destroy() {
    if (!context_) return;
    std::lock_guard<std::mutex> lock(gDisplayMutex);
    // EGL puts off deleting a context or surface that is still current, so both are unbound first.
    // This covers the calling thread only: a context current on another thread lives on until it
    // is released there.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglDestroySurface(display_, surface_);
    context_ = nullptr;
    surface_ = nullptr;
    display_ = nullptr;
}

bool OffscreenContext::readPixels(std::vector<uint8_t>& rgba) const {
    if (!context_) return false;
    // If another context was current, this one replaces it and stays current after the read; a
    // caller drawing with several contexts must switch back itself.
    if (eglGetCurrentContext() != context_ && !eglMakeCurrent(display_, surface_, surface_, context_))
        return false;
    return readDefaultFramebuffer(width_, height_, rgba);
}

}  // namespace lark
