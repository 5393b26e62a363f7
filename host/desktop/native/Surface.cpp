/*
 * Provides the two drawing targets, one offscreen and one in a window, and writes read-back frames
 * to PNG files. The factories create the context first and wrap it only if that worked, so a
 * surface starts out with a context. After that a frame is drawn, optionally read, and passed to
 * present, which also tells the pacer. recreate and both destructors reset the pacer before the
 * old context is let go. saveFramePng is independent of the surfaces and works on pixels already
 * read.
 */
#include "Surface.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "device/FramePacer.h"
#include "device/OffscreenContext.h"
#include "device/WindowContext.h"
#include "render/GL.h"
#include "render/Image.h"

namespace picnic {

namespace {

class HeadlessSurface : public Surface {
public:
    explicit HeadlessSurface(std::unique_ptr<lark::OffscreenContext> context)
        : context_(std::move(context)) {}

    int width() const override { return context_->width(); }
    int height() const override { return context_->height(); }

    bool recreate() override {
        // Read first, because width() and height() ask the context that is destroyed below.
        int w = width(), h = height();
        // The old context goes first, so nothing made in it can survive into the new one.
        pacer_.reset();
        context_->destroy();
        auto fresh = lark::OffscreenContext::create(w, h);
        if (!fresh) return false;
        context_ = std::move(fresh);
        return true;
    }

    ~HeadlessSurface() override { pacer_.reset(); }

    // Nothing is shown, but the frame's commands must reach the rasteriser; the pacer keeps
    // it at most one frame behind, as a display would.
    void present() override {
        glFlush();
        pacer_.framePresented();
    }
    bool readFrame(std::vector<uint8_t>& rgba) const override { return context_->readPixels(rgba); }

private:
    std::unique_ptr<lark::OffscreenContext> context_;
    lark::FramePacer pacer_;
};

class WindowSurface : public Surface {
public:
    WindowSurface(std::unique_ptr<lark::WindowContext> context, std::string title)
        : context_(std::move(context)), title_(std::move(title)) {
        // Copied so that width() and height() still answer when recreate() has failed and context_
        // is null; present, readFrame and window test for null instead.
        width_ = context_->width();
        height_ = context_->height();
    }

    int width() const override { return width_; }
    int height() const override { return height_; }

    bool recreate() override {
        // The window context offers no way to replace only its GL context, so the window is
        // made again at the same size; the library sees exactly what a lost context gives it.
        int x = 0, y = 0, w = 0, h = 0;
        // Position and size are taken while the old window still exists. create receives only the
        // title and size, so the position is put back afterwards.
        SDL_GetWindowPosition(context_->window(), &x, &y);
        SDL_GetWindowSize(context_->window(), &w, &h);
        pacer_.reset();
        // Released before the new one is created, so the two do not exist together; if create
        // fails, context_ stays null.
        context_.reset();
        auto fresh = lark::WindowContext::create(title_, w, h);
        if (!fresh) return false;
        context_ = std::move(fresh);
        SDL_SetWindowPosition(context_->window(), x, y);
        return true;
    }

    ~WindowSurface() override { pacer_.reset(); }

    void present() override {
        if (!context_) return;
        context_->swap();
        pacer_.framePresented();
    }
    bool readFrame(std::vector<uint8_t>& rgba) const override {
        return context_ && context_->readPixels(rgba);
    }
    SDL_Window* window() const override { return context_ ? context_->window() : nullptr; }

private:
    std::unique_ptr<lark::WindowContext> context_;
    lark::FramePacer pacer_;
    std::string title_;
    int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<Surface> Surface::createHeadless(int width, int height) {
    auto context = lark::OffscreenContext::create(width, height);
    if (!context) return nullptr;
    return std::make_unique<HeadlessSurface>(std::move(context));
}

std::unique_ptr<Surface> Surface::createWindow(const std::string& title, int width, int height) {
    auto context = lark::WindowContext::create(title, width, height);
    if (!context) return nullptr;
    // The surface keeps its own title because recreate() opens a window with it again.
    return std::make_unique<WindowSurface>(std::move(context), title);
}

// Expects width * height * 4 bytes in the vector, which is 3145728 for 1024 x 768.
bool saveFramePng(const std::string& path, const std::vector<uint8_t>& rgbaBottomUp, int width, int height) {
    // Made absolute first, so a bare "shot.png" also has a parent path, the working directory.
    std::filesystem::path target = std::filesystem::absolute(path);
    std::error_code error;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    // create_directories also returns false for a folder that already exists, so the error code
    // decides and not the result.
    if (error) {
        lark::log("runner: shot: cannot make the folder of %s: %s", target.c_str(), error.message().c_str());
        return false;
    }
    lark::Image* image = new lark::Image();
    bool ok = image->initWithRgba(rgbaBottomUp.data(), width, height);
    if (ok) {
        // Rows arrive bottom-up, as GL reads them, while PNG stores the top row first.
        image->flipVertically();
        ok = image->savePng(target.string(), false);
    }
    // Reached whether or not the steps above worked, so the image is given up on both paths.
    image->release();
    if (!ok) lark::log("runner: shot: could not write %s", target.c_str());
    return ok;
}

}  // namespace picnic
