#pragma once
// Shared pieces of the rendering tests: an offscreen context per test (skipped cleanly where no
// EGL display exists) and pixel probes with a tolerance.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "PixelProbe.h"
#include "base/Ref.h"
#include "device/OffscreenContext.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/ShaderCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Node.h"
#include "scene/View.h"

namespace rendertest {

using pixelprobe::near;
using pixelprobe::pixelAt;
using pixelprobe::Rgba;

/// How far a pixel these tests draw (through blending and filtering) may be from the colour
/// they expect.
constexpr int kTolerance = 8;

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

using pixelprobe::makeImage;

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
        renderer_->setViewport(lark::viewportOf(view_));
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
        renderer_->setViewport(lark::viewportOf(view_));
        lark::drawFrame(*renderer_, scene);
        std::vector<uint8_t> rgba;
        context_->readPixels(rgba);
        return rgba;
    }
    Rgba at(const std::vector<uint8_t>& rgba, int x, int y) { return pixelAt(rgba, kWidth, x, y); }

    lark::View view_;
    std::unique_ptr<lark::Renderer> renderer_;
};

}  // namespace rendertest
