/*
 * Checks what a sprite puts on screen and what it reports about itself: position, tint, opacity,
 * flips, texture rectangles and frames, and how many draw calls a scene needs. Most tests build a
 * small tree, render it with frame() and probe single pixels well inside or just outside the
 * expected box. Frame coordinates count y upwards from the bottom, while texture rectangles and
 * image rows count from the top. Probes allow a small tolerance, since colours pass through 8-bit
 * blending.
 */
#include "RenderTestSupport.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteFrame.h"
#include "render/BlendFunc.h"
#include "render/ShaderProgram.h"
#include "scene/Node.h"

namespace {

using lark::Color4B;
using lark::Rect;
using lark::Sprite;
using lark::Vec2;
using rendertest::kTolerance;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Rgba;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kWhite{255, 255, 255, 255};

// Left half red, right half blue, and a green top row: shows flips and rectangles.
lark::Texture2D* sidesTexture() {
    // The green row is tested first, so it crosses both halves. Row 0 is the top of the picture,
    // and with only one green row a vertical flip can be told from none.
    lark::Image* image = rendertest::makeImage(8, 8, [](int x, int y) {
        if (y == 0) return Color4B{0, 255, 0, 255};
        return x < 4 ? kRed : kBlue;
    });
    auto* texture = new lark::Texture2D();
    texture->initWithImage(*image);
    // The caller gets a texture it does not have to release, but must retain one it wants to keep
    // past the next drain of the pool.
    texture->autorelease();
    image->release();
    return texture;
}

using SpriteDrawing = RenderTest;

TEST_F(SpriteDrawing, SpriteCoversItsBoundingBoxAroundTheCentreAnchor) {
    auto* root = lark::Node::create();
    auto* s = Sprite::createWithTexture(rendertest::solidTexture(20, 10, kRed));
    s->setPosition({64, 48});
    root->addChild(s);
    EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
    auto px = frame(root);
    // A 20 x 10 sprite centred on (64, 48) covers x 54..74 and y 43..53. The two red probes lie
    // one pixel inside opposite corners, the two black ones two pixels outside the left and top
    // edges.
    EXPECT_TRUE(near(at(px, 55, 44), {255, 0, 0, 255}, kTolerance)) << at(px, 55, 44);
    EXPECT_TRUE(near(at(px, 73, 52), {255, 0, 0, 255}, kTolerance));
    EXPECT_TRUE(near(at(px, 52, 48), {0, 0, 0, 255}, kTolerance)) << "left of the box";
    EXPECT_TRUE(near(at(px, 64, 55), {0, 0, 0, 255}, kTolerance)) << "above the box";
}

// One row of the tint table. The expected alpha stays 255 even at opacity 0, because the frame
// below is already opaque.
struct TintCase {
    lark::Color3B color;
    uint8_t opacity;
    Rgba expected;   // over the black clear colour
};

class SpriteTint : public RenderTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(SpriteTint, ColourAndOpacityMultiplyTheTexture) {
    const TintCase& c = GetParam();
    auto* s = Sprite::createWithTexture(rendertest::solidTexture(16, 16, kWhite));
    s->setPosition({20, 20});
    s->setColor(c.color);
    s->setOpacity(c.opacity);
    auto px = frame(s);
    EXPECT_TRUE(near(at(px, 20, 20), c.expected, 3)) << at(px, 20, 20);
}

// With a white texture the result is colour times opacity: opacity 128 gives 255 * 128 / 255 = 128
// over black, and grey 166 at full opacity stays 166. Opacity 0 leaves the clear colour.
INSTANTIATE_TEST_SUITE_P(Tints, SpriteTint,
                         ::testing::Values(TintCase{{0, 255, 0}, 255, {0, 255, 0, 255}},
                                           TintCase{{255, 255, 255}, 128, {128, 128, 128, 255}},
                                           TintCase{{166, 166, 166}, 255, {166, 166, 166, 255}},
                                           TintCase{{255, 0, 0}, 0, {0, 0, 0, 255}}));

TEST_F(SpriteDrawing, HalfTransparentTextureBlendsOverWhatIsBelow) {
    auto* root = lark::Node::create();
    auto* below = Sprite::createWithTexture(rendertest::solidTexture(16, 16, kBlue));
    auto* above = Sprite::createWithTexture(rendertest::solidTexture(16, 16, {255, 0, 0, 128}));
    below->setPosition({20, 20});
    above->setPosition({20, 20});
    root->addChild(below);
    // Children at the same depth draw in the order they are added, so the red one has to be added
    // last to lie on top.
    root->addChild(above);
    auto px = frame(root);
    // Alpha 128 lets through 127/255 of what is below: red gives 255 * 128 / 255 = 128 and blue
    // keeps 255 * 127 / 255 = 127.
    EXPECT_TRUE(near(at(px, 20, 20), {128, 0, 127, 255}, 3)) << at(px, 20, 20);
}

// One row of the flip table, with the colours expected at fixed places on screen rather than
// places in the picture.
struct FlipCase {
    bool flipX, flipY;
    Rgba left, right, top;   // probes at the left and right middle, and the top row
};

class SpriteFlip : public RenderTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlip, FlippingMirrorsThePictureInPlace) {
    const FlipCase& c = GetParam();
    auto* s = Sprite::createWithTexture(sidesTexture());
    s->setScale(4);   // 32 x 32 on screen, centred at (64, 48): x 48..80, y 32..64
    s->setPosition({64, 48});
    s->setFlipX(c.flipX);
    s->setFlipY(c.flipY);
    auto px = frame(s);
    // Both probes sit at half height, away from the green row, so they show the left and right
    // halves alone.
    EXPECT_TRUE(near(at(px, 52, 48), c.left, kTolerance)) << at(px, 52, 48);
    EXPECT_TRUE(near(at(px, 76, 48), c.right, kTolerance)) << at(px, 76, 48);
    // The probe follows the red half: x is 64 - 8 = 56 unflipped and 64 + 8 = 72 when flipped in
    // x. Each texel is 4 pixels high, so y 62 lies in the top row (60..64), green normally and red
    // once a y flip has moved the green row to the bottom.
    EXPECT_TRUE(near(at(px, 64 + (c.flipX ? -8 : 8) * -1, 62), c.top, kTolerance)) << at(px, 56, 62);
    EXPECT_EQ(s->boundingBox(), Rect(48, 32, 32, 32)) << "the geometry does not flip";
}

