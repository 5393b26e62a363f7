/*
 * Draws small node trees into a 128 x 96 frame and checks the pixels and the renderer's counters:
 * clipping, fitting the design size, batching, blending and clearing. A test builds its nodes,
 * calls frame() for the RGBA pixels, then reads the counts kept for the last frame, so these must
 * be read before the next frame() replaces them. Where two ways of drawing have to agree, the same
 * tree is drawn twice with a renderer setting changed in between, and the two buffers are compared
 * byte by byte.
 */
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "RenderTestSupport.h"
#include "nodes/LayerColor.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"

namespace {

using lark::Rect;
using rendertest::kTolerance;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Rgba;

const Rgba kLit{255, 255, 255, 255};
const Rgba kDark{0, 0, 0, 255};

// A node that clips its children to a rectangle of its own (as scroll views do).
class Clip : public lark::Node {
public:
    static Clip* create(Rect r) {
        auto* c = new Clip();
        c->init();
        c->rect_ = r;
        c->autorelease();
        return c;
    }
    // The clip must be pushed before the children are visited and popped after them, one pop for
    // one push. seen is taken in between, so for a nested Clip it is the intersection with the
    // outer clips. rect_ goes in as it stands: m is not applied, so moving the node does not move
    // its clip.
    void visit(lark::Renderer& r, const lark::AffineTransform& m, bool dirty) override {
        r.pushScissor(rect_);
        seenEnabled = r.isScissorEnabled();
        seen = r.scissorRect();
        Node::visit(r, m, dirty);
        r.popScissor();
    }
    Rect rect_;
    Rect seen;
    bool seenEnabled = false;
};

// A plain layer from the origin up and to the right: white(128, 96) covers the whole frame at one
// to one.
lark::LayerColor* white(float w, float h) { return lark::LayerColor::create({255, 255, 255, 255}, w, h); }

using Renderer = RenderTest;

TEST_F(Renderer, NestedScissorsClipToTheirIntersection) {
    auto* outer = Clip::create(Rect(10, 10, 60, 40));   // x 10..70, y 10..50
    auto* inner = Clip::create(Rect(40, 30, 60, 60));   // x 40..100, y 30..90
    inner->addChild(white(128, 96));
    outer->addChild(inner);
    auto* root = lark::Node::create();
    root->addChild(outer);
    auto px = frame(root);
    // x 40..100 within 10..70 leaves 40..70, and y 30..90 within 10..50 leaves 30..50: 30 by 20.
    // (69, 49) is the last pixel inside.
    EXPECT_EQ(inner->seen, Rect(40, 30, 30, 20));
    EXPECT_TRUE(near(at(px, 45, 35), kLit, kTolerance));
    EXPECT_TRUE(near(at(px, 69, 49), kLit, kTolerance));
    EXPECT_TRUE(near(at(px, 35, 35), kDark, kTolerance)) << "inside outer only";
    EXPECT_TRUE(near(at(px, 80, 35), kDark, kTolerance)) << "inside inner only";
    EXPECT_TRUE(near(at(px, 45, 55), kDark, kTolerance));
    EXPECT_FALSE(renderer_->isScissorEnabled()) << "balanced pushes and pops";
}

TEST_F(Renderer, PoppingAScissorRestoresTheOuterOne) {
    auto* outer = Clip::create(Rect(0, 0, 64, 96));
    auto* inner = Clip::create(Rect(0, 0, 10, 10));
    outer->addChild(inner);
    outer->addChild(white(128, 96), 1);   // drawn after the inner clip was popped
    auto px = frame(outer);
    // x 30 lies beyond the inner clip's 10 but within the outer 64, so it is white only if the pop
    // brought the outer clip back.
    EXPECT_TRUE(near(at(px, 30, 50), kLit, kTolerance));
    EXPECT_TRUE(near(at(px, 100, 50), kDark, kTolerance));
}

// An intersection with nothing in it has to clip everything; taking an empty rectangle for no clip
// would paint the whole frame.
TEST_F(Renderer, DisjointScissorsDrawNothing) {
    auto* outer = Clip::create(Rect(0, 0, 20, 20));
    auto* inner = Clip::create(Rect(50, 50, 20, 20));
    inner->addChild(white(128, 96));
    outer->addChild(inner);
    auto px = frame(outer);
    EXPECT_TRUE(near(at(px, 10, 10), kDark, kTolerance));
    EXPECT_TRUE(near(at(px, 60, 60), kDark, kTolerance));
}

struct FitCase {
    const char* what;
    float designW, designH;
    lark::Vec2 point;   // design point of a 2 x 2 white dot's centre
    int px, py;         // where it must land in the 128 x 96 frame
};

class RendererFit : public RenderTest, public ::testing::WithParamInterface<FitCase> {};

// NoBorder scales by the larger of the two ratios and centres the result. For 128 x 64 these are 1
// and 1.5, and the point (32, 2) lands at 32 * 1.5 - 32 = 16 and 2 * 1.5 = 3.
TEST_P(RendererFit, DesignPointsLandWhereTheViewFitsThem) {
    const FitCase& c = GetParam();
    view_.setDesignResolutionSize(c.designW, c.designH, lark::ResolutionPolicy::NoBorder);
    auto* dot = lark::Sprite::createWithTexture(rendertest::solidTexture(2, 2, {255, 255, 255, 255}));
    dot->setPosition(c.point);
    auto px = frame(dot);
    EXPECT_TRUE(near(at(px, c.px, c.py), kLit, 16)) << c.what << ": " << at(px, c.px, c.py);
    // At scale 2 the dot reaches 2 pixels from its centre, so 6 to the side must be dark.
    EXPECT_TRUE(near(at(px, c.px + 6, c.py), kDark, kTolerance)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Views, RendererFit,
    ::testing::Values(FitCase{"one to one", 128, 96, {64, 48}, 64, 48},
                      FitCase{"scale 2", 64, 48, {32, 24}, 64, 48},
                      // 128 x 64 on 128 x 96: scale 1.5, 32 pixels cut on the left and right.
                      FitCase{"no border, cut sides", 128, 64, {64, 32}, 64, 48},
                      FitCase{"no border, left edge", 128, 64, {32, 2}, 16, 3}));

TEST_F(Renderer, ScissorPointsFollowTheViewScale) {
    view_.setDesignResolutionSize(64, 48, lark::ResolutionPolicy::NoBorder);
    auto* clip = Clip::create(Rect(0, 0, 16, 16));   // pixels 0..32
    clip->addChild(white(64, 48));
    auto px = frame(clip);
    // GL scissors count in pixels, the rectangle in points. Left unscaled, the clip would end at
    // pixel 16 and (30, 30) would be dark.
    EXPECT_TRUE(near(at(px, 30, 30), kLit, kTolerance));
    EXPECT_TRUE(near(at(px, 34, 10), kDark, kTolerance));
}

TEST_F(Renderer, RenderTargetStartsUnclippedAndTheScreenClipReturnsAfterIt) {
    auto* rt = lark::RenderTexture::create(20, 20);
    // Opens a render target in the middle of a clipped draw. clippedInside starts true, so the
    // check fails as well if draw() never runs.
    struct Capture : lark::Node {
        lark::RenderTexture* rt = nullptr;
        bool clippedInside = true;
        void draw(lark::Renderer& r, const lark::AffineTransform&) override {
            rt->begin();
            clippedInside = r.isScissorEnabled();
            auto* fill = lark::LayerColor::create({255, 255, 255, 255}, 20, 20);
            rt->drawNode(fill);
            rt->end();
        }
    };
    auto* clip = Clip::create(Rect(0, 0, 10, 10));
    auto* capture = new Capture();
    capture->init();
    capture->rt = rt;
    clip->addChild(capture);
    // Drawn after the capture node, so where it ends shows whether end() put the screen clip back.
    clip->addChild(white(128, 96), 1);
    auto px = frame(clip);
    EXPECT_FALSE(capture->clippedInside);
    EXPECT_TRUE(near(at(px, 5, 5), kLit, kTolerance));
    EXPECT_TRUE(near(at(px, 15, 5), kDark, kTolerance)) << "the screen clip is back after the pass";
    lark::Image* img = rt->newImage();
    // (15, 15) lies outside the 10 x 10 screen clip, so it is white only if the target was drawn
    // unclipped.
    EXPECT_EQ(img->pixelAt(15, 15).a, 255) << "the whole target was filled";
    img->release();
    capture->release();
}

TEST_F(Renderer, DrawCallsAreCountedPerFrame) {
    auto* root = lark::Node::create();
    root->addChild(lark::Sprite::createWithTexture(rendertest::solidTexture(2, 2, {255, 0, 0, 255})));
    root->addChild(lark::Sprite::createWithTexture(rendertest::solidTexture(2, 2, {0, 255, 0, 255})));
    root->addChild(white(4, 4));   // another program
    frame(root);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2) << "the two small pictures share a draw, the colour its own";
    root->removeAllChildren();
    frame(root);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
}

// Sprites of different textures share draws where it pays (many small ones, up to 8 textures a
// draw) and keep a draw per texture where it does not (screen-sized pictures), and either way
// draw exactly the pixels of one texture a draw: scaled (filtered), turned, flipped, faded.
TEST_F(Renderer, SpritesOfMixedTexturesShareDrawsWhereItPaysWithTheSamePixels) {
    // Nine textures over 18 sprites: sprites 0..7 use textures 0..7. Sprite 8 brings the ninth and
    // opens a second draw, which holds textures 8 and 0..6 up to sprite 15. Sprite 16 needs
    // texture 7 and opens the third. mixedBatches counts draws that span textures, so two pictures
    // of 16 * 8 = 128 pixels give 2 draws and 0 mixed.
    struct Case {
        const char* what;
        int textures;       // distinct textures, used in turn
        int sprites;
        float scale;        // of each sprite (16 x 16 texels)
        int mixedDraws;     // draws with batching across textures
        int mixedBatches;
    } cases[] = {
        {"two textures alternating", 2, 24, 1.0f, 1, 1},
        {"three, scaled up and filtered", 3, 24, 1.7f, 1, 1},
        {"eight textures", 8, 24, 1.0f, 1, 1},
        {"nine textures: a new draw whenever a ninth comes", 9, 18, 1.0f, 3, 3},
        {"two screen-sized pictures", 2, 2, 8.0f, 2, 0},
    };
    // Whole frames, so both runs draw every sprite.
    renderer_->setRedraw(lark::Renderer::Redraw::Whole);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<lark::Texture2D*> textures;
        for (int t = 0; t < c.textures; ++t) {
            lark::Image* image = rendertest::makeImage(16, 16, [t](int x, int y) {
                // The colours change with x, y and t, so a wrong texture or shifted texture
                // coordinates show up in the comparison. The two left columns are half
                // transparent, which brings blending in.
                auto v = static_cast<uint8_t>((x * 16 + y * 3 + t * 40) & 0xff);
                return lark::Color4B{v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(t * 28), static_cast<uint8_t>(x < 2 ? 128 : 255)};
            });
            auto* texture = new lark::Texture2D();
            ASSERT_TRUE(texture->initWithImage(*image));
            image->release();
            texture->autorelease();
            textures.push_back(texture);
        }
        auto* root = lark::Node::create();
        for (int i = 0; i < c.sprites; ++i) {
            auto* sprite = lark::Sprite::createWithTexture(textures[static_cast<size_t>(i % c.textures)]);
            sprite->setPosition({10.0f + (i % 6) * 21.3f, 12.0f + (i / 6) * 22.7f});
            sprite->setScale(c.scale);
            // Turning, flipping and fading repeat every 3, 4 and 5 sprites, so they also meet:
            // sprite 10 is turned by 170 degrees and flipped, sprite 13 turned and faded.
            sprite->setRotation(i % 3 == 1 ? 17.0f * i : 0.0f);
            sprite->setFlipX(i % 4 == 2);
            sprite->setOpacity(i % 5 == 3 ? 150 : 255);
            root->addChild(sprite);
        }
        std::vector<uint8_t> mixed = frame(root);
        EXPECT_EQ(renderer_->drawCallsLastFrame(), c.mixedDraws);
        EXPECT_EQ(renderer_->countsLastFrame().mixedBatches, c.mixedBatches);
        // The same tree once more, one texture a draw, as the reference. Mixing goes back on
        // before the checks so that the next case starts with it.
        renderer_->setBatchAcrossTextures(false);
        std::vector<uint8_t> apart = frame(root);
        renderer_->setBatchAcrossTextures(true);
        EXPECT_EQ(renderer_->countsLastFrame().mixedBatches, 0);
        EXPECT_GE(renderer_->drawCallsLastFrame(), c.sprites) << "one texture a draw: no two neighbours share one";
        ASSERT_EQ(mixed.size(), apart.size());
        for (size_t i = 0; i < mixed.size(); i += 4) {
            if (std::memcmp(&mixed[i], &apart[i], 4) == 0) continue;
            int x = static_cast<int>(i / 4) % kWidth, y = static_cast<int>(i / 4) / kWidth;
            ADD_FAILURE() << "differs first at (" << x << ", " << y << "): mixed " << at(mixed, x, y) << ", apart "
                          << at(apart, x, y);
            break;
        }
    }
}

