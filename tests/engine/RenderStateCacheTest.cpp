// The renderer's GL state cache: a batch binds only what changed, and whatever binds GL state
// outside a batch (texture uploads, custom GL code) leaves the cache true.
#include "RenderTestSupport.h"
#include "nodes/Sprite.h"
#include "render/GLState.h"

namespace {

using rendertest::kTolerance;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Rgba;

const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

lark::Sprite* square(lark::Texture2D* texture, float x, float y) {
    auto* s = lark::Sprite::createWithTexture(texture);
    s->setPosition(x, y);
    return s;
}

using StateCache = RenderTest;

// Red, blue, red in a row: each sprite's texture differs from the one before.
lark::Node* redBlueRed() {
    auto* red = rendertest::solidTexture(8, 8, {255, 0, 0, 255});
    auto* blue = rendertest::solidTexture(8, 8, {0, 0, 255, 255});
    auto* root = lark::Node::create();
    root->addChild(square(red, 10, 10));
    root->addChild(square(blue, 30, 10));
    root->addChild(square(red, 50, 10));
    return root;
}

TEST_F(StateCache, AFrameLikeTheOneBeforeBindsNothing) {
    // Whole frames: the batches of an unchanged frame are what is measured.
    renderer_->setRedraw(lark::Renderer::Redraw::Whole);
    auto* red = rendertest::solidTexture(8, 8, {255, 0, 0, 255});
    auto* root = lark::Node::create();
    for (int i = 0; i < 3; ++i) root->addChild(square(red, 10.0f + 20 * i, 10));
    frame(root);
    unsigned long long before = lark::glstate::callsMade();
    auto px = frame(root);
    EXPECT_EQ(lark::glstate::callsMade() - before, 0u);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    EXPECT_TRUE(near(at(px, 50, 10), kRed, kTolerance)) << at(px, 50, 10);
}

TEST_F(StateCache, AlternatingTexturesBindOnlyTheTextureOfEachBatch) {
    renderer_->setRedraw(lark::Renderer::Redraw::Whole);
    renderer_->setBatchAcrossTextures(false);   // one texture a draw (as for large pictures)
    lark::Node* root = redBlueRed();
    frame(root);
    unsigned long long before = lark::glstate::callsMade();
    auto px = frame(root);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 3);
    // The frame before ended on red, so the first batch binds nothing.
    EXPECT_EQ(lark::glstate::callsMade() - before, 2u) << "only the texture of each batch that differs";
    EXPECT_TRUE(near(at(px, 30, 10), kBlue, kTolerance));
    EXPECT_TRUE(near(at(px, 50, 10), kRed, kTolerance));
}

TEST_F(StateCache, ABatchOfMixedTexturesDrawnAgainBindsNothing) {
    renderer_->setRedraw(lark::Renderer::Redraw::Whole);
    lark::Node* root = redBlueRed();
    frame(root);
    unsigned long long before = lark::glstate::callsMade();
    auto px = frame(root);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    EXPECT_EQ(lark::glstate::callsMade() - before, 0u) << "both textures stay on their units";
    EXPECT_TRUE(near(at(px, 10, 10), kRed, kTolerance));
    EXPECT_TRUE(near(at(px, 30, 10), kBlue, kTolerance));
    // A texture uploaded between frames goes through unit 0; the batch's own stays right.
    rendertest::solidTexture(8, 8, {0, 255, 0, 255});
    px = frame(root);
    EXPECT_TRUE(near(at(px, 10, 10), kRed, kTolerance)) << at(px, 10, 10);
    EXPECT_TRUE(near(at(px, 30, 10), kBlue, kTolerance)) << at(px, 30, 10);
}

TEST_F(StateCache, AnUploadBetweenFramesDoesNotLeaveTheDrawnTextureUnbound) {
    auto* red = rendertest::solidTexture(8, 8, {255, 0, 0, 255});
    auto* root = lark::Node::create();
    root->addChild(square(red, 10, 10));
    frame(root);
    // A new texture is uploaded on unit 0 and never drawn.
    rendertest::solidTexture(8, 8, {0, 0, 255, 255});
    auto px = frame(root);
    EXPECT_TRUE(near(at(px, 10, 10), kRed, kTolerance)) << at(px, 10, 10);
}

TEST_F(StateCache, ABlendedBatchAfterACopyTurnsBlendingBackOn) {
    auto* red = rendertest::solidTexture(8, 8, {255, 0, 0, 255});
    auto* halfBlue = rendertest::solidTexture(8, 8, {0, 0, 255, 128});
    auto* root = lark::Node::create();
    auto* base = square(red, 10, 10);
    base->setBlendFunc(lark::BlendFunc::copy());
    root->addChild(base);
    root->addChild(square(halfBlue, 10, 10));   // premultiplied over the red
    auto px = frame(root);
    EXPECT_TRUE(near(at(px, 10, 10), {127, 0, 128, 255}, 12)) << at(px, 10, 10);
}

TEST_F(StateCache, CustomGlCodeThatSaysSoIsFollowedByACorrectBatch) {
    struct RawBind : lark::Node {
        GLuint stray = 0;
        void draw(lark::Renderer& r, const lark::AffineTransform&) override {
            r.flush();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, stray);   // behind the renderer's back
            r.invalidateState();
        }
    };
    auto* red = rendertest::solidTexture(8, 8, {255, 0, 0, 255});
    auto* blue = rendertest::solidTexture(8, 8, {0, 0, 255, 255});
    auto* root = lark::Node::create();
    root->addChild(square(red, 10, 10));
    auto* raw = new RawBind();
    raw->init();
    raw->stray = blue->name();
    root->addChild(raw);
    root->addChild(square(red, 30, 10));
    raw->release();
    auto px = frame(root);
    EXPECT_TRUE(near(at(px, 30, 10), kRed, kTolerance)) << at(px, 30, 10);
}

TEST_F(StateCache, ANewContextStartsWithNothingKnown) {
    auto* root = lark::Node::create();
    root->addChild(square(rendertest::solidTexture(8, 8, {255, 0, 0, 255}), 10, 10));
    frame(root);
    lark::TextureCache::instance()->removeAllTextures();
    root->removeAllChildren();
    recreateContext();
    // Names start again in the new context: the same number must be bound again.
    root->addChild(square(rendertest::solidTexture(8, 8, {0, 0, 255, 255}), 10, 10));
    auto px = frame(root);
    EXPECT_TRUE(near(at(px, 10, 10), kBlue, kTolerance)) << at(px, 10, 10);
}

}  // namespace
