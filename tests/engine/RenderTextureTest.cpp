/*
 * Draws nodes into a small offscreen texture and checks where their colours land, both in images
 * read back from the texture and on the screen. The fixture leaves a known picture in the texture;
 * tests draw over it between begin() and end(), then read it through newImage() or show it with
 * frame(). Node and screen coordinates count from the bottom, while images count rows from the top
 * unless newImage(false) is called. The save tests send the same picture through a file, and the
 * size test runs without the fixture.
 */
#include "RenderTestSupport.h"
#include "nodes/LayerColor.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/BlendFunc.h"

namespace {

using lark::Color4B;
using lark::Image;
using lark::RenderTexture;
using lark::Sprite;
using rendertest::kTolerance;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Rgba;

// The tolerance is inclusive and holds per channel, so one channel beyond it fails the whole
// colour.
bool close(Color4B a, Color4B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// A 16 x 16 render texture: red in its top half, transparent below.
class RenderTextureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp only returns from the base, so without this check the texture
        // would be created in a skipped test.
        if (IsSkipped()) return;
        rt_ = RenderTexture::create(16, 16);
        ASSERT_TRUE(rt_);
        auto* top = lark::LayerColor::create({255, 0, 0, 255}, 16, 8);
        // With y counted upwards, an 8 high layer at y 8 fills rows 8..15, the top half.
        top->setPosition({0, 8});
        rt_->beginWithClear(0, 0, 0, 0);
        rt_->drawNode(top);
        rt_->end();
    }
    RenderTexture* rt_ = nullptr;
};

TEST_F(RenderTextureTest, NewImageIsUprightUnlessAskedForGlOrder) {
    // The caller owns the images newImage() returns, hence the release() calls at the end.
    Image* upright = rt_->newImage();
    Image* raw = rt_->newImage(false);
    ASSERT_TRUE(upright && raw);
    EXPECT_EQ(upright->width(), 16);
    EXPECT_TRUE(close(upright->pixelAt(3, 2), {255, 0, 0, 255}, 1)) << "top row first";
    EXPECT_TRUE(close(upright->pixelAt(3, 13), {0, 0, 0, 0}, 1));
    // Row 2 from the top is row 15 - 2 = 13 from the bottom, so the same red pixel is probed in
    // both orders.
    EXPECT_TRUE(close(raw->pixelAt(3, 13), {255, 0, 0, 255}, 1)) << "bottom row first";
    upright->release();
    raw->release();
}

TEST_F(RenderTextureTest, NodesLandOnTheTexturePixelOfTheirWorldPoint) {
    auto* dot = Sprite::createWithTexture(rendertest::solidTexture(2, 2, {0, 0, 255, 255}));
    dot->setPosition({4, 3});   // pixels 3..5 x 2..4, counted from the bottom
    // begin() does not clear, so the transparent lower half from SetUp is still there around the
    // dot.
    rt_->begin();
    rt_->drawNode(dot);
    rt_->end();
    // Bottom-up rows let pixelAt() take the same coordinates as the node.
    Image* img = rt_->newImage(false);
    EXPECT_TRUE(close(img->pixelAt(3, 2), {0, 0, 255, 255}, 1));
    EXPECT_TRUE(close(img->pixelAt(4, 3), {0, 0, 255, 255}, 1));
    EXPECT_TRUE(close(img->pixelAt(6, 3), {0, 0, 0, 0}, 1));
    img->release();
}

TEST_F(RenderTextureTest, EraseBlendClearsWhereTheSourceIsOpaqueOnly) {
    // Left half of the eraser opaque, right half transparent.
    Image* half = rendertest::makeImage(16, 16, [](int x, int) {
        return x < 8 ? Color4B{50, 50, 50, 255} : Color4B{50, 50, 50, 0};
    });
    auto* texture = new lark::Texture2D();
    texture->initWithImage(*half);
    half->release();
    auto* eraser = Sprite::createWithTexture(texture);
    // The sprite is drawn after this release, so it has to hold a reference of its own.
    texture->release();
    eraser->setBlendFunc(lark::BlendFunc::erase());
    eraser->setAnchorPoint({0, 0});
    rt_->begin();
    rt_->drawNode(eraser);
    rt_->end();
    Image* img = rt_->newImage();
    // Both probes lie in the red top half, so only the eraser's alpha tells them apart.
    EXPECT_TRUE(close(img->pixelAt(3, 3), {0, 0, 0, 0}, 1)) << "erased";
    EXPECT_TRUE(close(img->pixelAt(12, 3), {255, 0, 0, 255}, 1)) << "kept";
    img->release();
}