TEST_F(Renderer, AFrameCountsItsStateChangesAndItsFillInScreens) {
    lark::Texture2D* red = rendertest::solidTexture(2, 2, {255, 0, 0, 255});
    lark::Texture2D* green = rendertest::solidTexture(2, 2, {0, 255, 0, 255});
    auto* root = lark::Node::create();
    // Red, green, red: two texture changes; the first covers the whole frame, the others a
    // quarter each, and a sprite entirely off screen counts nothing.
    auto add = [&](lark::Texture2D* t, float x, float y, float sx, float sy) {
        auto* s = lark::Sprite::createWithTexture(t);
        s->setAnchorPoint({0, 0});
        s->setPosition({x, y});
        // The texture is 2 pixels wide, so a scale of sx / 2 makes the sprite sx pixels wide.
        s->setScaleX(sx / 2);
        s->setScaleY(sy / 2);
        root->addChild(s);
    };
    add(red, 0, 0, kWidth, kHeight);
    add(green, 0, 0, kWidth / 2.0f, kHeight / 2.0f);
    add(red, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight);   // half of it beyond the frame
    add(green, kWidth * 2.0f, 0, 10, 10);
    frame(root);
    const lark::Renderer::FrameCounts& counts = renderer_->countsLastFrame();
    // The sprite off screen still takes a draw and a texture change: red, green, red, green is 4
    // draws with 3 changes. Only the fill leaves it out.
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 4);
    EXPECT_EQ(counts.textureChanges, 3);
    EXPECT_EQ(counts.programChanges, 0);
    EXPECT_EQ(counts.blendChanges, 0);
    // 1 for the full frame, 1/4 for the green quarter and 1/4 for the part of the second red
    // sprite that lies inside the frame.
    EXPECT_NEAR(counts.fillScreens, 1.5f, 0.01f);
}

