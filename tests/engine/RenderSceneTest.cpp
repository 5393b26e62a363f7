// A small scene of every drawing node, checked by pixel probes, and drawn again after the
// GL context is lost and recreated.
#include <unistd.h>

#include "RenderTestSupport.h"
#include "nodes/Label.h"
#include "nodes/LayerColor.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/BlendFunc.h"
#include "scene/LifeCycle.h"
#include "support/NotificationCenter.h"

namespace {

using lark::Color4B;
using rendertest::kTolerance;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Rgba;

struct Probe {
    const char* what;
    int x, y;
    Rgba expected;
};

// Where each part of the scene below must show (frame pixels, origin bottom-left).
const Probe kProbes[] = {
    {"colour layer", 5, 5, {0, 0, 255, 255}},
    {"half-white layer over the blue one", 35, 25, {128, 128, 255, 255}},
    {"half-white layer over black", 45, 25, {128, 128, 128, 255}},
    {"sprite from a PNG file", 30, 70, {255, 0, 0, 255}},
    {"white sprite tinted green", 60, 70, {0, 255, 0, 255}},
    {"flipped sprite, left half now blue", 90, 70, {0, 0, 255, 255}},
    {"flipped sprite, right half now red", 100, 70, {255, 0, 0, 255}},
    {"render texture: cleared yellow", 72, 28, {255, 255, 0, 255}},
    {"render texture: erased corner shows black", 57, 13, {0, 0, 0, 255}},
    {"background", 120, 90, {0, 0, 0, 255}},
};

// The fixture retains root_ alone; label_ and rt_ are borrowed pointers that stay valid because
// their nodes remain children of root_. label_ is null where the font cannot be read, so each use
// of it is guarded.
class RenderScene : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns here like a normal call. Without this check the scene
        // would be built with no GL context.
        if (IsSkipped()) return;
        pngPath_ = rendertest::scratchPath("red.png");
        lark::Image red;
        red.initWithColor(16, 16, {255, 0, 0, 255});
        ASSERT_TRUE(red.savePng(pngPath_, false));
        root_ = lark::Node::create();
        // The tests use root_ across several frames and release it themselves in TearDown, so the
        // fixture takes its own reference.
        root_->retain();
        build();
    }
    void TearDown() override {
        // Releasing the tree comes before the base TearDown, which pops the pool, empties the
        // caches and destroys the context, so textures held by nodes go while that context is
        // still current. After a skip root_ is still null.
        if (root_) root_->release();
        std::remove(pngPath_.c_str());
        RenderTest::TearDown();
    }

    void build() {
        auto* blue = lark::LayerColor::create({0, 0, 255, 255}, 40, 30);
        root_->addChild(blue);
        // The veil spans x 30 to 50 and y 20 to 30, while the blue layer ends at x = 40. So (35,
        // 25) shows white over blue and (45, 25) white over black. Alpha 128 adds about 128 to
        // each channel, and blue stays full: 128 + 255 * 127/255 = 255.
        auto* veil = lark::LayerColor::create({255, 255, 255, 128}, 20, 10);
        veil->setPosition({30, 20});
        root_->addChild(veil);

        auto* red = lark::Sprite::create(pngPath_);
        ASSERT_TRUE(red);
        red->setPosition({30, 70});
        root_->addChild(red);

        auto* green = lark::Sprite::createWithTexture(rendertest::solidTexture(16, 16, {255, 255, 255, 255}));
        green->setColor({0, 255, 0});
        green->setPosition({60, 70});
        root_->addChild(green);

        // Red fills columns 0 to 9 and blue 10 to 19. Centred at x = 95 the sprite spans 85 to
        // 105, so once mirrored x = 90 is blue and x = 100 is red.
        lark::Image* sides = rendertest::makeImage(20, 16, [](int x, int) {
            return x < 10 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 255, 255};
        });
        auto* sidesTexture = new lark::Texture2D();
        sidesTexture->initWithImage(*sides);
        sides->release();
        auto* flipped = lark::Sprite::createWithTexture(sidesTexture);
        // Drops the reference that came from new; the sprite made above keeps the texture alive.
        sidesTexture->release();
        flipped->setFlipX(true);
        flipped->setPosition({95, 70});
        root_->addChild(flipped);

        if (access("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", R_OK) == 0) {
            label_ = lark::Label::create("Wm", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", 24);
            label_->setPosition({105, 20});
            root_->addChild(label_);
        }

        // 20 x 20 of yellow with its lower-left 10 x 10 erased, shown centred at (64, 20).
        rt_ = lark::RenderTexture::create(20, 20);
        ASSERT_TRUE(rt_);
        // The eraser's grey must not show up anywhere: its opaque alpha is what clears the pixels
        // under it. With its anchor at (0, 0) it covers texels 0 to 9 both ways. The target's
        // lower-left corner lands at (54, 10) in the frame, so probe (57, 13) reads erased texel
        // (3, 3) and (72, 28) reads yellow texel (18, 18).
        auto* eraser = lark::Sprite::createWithTexture(rendertest::solidTexture(10, 10, {9, 9, 9, 255}));
        eraser->setBlendFunc(lark::BlendFunc::erase());
        eraser->setAnchorPoint({0, 0});
        rt_->beginWithClear(1, 1, 0, 1);
        rt_->drawNode(eraser);
        rt_->end();
        rt_->setPosition({64, 20});
        root_->addChild(rt_);
    }

    void expectProbes(const std::vector<uint8_t>& px, const char* when) {
        for (const Probe& p : kProbes)
            EXPECT_TRUE(near(at(px, p.x, p.y), p.expected, 4))
                << when << ": " << p.what << " at (" << p.x << ", " << p.y << ") is " << at(px, p.x, p.y);
        // Glyph edges depend on rasterisation, so bright pixels are counted instead of probing
        // exact spots. No other node reaches this 28 x 20 box, and the background's red is 0.
        if (label_) {
            int lit = 0;
            for (int y = 10; y < 30; ++y)
                for (int x = 92; x < 120; ++x) lit += at(px, x, y).r > 200 ? 1 : 0;
            EXPECT_GT(lit, 40) << when << ": the label's glyphs";
        }
    }

    std::string pngPath_;
    lark::Node* root_ = nullptr;
    lark::Label* label_ = nullptr;
    lark::RenderTexture* rt_ = nullptr;
};

