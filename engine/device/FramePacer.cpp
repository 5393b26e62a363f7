/*
 * Places a fence after each presented frame, then blocks on the one left by the previous call, so
 * on return only the newest frame can still be unfinished. The entry points are looked up once and
 * cached, while the extension is checked against the display on every call. Where fences are
 * unavailable, a flag that flips per frame decides when to drain instead.
 */
#include "device/FramePacer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace lark {

namespace {

struct FenceCalls {
    PFNEGLCREATESYNCKHRPROC create = nullptr;
    PFNEGLCLIENTWAITSYNCKHRPROC wait = nullptr;
    PFNEGLDESTROYSYNCKHRPROC destroy = nullptr;
    PFNEGLGETSYNCATTRIBKHRPROC status = nullptr;
};

// Matches whole names only: a longer name that merely begins with this one is passed over.
bool hasFences(EGLDisplay display) {
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    if (!list) return false;
    const char* name = "EGL_KHR_fence_sync";
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

const FenceCalls* fenceCalls(EGLDisplay display) {
    static FenceCalls calls;
    static bool looked = false;
    if (!looked) {
        looked = true;
        calls.create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
        calls.wait = reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
        calls.destroy = reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
        calls.status = reinterpret_cast<PFNEGLGETSYNCATTRIBKHRPROC>(eglGetProcAddress("eglGetSyncAttribKHR"));
    }
    // eglGetProcAddress may return a pointer even for an unsupported function, so the extension
    // string must agree too.
    if (!calls.create || !calls.wait || !calls.destroy || !calls.status || !hasFences(display)) return nullptr;
    return &calls;
}

}  // namespace

FramePacer::~FramePacer() { reset(); }

void FramePacer::framePresented() {
    EGLDisplay display = eglGetCurrentDisplay();
    const FenceCalls* calls = display != EGL_NO_DISPLAY ? fenceCalls(display) : nullptr;
    if (!calls) {
        // Without fences: let one frame overlap, then drain.
        if (fallbackFrame_) glFinish();
        // Call 1 only sets the flag, call 2 finishes and clears it, call 3 sets it again.
        fallbackFrame_ = !fallbackFrame_;
        return;
    }
    EGLSyncKHR previous = static_cast<EGLSyncKHR>(pending_);
    EGLDisplay previousDisplay = static_cast<EGLDisplay>(display_);
    // If creation fails, pending_ is null: the old fence is still waited on below, and the next
    // call returns without waiting.
    pending_ = calls->create(display, EGL_SYNC_FENCE_KHR, nullptr);
    display_ = pending_ ? display : nullptr;
    if (!previous) return;
    // Preset to unsignalled so that a failed query leads into the wait, not past it.
    EGLint signalled = EGL_UNSIGNALED_KHR;
    calls->status(previousDisplay, previous, EGL_SYNC_STATUS_KHR, &signalled);
    if (signalled != EGL_SIGNALED_KHR) {
        ++waits_;
        // The flush bit matters because the wait has no timeout: a fence still sitting in an
        // unsubmitted command queue would never signal.
        calls->wait(previousDisplay, previous, EGL_SYNC_FLUSH_COMMANDS_BIT_KHR, EGL_FOREVER_KHR);
    }
    calls->destroy(previousDisplay, previous);
}

void FramePacer::reset() {
    if (pending_) {
        if (const FenceCalls* calls = fenceCalls(static_cast<EGLDisplay>(display_)))
            calls->destroy(static_cast<EGLDisplay>(display_), static_cast<EGLSyncKHR>(pending_));
    }
    pending_ = nullptr;
    display_ = nullptr;
    fallbackFrame_ = false;
}

}  // namespace lark