TEST_F(Renderer, ASpriteDrawsOnlyTheVisiblePartOfItsPictureInItsOwnPlace) {
    // 32 x 16, transparent but for a red block at texels x 2..5, y 3..6 (from the top).
    lark::Image* image = rendertest::makeImage(32, 16, [](int x, int y) {
        return x >= 2 && x < 6 && y >= 3 && y < 7 ? lark::Color4B{255, 0, 0, 255} : lark::Color4B{0, 0, 0, 0};
    });
    auto* texture = new lark::Texture2D();
    ASSERT_TRUE(texture->initWithImage(*image));
    image->release();
    EXPECT_FALSE(texture->isOpaque());
    // The block covers x 2..5 and y 3..6; one texel more on each side gives x 1..6 and y 2..7, 6
    // by 6.
    EXPECT_EQ(texture->visibleRect(), Rect(1, 2, 6, 6)) << "the block and a one-texel margin";

    struct Case {
        bool flipX, flipY;
        int blockX, blockY;   // where the block's centre lands (the sprite spans 48..80 x 40..56)
    };
    // The block's centre is 4 texels from the left and 5 from the top, so it lands at 48 + 4 = 52
    // and 56 - 5 = 51. Flipped, it is measured from the other edges: 80 - 4 = 76 and 40 + 5 = 45.
    for (Case c : {Case{false, false, 52, 51}, Case{true, false, 76, 51}, Case{false, true, 52, 45},
                   Case{true, true, 76, 45}}) {
        SCOPED_TRACE(std::string("flip x ") + (c.flipX ? "on" : "off") + ", flip y " + (c.flipY ? "on" : "off"));
        auto* sprite = lark::Sprite::createWithTexture(texture);
        sprite->setPosition({64, 48});
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        EXPECT_EQ(sprite->contentSize(), lark::Size(32, 16)) << "the layout keeps the whole picture";
        auto px = frame(sprite);
        EXPECT_TRUE(near(at(px, c.blockX, c.blockY), {255, 0, 0, 255}, kTolerance)) << at(px, c.blockX, c.blockY);
        EXPECT_TRUE(near(at(px, 128 - c.blockX, c.blockY), kDark, kTolerance)) << "the other side stays empty";
        // 6 x 6 = 36 pixels are filled instead of 32 x 16 = 512, so the transparent rest costs no
        // fill.
        EXPECT_NEAR(renderer_->countsLastFrame().fillScreens, 36.0f / (kWidth * kHeight), 1e-5f);
    }
    texture->release();
}