TEST_F(RenderScene, EveryNodeDrawsWhereAndHowItShould) {
    expectProbes(frame(root_), "first frame");
    expectProbes(frame(root_), "second frame");
}

TEST_F(RenderScene, RecreatedContextDrawsTheSameSceneWithoutRebuildingNodes) {
    expectProbes(frame(root_), "before the loss");
    // Taken before the loss to show afterwards that the same texture objects are refilled, not
    // replaced.
    lark::Texture2D* labelTexture = label_ ? label_->texture() : nullptr;
    lark::Texture2D* rtTexture = rt_->texture();

    // The host goes to the background (render textures keep their pixels), and the
    // context dies.
    lark::NotificationCenter::instance()->postNotification(lark::LifeCycle::kComeToBackground);
    // An ASSERT inside recreateContext returns from that helper alone; this wrapper ends the test
    // too, before a null context is used.
    ASSERT_NO_FATAL_FAILURE(recreateContext());
    lark::NotificationCenter::instance()->postNotification(lark::LifeCycle::kComeToForeground);

    expectProbes(frame(root_), "after the loss");
    EXPECT_EQ(rt_->texture(), rtTexture);
    if (label_) {
        EXPECT_EQ(label_->texture(), labelTexture);
    }
    EXPECT_FALSE(rtTexture->hasKeptPixels()) << "the copy is dropped once back";

    // The render texture still works as a target in the new context.
    rt_->clear(0, 1, 0, 1);
    EXPECT_TRUE(near(at(frame(root_), 72, 28), {0, 255, 0, 255}, kTolerance));
}