TEST_F(RenderTextureTest, ItsSpriteShowsTheContentUprightCentredOnTheNode) {
    rt_->setPosition({64, 48});   // covers x 56..72, y 40..56
    EXPECT_EQ(rt_->contentSize(), lark::Size(16, 16));
    auto px = frame(rt_);
    EXPECT_TRUE(near(at(px, 64, 52), {255, 0, 0, 255}, kTolerance)) << at(px, 64, 52);
    // The transparent lower half lets the black background through.
    EXPECT_TRUE(near(at(px, 64, 44), {0, 0, 0, 255}, kTolerance)) << at(px, 64, 44);
    EXPECT_TRUE(near(at(px, 54, 52), {0, 0, 0, 255}, kTolerance));
}

TEST_F(RenderTextureTest, ScreenDrawingResumesAfterARenderPassMidFrame) {
    auto* root = lark::Node::create();
    auto* left = lark::LayerColor::create({0, 255, 0, 255}, 10, 10);
    root->addChild(left);
    // The frame is spelled out instead of calling frame(), because the texture pass has to fall
    // between the two visits.
    renderer_->beginFrame();
    root->visit(*renderer_, lark::AffineTransform::identity(), true);
    rt_->clear(0, 0, 1, 1);   // in the middle of the frame
    auto* right = lark::LayerColor::create({255, 255, 255, 255}, 10, 10);
    right->setPosition({100, 0});
    right->visit(*renderer_, lark::AffineTransform::identity(), true);
    renderer_->endFrame();
    std::vector<uint8_t> px;
    context_->readPixels(px);
    EXPECT_TRUE(near(at(px, 5, 5), {0, 255, 0, 255}, kTolerance));
    EXPECT_TRUE(near(at(px, 105, 5), {255, 255, 255, 255}, kTolerance));
    Image* img = rt_->newImage();
    EXPECT_TRUE(close(img->pixelAt(8, 8), {0, 0, 255, 255}, 1));
    img->release();
}

TEST_F(RenderTextureTest, ANodeDrawnIntoItOnItsOwnStaysInItsPlaceOnScreen) {
    auto* holder = lark::Node::create();
    holder->setPosition({40, 30});
    auto* dot = lark::LayerColor::create({0, 255, 0, 255}, 4, 4);
    dot->setPosition({10, 10});   // on screen: x 50..54, y 40..44
    holder->addChild(dot);
    EXPECT_TRUE(near(at(frame(holder), 52, 42), {0, 255, 0, 255}, kTolerance));

    rt_->begin();
    rt_->drawNode(dot);   // as if at the root: texture pixels 10..14
    rt_->end();
    auto px = frame(holder);
    EXPECT_TRUE(near(at(px, 52, 42), {0, 255, 0, 255}, kTolerance)) << "still under its parent";
    // Pixel (12, 12) would light up if the place used for the texture pass leaked into the screen
    // pass.
    EXPECT_TRUE(near(at(px, 12, 12), {0, 0, 0, 255}, kTolerance)) << at(px, 12, 12);

    holder->setPosition({60, 30});   // the parent moves: the child follows
    px = frame(holder);
    // The dot now spans x 60 + 10 = 70..74, and its old place at 52 is black again.
    EXPECT_TRUE(near(at(px, 72, 42), {0, 255, 0, 255}, kTolerance));
    EXPECT_TRUE(near(at(px, 52, 42), {0, 0, 0, 255}, kTolerance));
}

struct SaveCase {
    const char* file;
    bool withAlpha;
    // JPEG is lossy, so its case allows 40 per channel where the PNG cases allow 1.
    int tolerance;
    uint8_t transparentAlpha;   // what the cleared half reads back as
};

class RenderTextureSave : public RenderTextureTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(RenderTextureSave, SavedFileHoldsTheUprightPicture) {
    std::string path = rendertest::scratchPath(GetParam().file);
    ASSERT_TRUE(rt_->saveToFile(path, GetParam().withAlpha));
    Image back;
    ASSERT_TRUE(back.initWithFile(path));
    EXPECT_TRUE(close(back.pixelAt(8, 2), {255, 0, 0, 255}, GetParam().tolerance));
    // Row 13 from the top is in the cleared half. Without alpha in the file it reads back opaque,
    // 255.
    EXPECT_EQ(back.pixelAt(8, 13).a, GetParam().transparentAlpha);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(Files, RenderTextureSave,
                         ::testing::Values(SaveCase{"lark_rt_alpha.png", true, 1, 0},
                                           SaveCase{"lark_rt_opaque.png", false, 1, 255},
                                           SaveCase{"lark_rt_photo.jpg", false, 40, 255}));

TEST(RenderTextureWithoutContext, InvalidSizeIsRefused) {
    // No fixture is at work here, so the test brings its own autorelease pool.
    lark::AutoreleasePool::push();
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -2), nullptr);
    lark::AutoreleasePool::pop();
}

}  // namespace