TEST_F(Renderer, AnOpaquePictureIsDrawnWithoutBlendingAndLooksTheSame) {
    lark::Texture2D* opaque = rendertest::solidTexture(8, 8, {0, 0, 255, 255});
    lark::Texture2D* other = rendertest::solidTexture(8, 8, {0, 255, 0, 255});
    EXPECT_TRUE(opaque->isOpaque());
    auto* root = lark::Node::create();
    root->addChild(white(kWidth, kHeight));
    auto* full = lark::Sprite::createWithTexture(opaque);
    full->setPosition({20, 20});
    root->addChild(full);
    // Its texture is opaque too, but a faded sprite lets the backdrop through, so it cannot be
    // copied.
    auto* faded = lark::Sprite::createWithTexture(other);
    faded->setPosition({60, 20});
    faded->setOpacity(128);   // blends again
    root->addChild(faded);
    auto px = frame(root);
    EXPECT_TRUE(near(at(px, 20, 20), {0, 0, 255, 255}, kTolerance)) << at(px, 20, 20);
    // Opacity 128 lets about half of the white through: red and blue come to 255 - 128 = 127,
    // green stays 255.
    EXPECT_TRUE(near(at(px, 60, 20), {127, 255, 127, 255}, 3)) << at(px, 60, 20);
    EXPECT_TRUE(near(at(px, 100, 60), kLit, kTolerance)) << "the white layer beside them";
    // White layer (blended), the opaque picture (copy), the faded one (blended).
    EXPECT_EQ(renderer_->countsLastFrame().blendChanges, 2);
}