TEST_F(RenderScene, RenderTextureThatStoppedObservingComesBackTransparent) {
    // The background notice now saves no pixels, so the yellow at (72, 28) is lost and the black
    // background shows through.
    rt_->setKeepsContentOnContextLoss(false);
    lark::NotificationCenter::instance()->postNotification(lark::LifeCycle::kComeToBackground);
    ASSERT_NO_FATAL_FAILURE(recreateContext());
    auto px = frame(root_);
    EXPECT_TRUE(near(at(px, 72, 28), {0, 0, 0, 255}, kTolerance)) << at(px, 72, 28);
    EXPECT_TRUE(near(at(px, 30, 70), {255, 0, 0, 255}, kTolerance)) << "file textures reload";
}

}  // namespace

namespace {

TEST_F(RenderScene, RenderTextureKeptAfterEachDrawSurvivesALossWithoutABackgroundNotice) {
    rt_->setContentKeeping(lark::RenderTexture::ContentKeeping::AfterEachDraw);
    // Checked before anything new is drawn, so the copy must come from the switch itself.
    EXPECT_TRUE(rt_->texture()->hasKeptPixels()) << "switching on keeps what is there already";
    // A later drawing is kept too: a green square over the yellow.
    auto* stamp = lark::Sprite::createWithTexture(rendertest::solidTexture(5, 5, {0, 255, 0, 255}));
    stamp->setAnchorPoint({0, 0});
    // The 5 x 5 stamp fills texels 15 to 19, which is x 69 to 73 and y 25 to 29 in the frame. So
    // (72, 28) turns green while (66, 22), texel (12, 12), stays yellow.
    stamp->setPosition({15, 15});
    // begin() is used without a clear so that the earlier yellow and the erased corner stay under
    // the stamp.
    rt_->begin();
    rt_->drawNode(stamp);
    rt_->end();

    // No background notice is posted first, so the copy made after the last drawing is the one
    // source for the pixels.
    ASSERT_NO_FATAL_FAILURE(recreateContext());
    auto px = frame(root_);
    EXPECT_TRUE(near(at(px, 72, 28), {0, 255, 0, 255}, 4)) << "the last stamp: " << at(px, 72, 28);
    EXPECT_TRUE(near(at(px, 66, 22), {255, 255, 0, 255}, 4)) << "the yellow: " << at(px, 66, 22);
    EXPECT_TRUE(near(at(px, 57, 13), {0, 0, 0, 255}, 4)) << "the erased corner: " << at(px, 57, 13);

    // The foreground notice does not throw the copy away: a second loss keeps it as well.
    lark::NotificationCenter::instance()->postNotification(lark::LifeCycle::kComeToForeground);
    ASSERT_NO_FATAL_FAILURE(recreateContext());
    EXPECT_TRUE(near(at(frame(root_), 72, 28), {0, 255, 0, 255}, 4));
}

TEST_F(RenderScene, RenderTextureKeptAfterEachDrawReadsBackWhatWasLastDrawn) {
    rt_->setContentKeeping(lark::RenderTexture::ContentKeeping::AfterEachDraw);
    // Before this clear the target held yellow or erased pixels, both with blue at 0, so a blue of
    // 255 below proves the read sees the new content.
    rt_->clear(0, 0, 1, 1);
    lark::Image* image = rt_->newImage(false);
    ASSERT_TRUE(image);
    lark::Color4B c = image->pixelAt(3, 3);
    EXPECT_EQ(c.b, 255);
    EXPECT_EQ(c.r, 0);
    // The caller owns the image from newImage and must release it.
    image->release();

    rt_->setContentKeeping(lark::RenderTexture::ContentKeeping::None);
    EXPECT_FALSE(rt_->texture()->hasKeptPixels());
    ASSERT_NO_FATAL_FAILURE(recreateContext());
    EXPECT_TRUE(near(at(frame(root_), 72, 28), {0, 0, 0, 255}, 4)) << "nothing kept: transparent";
}

}  // namespace
