#pragma once
// Where the library draws: an offscreen pbuffer (headless) or an SDL window. Both give the
// library a current GL ES 2 context whose framebuffer 0 is the frame, read back for shots.
//
// Owns: the GL context (and, for a window, the SDL window). `recreate()` throws the context
// and everything made in it away and makes a fresh one of the same size, as a device does
// when it loses the drawing context.
//
//     auto surface = picnic::Surface::createHeadless(1024, 768);
//     ... draw ...
//     surface->readFrame(image);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace picnic {

class Surface {
public:
    static std::unique_ptr<Surface> createHeadless(int width, int height);
    static std::unique_ptr<Surface> createWindow(const std::string& title, int width, int height);

    virtual ~Surface() = default;

    /// Frame size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    /// A new context of the same size, current on this thread; false (logged) if none can be had.
    virtual bool recreate() = 0;
    /// Shows the frame drawn last (window); headless, hands the frame's commands to the driver.
    virtual void present() {}
    /// The frame drawn last, RGBA8, rows bottom-up. For a window call it before present().
    virtual bool readFrame(std::vector<uint8_t>& rgba) const = 0;
    /// The window, or null headless.
    virtual SDL_Window* window() const { return nullptr; }
};

/// Saves bottom-up RGBA8 pixels as an opaque PNG; relative paths are against the working
/// directory and missing parent directories are made. False (logged) on failure.
bool saveFramePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width, int height);

}  // namespace picnic
