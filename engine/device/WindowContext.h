#pragma once
// A desktop window with an OpenGL ES 2.0 context, through SDL2.
//
// GLX on this system refuses ES contexts, so SDL is told to use EGL on X11 before the window
// is made. The window does not pump events: the runner owns the SDL event loop and calls
// `swap()` after each frame. Where the driver has no buffer age, the window's swaps are asked to
// keep the back buffer when its config allows, so the renderer can redraw only what changed
// (render/SurfaceAge.h). Sizes are in pixels of the drawable (which may differ from the
// window's size in screen units on high-density displays).
//
// Ownership: the object owns the SDL window and its GL context; it initialises SDL's video
// subsystem on creation and quits it when destroyed (SDL counts these, so other users of SDL
// video are unaffected). Nothing here depends on the rest of the engine beyond logging.
//
//     auto win = lark::WindowContext::create("Picnic Kitchen", 1024, 768);
//     if (!win) return 1;
//     while (running) { pumpEvents(); drawFrame(); win->swap(); }
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace lark {

class WindowContext {
public:
    /// A shown window of w x h screen units with a current ES 2 context; null (with a log
    /// line) when SDL video or the context cannot be had.
    static std::unique_ptr<WindowContext> create(const std::string& title, int width, int height,
                                                 bool resizable = false);

    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    bool makeCurrent();
    /// Presents the frame just drawn.
    void swap();
    /// Waits for the display's refresh in swap() when on (default), or not.
    void setVsync(bool on);
    /// The drawable's size in pixels, read from SDL each time (it follows resizes).
    int width() const;
    int height() const;
    /// Reads the back buffer (call before swap) as RGBA8, rows bottom-up.
    bool readPixels(std::vector<uint8_t>& rgba) const;

    /// The SDL window, for the runner's event handling (title, focus, message boxes).
    SDL_Window* window() const { return window_; }
    void destroy();

private:
    WindowContext() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;   // SDL_GLContext
};

}  // namespace lark