TEST_F(Renderer, ARunLongerThanTheBatchIsSplit) {
    // One full batch and 10 quads more: two draws, and quadsLastFrame() shows that the split lost
    // none.
    std::vector<lark::Quad> quads(lark::Renderer::kBatchCapacity + 10);
    lark::Texture2D* texture = rendertest::solidTexture(2, 2, {255, 0, 0, 255});
    renderer_->beginFrame();
    renderer_->drawQuads(quads.data(), static_cast<int>(quads.size()), texture, nullptr,
                         lark::BlendFunc::premultiplied());
    renderer_->endFrame();
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 2);
    EXPECT_EQ(renderer_->quadsLastFrame(), static_cast<int>(quads.size()));
}

// Upright and turned sprites of one texture share a batch; each shows where it stands and
// nowhere else, in one draw call.
TEST_F(Renderer, UprightAndTurnedSpritesOfOneBatchEachDrawInTheirOwnPlace) {
    struct Case {
        const char* what;
        float leftTurn, rightTurn;
    } cases[] = {{"both upright", 0, 0}, {"upright, then turned", 0, 45}, {"turned, then upright", 45, 0},
                 {"both turned", 45, 45}, {"upright, upside down", 0, 180}};
    lark::Texture2D* texture = rendertest::solidTexture(20, 20, {255, 255, 255, 255});
    // Whole frames: partial redraw would draw the two far-apart sprites as two damages.
    renderer_->setRedraw(lark::Renderer::Redraw::Whole);
    for (const Case& c : cases) {
        auto* root = lark::Node::create();
        lark::Vec2 centres[] = {{32, 48}, {96, 48}};
        float turns[] = {c.leftTurn, c.rightTurn};
        for (int i = 0; i < 2; ++i) {
            auto* sprite = lark::Sprite::createWithTexture(texture);
            sprite->setPosition(centres[i]);
            sprite->setRotation(turns[i]);
            root->addChild(sprite);
        }
        std::vector<uint8_t> px = frame(root);
        EXPECT_EQ(renderer_->drawCallsLastFrame(), 1) << c.what;
        for (int i = 0; i < 2; ++i) {
            int x = static_cast<int>(centres[i].x), y = static_cast<int>(centres[i].y);
            // Half a turn brings a square onto itself, so 180 counts as upright here.
            bool turned = turns[i] == 45;
            // The square reaches 10 from its centre, and turned by 45 degrees its corners reach
            // 14.1 along the axes. (8, 8) is within 10 both ways, but 8 + 8 = 16 is past 14.1;
            // (13, 0) is past 10 and within 14.1.
            EXPECT_TRUE(near(at(px, x, y), kLit, kTolerance)) << c.what << ", sprite " << i << ": its centre";
            // A corner of the upright square: inside it, outside the turned one.
            EXPECT_TRUE(near(at(px, x + 8, y + 8), turned ? kDark : kLit, kTolerance)) << c.what << ", sprite " << i;
            EXPECT_TRUE(near(at(px, x + 13, y), turned ? kLit : kDark, kTolerance)) << c.what << ", sprite " << i;
        }
        EXPECT_TRUE(near(at(px, 64, 48), kDark, kTolerance)) << c.what << ": between them";
    }
}