INSTANTIATE_TEST_SUITE_P(Flips, SpriteFlip,
                         ::testing::Values(FlipCase{false, false, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}},
                                           FlipCase{true, false, {0, 0, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}},
                                           FlipCase{false, true, {255, 0, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}}));

TEST_F(SpriteDrawing, TextureRectShowsOnlyThatPartOfThePicture) {
    // The rectangle counts from the picture's top-left: its first row is the green one.
    // Nearest filtering keeps the probes free of bilinear bleeding across texel rows.
    lark::Texture2D* texture = sidesTexture();
    texture->setAliasTexParameters();
    // Columns 4..7 and rows 0..1 of the picture: one green row above one blue row. At scale 8
    // green fills y 48..56 and blue y 40..48.
    auto* s = Sprite::createWithTexture(texture, Rect(4, 0, 4, 2));
    s->setScale(8);
    s->setPosition({64, 48});   // 32 x 16: x 48..80, y 40..56
    EXPECT_EQ(s->contentSize(), lark::Size(4, 2));
    auto px = frame(s);
    EXPECT_TRUE(near(at(px, 64, 52), {0, 255, 0, 255}, kTolerance)) << "top half: the green row";
    EXPECT_TRUE(near(at(px, 64, 44), {0, 0, 255, 255}, kTolerance)) << "bottom half: blue, never red";
    // x 50 falls in the rectangle's first column, so a rectangle that started too far left would
    // show red here.
    EXPECT_TRUE(near(at(px, 50, 44), {0, 0, 255, 255}, kTolerance));
}

TEST_F(SpriteDrawing, FiveHundredSpritesOfOneTextureTakeOneDrawCall) {
    auto* root = lark::Node::create();
    lark::Texture2D* texture = rendertest::solidTexture(4, 4, kRed);
    for (int i = 0; i < 500; ++i) {
        auto* s = Sprite::createWithTexture(texture);
        // Rows of 120 sprites, 10 pixels apart: number 499 lands at x 499 % 120 + 4 = 23, y 4 * 10
        // + 4 = 44. Positions and rotations differ, so a batch sharing one transform could not
        // hold them all.
        s->setPosition({static_cast<float>(i % 120 + 4), static_cast<float>(i / 120 * 10 + 4)});
        s->setRotation(static_cast<float>(i));
        root->addChild(s);
    }
    frame(root);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    EXPECT_EQ(renderer_->quadsLastFrame(), 500);
}

