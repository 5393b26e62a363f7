/*
 * Opens an SDL window with an ES 2 context and hands out its swaps, size and pixels. SDL does the
 * windowing, but the back buffer's behaviour is set through EGL directly, on whatever surface SDL
 * has made current. window_ is the validity mark: destroy() clears it, after which the methods do
 * nothing, return false or report a size of 0. The video subsystem is started in create() and
 * given back in destroy() or on a failing path.
 */
#include "device/WindowContext.h"

#include <EGL/egl.h>
#include <SDL.h>

#include <cstring>

#include "base/Log.h"
#include "render/FramebufferReadback.h"

namespace lark {

namespace {

// The renderer redraws only what changed when the back buffer still holds the last frame.
// Drivers with buffer age say how old it is; without it, swaps are asked to keep it where
// the config allows (otherwise every frame is drawn whole).
void askForKeptBackBuffer() {
    // Reads the surface from the calling thread, so the window's context must be current before
    // this runs. With no current EGL surface there is nothing to set.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_EXT_buffer_age")) return;
    // The surface only reveals its config's id, while the attribute query below needs the config
    // handle. Choosing by id ignores other criteria, so at most one config comes back.
    EGLint id = 0;
    if (!eglQuerySurface(display, surface, EGL_CONFIG_ID, &id)) return;
    const EGLint wanted[] = {EGL_CONFIG_ID, id, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, wanted, &config, 1, &found) || found < 1) return;
    EGLint types = 0;
    if (!eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &types)) return;
    // Asking for preservation on a config without this bit is an EGL error, so such configs are
    // skipped silently. The log line appears only when the config offers it and the request still
    // fails.
    if ((types & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) &&
        !eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED))
        log("WindowContext: the window's swaps cannot keep the back buffer; frames are drawn whole");
}

}  // namespace

std::unique_ptr<WindowContext> WindowContext::create(const std::string& title, int width,
                                                     int height, bool resizable) {
    if (width <= 0 || height <= 0) {
        log("WindowContext: invalid size %dx%d", width, height);
        return nullptr;
    }
    // Must be set before the video subsystem starts: GLX cannot make ES contexts here.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // SDL counts these starts, so each success needs exactly one SDL_QuitSubSystem, including on
    // the error returns below.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("WindowContext: SDL video failed: %s", SDL_GetError());
        return nullptr;
    }
    // The attributes must precede SDL_CreateWindow, since the window's pixel format is picked from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // With high DPI allowed, the size passed in is in window units and the drawable may be larger:
    // 800x600 on a display scaled by 2 can give 1600x1200 pixels.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        log("WindowContext: SDL_CreateWindow failed: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("WindowContext: no OpenGL ES 2 context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<WindowContext> result(new WindowContext());
    // Both fields are filled before the calls below, which read them. From here on the destructor
    // does the cleanup.
    result->window_ = window;
    result->context_ = context;
    result->makeCurrent();
    // The swap interval applies to the current context, hence after makeCurrent().
    result->setVsync(true);
    askForKeptBackBuffer();
    return result;
}

WindowContext::~WindowContext() { destroy(); }

void WindowContext::destroy() {
    if (!window_) return;
    // Unbinds the context before deleting it; the window goes after the context that draws to it,
    // and the subsystem last.
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    window_ = nullptr;
    context_ = nullptr;
}

bool WindowContext::makeCurrent() {
    if (!window_) return false;
    if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0) {
        log("WindowContext: make current failed: %s", SDL_GetError());
        return false;
    }
    return true;
}

void WindowContext::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void WindowContext::setVsync(bool on) {
    // A failure is logged only when turning vsync on; a refusal to turn it off passes silently.
    if (window_ && SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        log("WindowContext: no vsync: %s", SDL_GetError());
}

// Size in pixels, not window units, asked from SDL on each call so that it follows a resize. It is
// 0 once the window is destroyed.
int WindowContext::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int WindowContext::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Unlike OffscreenContext::readPixels, this does not switch contexts, so the window's context must
// already be current. Read before swap(): afterwards the back buffer holds the frame only if the
// surface preserves it.
bool WindowContext::readPixels(std::vector<uint8_t>& rgba) const {
    if (!window_) return false;
    return readDefaultFramebuffer(width(), height(), rgba);
}

}  // namespace lark