// A picture with an opaque inside and a soft ring draws its inside without blending, in
// pieces of the same quad cut by scissors, and every pixel stays what one draw makes it:
// scaled (filtered), flipped, clipped, faded (one piece then), over a backdrop.
TEST_F(Renderer, AnOpaqueInsideIsDrawnWithoutBlendingWithTheSamePixels) {
    // 40 x 30: a 4-texel ring fading out to the edge around an opaque inside of varied colours.
    lark::Image* image = rendertest::makeImage(40, 30, [](int x, int y) {
        // Distance to the nearest edge: alpha runs 40, 90, 140, 190 over the four outer texels,
        // then 255.
        int edge = std::min(std::min(x, 39 - x), std::min(y, 29 - y));
        auto a = static_cast<uint8_t>(edge >= 4 ? 255 : 40 + edge * 50);
        return lark::Color4B{static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), static_cast<uint8_t>(90 + x), a};
    });
    auto* texture = new lark::Texture2D();
    ASSERT_TRUE(texture->initWithImage(*image));
    image->release();
    texture->autorelease();
    EXPECT_FALSE(texture->isOpaque());
    // Rows 4..25 are opaque, 22 of them, but the rectangle has 20, as it counts whole blocks. It
    // may be smaller than the opaque area; if it took in ring texels, they would lose their
    // blending.
    EXPECT_EQ(texture->opaqueRect(), Rect(4, 4, 32, 20)) << "the opaque blocks inside the ring";

    struct Case {
        const char* what;
        float scale;
        bool flip;
        bool clip;
        unsigned opacity;
        bool apart;   // the inside is drawn apart (a copy piece)
    } cases[] = {
        {"scaled", 2.7f, false, false, 255, true},
        {"flipped", 2.3f, true, false, 255, true},
        {"clipped", 2.7f, false, true, 255, true},
        {"faded: one blended draw", 2.7f, false, false, 200, false},
        {"too small to pay", 0.8f, false, false, 255, false},
    };
    renderer_->setRedraw(lark::Renderer::Redraw::Whole);
    // Low enough for the inside at scale 2.7, about 86 x 54 pixels, to be drawn apart, while at
    // 0.8 the picture stays in one draw.
    renderer_->setOpaqueInteriorMinimum(400);   // the test's frame is small
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* root = lark::Node::create();
        auto* backdrop = white(kWidth, kHeight);
        // A coloured backdrop shows through the soft ring, so a ring drawn unblended or twice
        // would change pixels.
        backdrop->setColor({30, 160, 90});
        root->addChild(backdrop);
        lark::Node* parent = root;
        if (c.clip) {
            auto* clip = Clip::create(Rect(20, 10, 70, 60));
            root->addChild(clip);
            parent = clip;
        }
        auto* sprite = lark::Sprite::createWithTexture(texture);
        sprite->setPosition({61.3f, 47.6f});
        sprite->setScale(c.scale);
        sprite->setFlipX(c.flip);
        sprite->setOpacity(static_cast<uint8_t>(c.opacity));
        parent->addChild(sprite);
        std::vector<uint8_t> apart = frame(root);
        // Backdrop and picture blend alike, so blending changes just when an inside piece is
        // copied. The pieces also raise the draws above the two that backdrop and whole picture
        // take.
        EXPECT_EQ(renderer_->countsLastFrame().blendChanges > 0, c.apart) << "a piece without blending";
        EXPECT_EQ(renderer_->drawCallsLastFrame() > 2, c.apart);
        // No inside is this large, so the picture goes out in one blended draw as the reference.
        // 400 returns for the next case.
        renderer_->setOpaqueInteriorMinimum(LLONG_MAX);
        std::vector<uint8_t> whole = frame(root);
        renderer_->setOpaqueInteriorMinimum(400);
        EXPECT_EQ(renderer_->drawCallsLastFrame(), 2) << "the backdrop and the picture";
        ASSERT_EQ(apart.size(), whole.size());
        for (size_t i = 0; i < apart.size(); i += 4) {
            if (std::memcmp(&apart[i], &whole[i], 4) == 0) continue;
            int x = static_cast<int>(i / 4) % kWidth, y = static_cast<int>(i / 4) / kWidth;
            ADD_FAILURE() << "differs first at (" << x << ", " << y << "): apart " << at(apart, x, y) << ", whole "
                          << at(whole, x, y);
            break;
        }
    }
}

TEST_F(Renderer, ClearColourFillsTheWholeFrameEvenWhenTheViewportIsCut) {
    // At scale 1.5 the view is 192 pixels wide on a frame of 128. The clear must still reach
    // opposite corners of the frame.
    view_.setDesignResolutionSize(128, 64, lark::ResolutionPolicy::NoBorder);
    renderer_->setClearColor({0, 0, 1, 1});
    auto px = frame(nullptr);
    EXPECT_TRUE(near(at(px, 0, 0), {0, 0, 255, 255}, kTolerance));
    EXPECT_TRUE(near(at(px, 127, 95), {0, 0, 255, 255}, kTolerance));
    renderer_->restoreDefaults();
    EXPECT_TRUE(near(at(frame(nullptr), 64, 48), kDark, kTolerance)) << "defaults clear to black";
}

}  // namespace
