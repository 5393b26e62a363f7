#pragma once
// A headless stage that draws for real, for the interaction kit's pixel tests: a GL context of
// the frame size, the renderer attached to the director (each frame is drawn into the context),
// fingers given in screen pixels through the view as the host gives them, and the screen read
// back where a design point shows. `openScreen` starts over at another frame size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PixelProbe.h"
#include "TouchSpriteStage.h"
#include "device/OffscreenContext.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/ShaderCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "utils/KelVisibleRect.h"

namespace kitstage {

using pixelprobe::near;
using pixelprobe::Rgba;
using pixelprobe::rgba;

/// How far a pixel of the kit's pictures on screen may be from the colour a test expects.
constexpr int kTolerance = 10;

/// A picture made in memory (straight alpha; y from the top), as a texture (autoreleased).
template <typename Paint>
lark::Texture2D* madeTexture(int width, int height, Paint paint) {
    lark::Image* image = pixelprobe::makeImage(width, height, paint);
    auto* texture = new lark::Texture2D();
    texture->initWithImage(*image);
    image->release();
    texture->autorelease();
    return texture;
}

class KitStage : public stage::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        openScreen(1024, 768);
    }

    void TearDown() override {
        closeScreen();
        GameStage::TearDown();
    }

    /// Everything of the last screen goes; a new one of `width` x `height` pixels comes.
    void openScreen(int width, int height) {
        closeScreen();
        fit(static_cast<float>(width), static_cast<float>(height));
        context_ = lark::OffscreenContext::create(width, height);
        if (!context_) GTEST_SKIP() << "no EGL display for an offscreen GL context; skipping";
        width_ = width;
        height_ = height;
        renderer_ = std::make_unique<lark::Renderer>();
        ASSERT_TRUE(renderer_->init());
        renderer_->setViewport(lark::viewportOf(view_));
        lark::Director::instance()->setRenderer(renderer_.get());
    }

    void closeScreen() {
        auto* d = lark::Director::instance();
        d->reset();
        d->setRenderer(nullptr);
        d->setFixedDelta(kFrame);
        lark::TouchDispatcher::instance()->cancelAllTouches();
        lark::AutoreleasePool::current().drain();
        lark::TextureCache::instance()->removeAllTextures();
        lark::ShaderCache::instance()->purge();
        renderer_.reset();
        context_.reset();
    }

    /// The context dies and comes back with no warning; the renderer is told, as the host tells it.
    void loseContext() {
        context_.reset();
        context_ = lark::OffscreenContext::create(width_, height_);
        ASSERT_TRUE(context_);
        renderer_->handleContextRecreated();
    }

    /// A design point (as scenes place nodes) in world points.
    static lark::Vec2 world(float x, float y) { return namespaceKel::KelVisibleRect::getPosition(x, y); }

    /// The screen pixel (origin top-left, as the host gives fingers) where a world point shows.
    lark::Vec2 pixelOf(lark::Vec2 worldPoint) const {
        lark::Vec2 origin = view_.visibleOrigin();
        float s = view_.scaleX();
        return {(worldPoint.x - origin.x) * s, height_ - (worldPoint.y - origin.y) * s};
    }

    /// What the last drawn frame shows at a world point.
    Rgba screenAt(lark::Vec2 worldPoint) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(context_->readPixels(px));
        lark::Vec2 p = pixelOf(worldPoint);
        int x = static_cast<int>(p.x), yUp = height_ - 1 - static_cast<int>(p.y);
        if (px.empty() || x < 0 || yUp < 0 || x >= width_ || yUp >= height_) return {};
        return pixelprobe::pixelAt(px, width_, x, yUp);
    }

    // One finger through the view, in screen pixels, at world points; one frame after each.
    void fingerDown(lark::Vec2 at) { finger(&lark::View::handleTouchesBegin, at); }
    void fingerMove(lark::Vec2 at) { finger(&lark::View::handleTouchesMove, at); }
    void fingerUp(lark::Vec2 at) { finger(&lark::View::handleTouchesEnd, at); }
    void fingerDrag(lark::Vec2 from, lark::Vec2 to, int moves) {
        fingerDown(from);
        for (int i = 1; i <= moves; ++i) fingerMove(from + (to - from) * (static_cast<float>(i) / moves));
        fingerUp(to);
    }

    std::unique_ptr<lark::OffscreenContext> context_;
    std::unique_ptr<lark::Renderer> renderer_;
    int width_ = 0;
    int height_ = 0;

private:
    void finger(void (lark::View::*event)(int, const int[], const float[], const float[]), lark::Vec2 at) {
        lark::Vec2 p = pixelOf(at);
        int id = 0;
        (view_.*event)(1, &id, &p.x, &p.y);
        frames(1);
    }
};

}  // namespace kitstage
