#pragma once
// Shared pieces of the rendering tests: an offscreen context per test (skipped cleanly where no
// EGL display exists) and pixel probes with a tolerance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "FileTestSupport.h"
#include "base/Ref.h"
#include "platform/OffscreenContext.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/ShaderCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/View.h"

namespace rendertest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

/// True when every channel is within `tolerance`.
inline bool near(const Rgba& got, const Rgba& want, int tolerance = 8) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

/// Pixel (x, y) of a bottom-up RGBA8 buffer of the given width.
inline Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

/// A fixture that owns a current offscreen context of kWidth x kHeight.
class ContextTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 96;

    void SetUp() override {
        context_ = lark::OffscreenContext::create(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no EGL display for an offscreen GL context; skipping";
    }

    Rgba readAt(int x, int y) {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(context_->readPixels(rgba));
        if (rgba.empty()) return {};
        return pixelAt(rgba, context_->width(), x, y);
    }

    std::unique_ptr<lark::OffscreenContext> context_;
};

/// A path in a folder of this test process (tests run in parallel processes).
inline std::string scratchPath(const std::string& name) {
    static lark_test::TempDir dir;
    return dir / name;
}

/// A picture made in memory: `paint(x, y)` gives the straight-alpha colour of each pixel
/// (y from the top).
template <typename Paint>
lark::Image* makeImage(int width, int height, Paint paint) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            lark::Color4B c = paint(x, y);
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto* image = new lark::Image();
    image->initWithRgba(px.data(), width, height);
    return image;
}

/// A texture of one colour (autoreleased).
inline lark::Texture2D* solidTexture(int width, int height, lark::Color4B color) {
    lark::Image image;
    image.initWithColor(width, height, color);
    auto* texture = new lark::Texture2D();
    texture->initWithImage(image);
    texture->autorelease();
    return texture;
}

/// A context, a view whose design area equals the frame (one point = one pixel) and a
/// renderer, with an autorelease pool per test. Caches are emptied at the end so no GL
/// name outlives its context.
class RenderTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        if (IsSkipped()) return;
        lark::AutoreleasePool::push();
        view_.setFrameSize(kWidth, kHeight);
        view_.setDesignResolutionSize(kWidth, kHeight, lark::ResolutionPolicy::NoBorder);
        renderer_.reset(new lark::Renderer());
        ASSERT_TRUE(renderer_->init());
        renderer_->setView(&view_);
    }

    void TearDown() override {
        if (!context_) return;
        lark::AutoreleasePool::pop();
        lark::TextureCache::instance()->removeAllTextures();
        lark::ShaderCache::instance()->purge();
        renderer_.reset();
        context_.reset();
    }

    /// The context dies and a new one takes its place, as when the host's surface comes
    /// back; the renderer is told, as the host tells it.
    void recreateContext() {
        context_.reset();
        context_ = lark::OffscreenContext::create(kWidth, kHeight);
        ASSERT_TRUE(context_);
        renderer_->handleContextRecreated();
    }

    /// One frame of `scene` (any node) read back.
    std::vector<uint8_t> frame(lark::Node* scene) {
        renderer_->drawScene(scene);
        std::vector<uint8_t> rgba;
        context_->readPixels(rgba);
        return rgba;
    }
    Rgba at(const std::vector<uint8_t>& rgba, int x, int y) { return pixelAt(rgba, kWidth, x, y); }

    lark::View view_;
    std::unique_ptr<lark::Renderer> renderer_;
};

}  // namespace rendertest