TEST_F(SpriteDrawing, BatchesBreakOnlyWhereProgramOrBlendChange) {
    auto* root = lark::Node::create();
    lark::Texture2D* a = rendertest::solidTexture(4, 4, kRed);
    lark::Texture2D* b = rendertest::solidTexture(4, 4, kBlue);
    // Children draw in the order of these calls, so the sequence below is the sequence the batcher
    // sees.
    auto add = [&](lark::Texture2D* t, lark::BlendFunc blend) {
        auto* s = Sprite::createWithTexture(t);
        s->setBlendFunc(blend);
        root->addChild(s);
    };
    auto normal = lark::BlendFunc::premultiplied();
    add(a, normal);
    add(a, normal);   // joins
    add(b, normal);   // another texture of the engine's program: joins too
    add(b, lark::BlendFunc::additive());   // new blend
    add(b, lark::BlendFunc::additive());   // joins
    add(a, normal);
    auto* own = Sprite::createWithTexture(a);   // a program of its own
    // The sources are the engine's own, but this is a separate program object, and that alone has
    // to end the batch.
    own->setShaderProgram(lark::ShaderProgram::createWithSources(lark::ShaderProgram::positionTextureColorVertex(),
                                                                 lark::ShaderProgram::positionTextureColorFragment()));
    root->addChild(own);
    add(b, normal);
    frame(root);
    // The five are the first three sprites, the additive pair, the normal one after it, the sprite
    // with its own program, and the last one, back on the engine's program.
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 5);
}

TEST_F(SpriteDrawing, SwappingTheTextureKeepsTheRectUnlessTold) {
    // The rectangle is smaller than either texture, so keeping it and taking the whole new texture
    // give different sizes.
    auto* s = Sprite::createWithTexture(rendertest::solidTexture(16, 16, kRed), Rect(0, 0, 4, 6));
    lark::Texture2D* bigger = rendertest::solidTexture(32, 32, kBlue);
    s->setTexture(bigger);
    EXPECT_EQ(s->texture(), bigger);
    EXPECT_EQ(s->textureRect(), Rect(0, 0, 4, 6));
    EXPECT_EQ(s->contentSize(), lark::Size(4, 6));
    // With true as second argument the rectangle is reset to the whole of the texture, even though
    // the texture itself is the same as before.
    s->setTexture(bigger, true);
    EXPECT_EQ(s->contentSize(), lark::Size(32, 32));

    auto* bare = Sprite::create();
    bare->setTexture(bigger);
    EXPECT_EQ(bare->contentSize(), lark::Size(32, 32)) << "a sprite without texture takes it whole";
}

TEST_F(SpriteDrawing, DisplayFrameRoundTrips) {
    lark::Texture2D* texture = sidesTexture();
    auto* s = Sprite::createWithTexture(texture);
    // Taken before the sprite changes, because it is the record of the full 8 x 8 picture that is
    // put back at the end.
    lark::SpriteFrame* whole = s->displayFrame();
    // Both frames use the same texture, so isFrameDisplayed() has to compare rectangles to tell
    // them apart.
    auto* part = lark::SpriteFrame::createWithTexture(texture, Rect(0, 0, 2, 2));
    s->setDisplayFrame(part);
    EXPECT_TRUE(s->isFrameDisplayed(part));
    EXPECT_FALSE(s->isFrameDisplayed(whole));
    EXPECT_EQ(s->contentSize(), lark::Size(2, 2));
    s->setDisplayFrame(whole);
    EXPECT_EQ(s->contentSize(), lark::Size(8, 8));
}

TEST_F(SpriteDrawing, SpriteFromFileSharesTheCachedTexture) {
    lark::Image* image = rendertest::makeImage(6, 3, [](int, int) { return kRed; });
    std::string path = rendertest::scratchPath("sprite.png");
    ASSERT_TRUE(image->savePng(path, true));
    image->release();
    auto* a = Sprite::create(path);
    auto* b = Sprite::create(path);
    // Both pointers are used right below, and a file that does not load gives null, as the missing
    // one shows.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->texture(), b->texture());
    EXPECT_EQ(a->contentSize(), lark::Size(6, 3));
    EXPECT_EQ(Sprite::create(rendertest::scratchPath("missing.png")), nullptr);
    std::remove(path.c_str());
}

}  // namespace
