#pragma once
// An OpenGL ES 2.0 context with no window, for headless runs and rendering tests.
//
// It uses EGL on Mesa's surfaceless platform with a pbuffer surface of the requested size, so
// the default framebuffer (0) is that pbuffer: code that draws to "the screen" draws into it and
// `readPixels` reads it back. On llvmpipe (Debian 12) the context is a GLES 3.2 context that
// serves ES 2.0 code unchanged.
//
// Ownership: the object owns its EGL context and surface and releases them in `destroy()` or
// its destructor. Several contexts may live at once; the shared EGL display stays initialised
// for the life of the process. Nothing here depends on the rest of the engine beyond logging, so the
// desktop runner may link it on its own.
//
//     auto ctx = lark::OffscreenContext::create(1024, 768);
//     if (!ctx) return;                 // no EGL display: a log line says why
//     ... draw ...
//     std::vector<uint8_t> rgba;
//     ctx->readPixels(rgba);            // width*height*4 bytes, bottom row first
//     ctx.reset();                      // the context and all its GL objects are gone
#include <cstdint>
#include <memory>
#include <vector>

namespace lark {

class OffscreenContext {
public:
    /// A new context of w x h pixels, already current on the calling thread; null (with a log
    /// line) when no EGL display or ES 2 config can be had or the size is not positive.
    static std::unique_ptr<OffscreenContext> create(int width, int height);

    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// Makes this context current on the calling thread; false after destroy() or on failure.
    bool makeCurrent();
    /// Releases the context and surface (every GL object made in it dies with it). Idempotent.
    void destroy();
    bool isValid() const { return context_ != nullptr; }

    int width() const { return width_; }
    int height() const { return height_; }

    /// Reads this context's whole default framebuffer as RGBA8, rows bottom-up (GL order),
    /// making the context current first if needed; the framebuffer binding is restored.
    /// False when the context is not valid.
    bool readPixels(std::vector<uint8_t>& rgba) const;

private:
    OffscreenContext() = default;

    void* display_ = nullptr;   // EGLDisplay
    void* surface_ = nullptr;   // EGLSurface
    void* context_ = nullptr;   // EGLContext
    int width_ = 0;
    int height_ = 0;
};

}  // namespace lark
