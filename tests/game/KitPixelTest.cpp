// The kit's drawing pieces checked by their pixels: the painter copies the target's colours only
// where the brush is opaque, erasing removes them, the percentages; a drink drains two units a
// frame under a resting finger; a food loses one bite per touch; a mask picture draws in one
// call and only where it changed; and every picture a child made survives a lost drawing context.
#include <cmath>
#include <string>
#include <vector>

#include "KitStage.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "utils/MaskSprite.h"
#include "utils/Scribble.h"
#include "utils/kit/PolygonOutline.h"

namespace {

using kitstage::kTolerance;
using kitstage::near;
using kitstage::Rgba;

// A target whose every pixel says where it is: red = x, green = y (from the top), blue 200, with a
// clear right-hand strip and a faint (alpha 0.05) strip beside it.
constexpr int kTargetSide = 370;
// Columns 250 to 309 are visible but hardly so: alpha 13 of 255 is about 0.051, above the count's
// limit of 10 and below the 0.1 test for printing. Tests that need a copied colour must probe x
// below 250.
constexpr int kFaintFrom = 250;
constexpr int kClearFrom = 310;
lark::Color4B targetColour(int x, int y) {
    if (x >= kClearFrom) return {0, 0, 0, 0};
    if (x >= kFaintFrom) return {255, 255, 255, 13};
    // Integer division keeps each channel below 255: x = 100 gives 25500 / 370 = 68, and the
    // highest coordinate, 369, gives 254. Neighbouring pixels differ by one step at most, so the
    // tests' tolerance of 6 allows a shift of several pixels but still catches a mirrored or
    // misplaced copy.
    return {static_cast<uint8_t>(x * 255 / kTargetSide), static_cast<uint8_t>(y * 255 / kTargetSide), 200, 255};
}

// A 16 x 16 brush: an opaque disc of radius 5 in a clear square.
lark::Color4B brushColour(int x, int y) {
    // Distances run from pixel centres to the middle of the square, which lies between pixels 7
    // and 8. Along the middle rows pixel 12 is 4.5 away and opaque while pixel 13 is 5.5 away and
    // clear, so the disc is ten pixels wide, 3 to 12.
    float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
    return dx * dx + dy * dy <= 25 ? lark::Color4B{255, 255, 255, 255} : lark::Color4B{0, 0, 0, 0};
}

class KitPixels : public kitstage::KitStage {
protected:
    void SetUp() override {
        KitStage::SetUp();
        // GoogleTest's skip only returns from the function that asked for it, so a skip in the
        // base SetUp comes back here. Without this check the scene would be built and started all
        // the same.
        if (IsSkipped()) return;
        layer_ = lark::Layer::create();
        auto* scene = lark::Scene::create();
        scene->addChild(layer_);
        start(scene);
    }
    void TearDown() override {
        // Tests that never make a Scribble, such as those for drinks and food, leave this null,
        // and deleting null does nothing. GoogleTest calls TearDown after a skipped SetUp too, so
        // the null default matters there as well.
        delete scribble_;
        scribble_ = nullptr;
        KitStage::TearDown();
    }

    // A painter at the world origin (texture pixel = world point) over the made target.
    DaubSprite* painter(int brushType = kScribblePaint) {
        auto* brush = lark::Sprite::createWithTexture(kitstage::madeTexture(16, 16, brushColour));
        scribble_ = new Scribble(brush);
        scribble_->setBrushShader();
        scribble_->setBrushType(brushType);
        auto* target = lark::Sprite::createWithTexture(kitstage::madeTexture(kTargetSide, kTargetSide, targetColour));
        DaubSprite* daub = DaubSprite::create(scribble_, target);
        EXPECT_NE(daub, nullptr);
        // With the anchor at the corner and no position set, the painter's lower left corner sits
        // at the world origin. That is why one pair of numbers serves as finger position, print
        // position and texel index throughout these tests.
        daub->setAnchorPoint({0, 0});
        layer_->addChild(daub);
        return daub;
    }

    // The texture's pixel at (x, y) up from the bottom, straight alpha.
    static Rgba texel(lark::RenderTexture* rt, int x, int y) {
        // The image read back belongs to the caller and must be released on each path that got
        // one. A full copy of the texture is made for a single pixel, so calls in long loops are
        // costly.
        lark::Image* image = rt->newImage(false);
        if (!image) return {};
        lark::Color4B c = image->pixelAt(x, y);   // rows bottom-up when not flipped
        image->release();
        return kitstage::rgba(c);
    }
    // targetColour counts rows from the top and texel from the bottom, so the row is turned over
    // here: yUp = 100 asks for row 370 - 1 - 100 = 269, whose green is 185.
    static Rgba targetAt(int x, int yUp) { return kitstage::rgba(targetColour(x, kTargetSide - 1 - yUp)); }

    static int clearPixels(lark::RenderTexture* rt) {
        lark::Image* image = rt->newImage(false);
        int n = 0;
        // Starting at 3 and stepping by 4 visits just the alpha byte of each pixel. Only an alpha
        // of exactly 0 counts, so soft edges that were partly erased are left out.
        for (size_t i = 3; i < image->pixels().size(); i += 4) n += image->pixels()[i] == 0;
        image->release();
        return n;
    }

    lark::Layer* layer_ = nullptr;
    // The fixture owns this. A test that builds its own Scribble instead of calling painter() must
    // store it here so that TearDown frees it.
    Scribble* scribble_ = nullptr;
};

TEST_F(KitPixels, APrintCopiesTheTargetsColoursWhereTheBrushIsOpaqueAndTheTargetVisible) {
    DaubSprite* daub = painter();
    EXPECT_EQ(daub->contentSize(), lark::Size(kTargetSide, kTargetSide));
    // The three places differ in both x and y and lie well left of the faint strip, so a swapped
    // axis or a mirrored copy would show a clearly different red or green.
    for (lark::Vec2 at : {lark::Vec2(100, 100), lark::Vec2(40, 300), lark::Vec2(200, 30)}) {
        scribble_->paint(daub->target(), daub, at);
        int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        EXPECT_TRUE(near(texel(daub, x, y), targetAt(x, y), 6))
            << "at " << x << "," << y << ": " << texel(daub, x, y) << " not " << targetAt(x, y);
        // Pixel (x + 3, y - 2) has its centre 3.5 and 1.5 from the print's middle, and 12.25 +
        // 2.25 = 14.5 is within the disc's 25.
        EXPECT_TRUE(near(texel(daub, x + 3, y - 2), targetAt(x + 3, y - 2), 6)) << "inside the disc";
        // An offset of 7.5 both ways is still inside the 16 x 16 square but outside the disc, so
        // this texel is covered by the brush picture and must be left alone because of its alpha.
        EXPECT_EQ(texel(daub, x + 7, y + 7).a, 0) << "the brush's clear corner paints nothing";
        EXPECT_EQ(texel(daub, x + 12, y).a, 0) << "beyond the brush";
    }
    scribble_->paint(daub->target(), daub, lark::Vec2(280, 200));
    EXPECT_EQ(texel(daub, 280, 200).a, 0) << "a target at alpha 0.05 is below the 0.1 test";
    scribble_->paint(daub->target(), daub, lark::Vec2(340, 200));
    EXPECT_EQ(texel(daub, 340, 200).a, 0) << "a clear target stays clear";
}

TEST_F(KitPixels, ErasingRemovesWhatWasPainted) {
    DaubSprite* daub = painter();
    // The stroke is prepared so that the eraser has paint on both sides of its edge: the two
    // assertions below prove that the paint was there before it is removed.
    daub->paint(lark::Vec2(80, 100), lark::Vec2(125, 100));
    ASSERT_EQ(texel(daub, 100, 100).a, 255);
    ASSERT_EQ(texel(daub, 92, 100).a, 255);
    scribble_->setBrushType(kScribbleErase);
    // One eraser print at x = 102 covers about 97 to 106 along this row. Texel 99 falls inside it;
    // texel 92 is 9.5 from the middle and must keep its full alpha.
    scribble_->paint(daub->target(), daub, lark::Vec2(102, 100));
    EXPECT_EQ(texel(daub, 102, 100).a, 0);
    EXPECT_EQ(texel(daub, 99, 100).a, 0);
    EXPECT_EQ(texel(daub, 92, 100).a, 255) << "outside the eraser's disc the paint stays";
}

TEST_F(KitPixels, PaintPercentIsZeroFreshOneAfterShowAndBetweenAfterAStroke) {
    DaubSprite* daub = painter();
    // The faint strip counts as visible (alpha above 10) though no print can copy it.
    EXPECT_EQ(daub->totalPixels(), kClearFrom * kTargetSide) << "the clear strip does not count";
    EXPECT_FLOAT_EQ(daub->paintPercent(), 0);
    EXPECT_FLOAT_EQ(daub->easePercent(), 1);
    daub->paint(lark::Vec2(20, 185), lark::Vec2(220, 185));
    float painted = daub->paintPercent();
    // The limits are wide on purpose of rounding at the edges: a stroke 200 long and about 10 wide
    // covers some 2000 of 114700 pixels, near 0.017.
    EXPECT_GT(painted, 0.005f);
    EXPECT_LT(painted, 0.05f);
    EXPECT_FLOAT_EQ(daub->easePercent(), 1 - painted);
    daub->show();
    EXPECT_FLOAT_EQ(daub->paintPercent(), 1);
    EXPECT_FLOAT_EQ(daub->easePercent(), 0);
}

TEST_F(KitPixels, AStrokeLaysPrintsAQuarterBrushApartAndTheLastShortOfItsEnd) {
    DaubSprite* daub = painter();
    // A quarter of the 16 pixel brush is 16 * 0.25 = 4. The brush's scale enters the same product,
    // as the later scale of 2 shows.
    EXPECT_EQ(scribble_->strokeStep(), 4);
    EXPECT_TRUE(scribble_->strokePoints({50, 50}, {50, 50}).empty()) << "equal points: no print";
    auto points = scribble_->strokePoints({20, 100}, {60, 100});
    // This has to be an ASSERT, because front() and back() below are undefined on an empty vector.
    // The ten points are 20, 24 and so on to 56: 40 / 4 steps, with the end itself left out.
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points.front(), lark::Vec2(20, 100));
    EXPECT_NEAR(points.back().x, 56, 1e-4f);
    scribble_->brush()->setScale(2);
    EXPECT_EQ(scribble_->strokeStep(), 8);
    daub->paint({20, 100}, {60, 100});
    EXPECT_EQ(texel(daub, 20, 100).a, 255);
    // At scale 2 the disc's radius is 10 and the prints stand at 20, 28 and so on to 52, reaching
    // 62. A print on the end point, 60, would reach 70 and colour this texel, so a clear one
    // proves that the end gets no print.
    EXPECT_EQ(texel(daub, 60 + 6, 100).a, 0) << "nothing beyond the last print's reach";
}

TEST_F(KitPixels, ATinyBrushStillEndsItsStrokeWithAStepOfOne) {
    DaubSprite* daub = painter();
    scribble_->brush()->setScale(0.2f);   // 16 x 0.25 x 0.2 = 0.8, cut to 0
    // The step must never be 0, or a stroke advancing by it would not reach its end. With a step
    // of 1, the 7 units from 10 to 17 give the points 10 to 16.
    EXPECT_EQ(scribble_->strokeStep(), 1);
    auto points = scribble_->strokePoints({10, 10}, {17, 10});
    EXPECT_EQ(points.size(), 7u);
    daub->paint({10, 10}, {17, 10});   // returns: the stroke ends
    EXPECT_GT(daub->paintPercent(), 0);
}

TEST_F(KitPixels, ATargetWithNothingVisibleGivesFinitePercentages) {
    auto* brush = lark::Sprite::createWithTexture(kitstage::madeTexture(16, 16, brushColour));
    scribble_ = new Scribble(brush);
    scribble_->setBrushShader();
    auto* empty = lark::Sprite::createWithTexture(
        kitstage::madeTexture(50, 50, [](int, int) { return lark::Color4B{0, 0, 0, 0}; }));
    DaubSprite* daub = DaubSprite::create(scribble_, empty);
    ASSERT_NE(daub, nullptr);
    // This zero is the divisor in a painted share, and 0 / 0 in floating point is NaN. The checks
    // below hold the percentages to 0 and 1 in that case, even after a stroke.
    EXPECT_EQ(daub->totalPixels(), 0);
    daub->paint({0, 0}, {300, 300});
    EXPECT_TRUE(std::isfinite(daub->paintPercent()));
    EXPECT_FLOAT_EQ(daub->paintPercent(), 0);
    EXPECT_FLOAT_EQ(daub->easePercent(), 1);
}

TEST_F(KitPixels, ASmallTargetGetsTheMinimumTextureAndItsOffsets) {
    auto* brush = lark::Sprite::createWithTexture(kitstage::madeTexture(16, 16, brushColour));
    scribble_ = new Scribble(brush);
    scribble_->setBrushShader();
    auto* small = lark::Sprite::createWithTexture(kitstage::madeTexture(200, 100, targetColour));
    DaubSprite* daub = DaubSprite::create(scribble_, small);
    ASSERT_NE(daub, nullptr);
    EXPECT_EQ(daub->contentSize(), lark::Size(370, 370));
    // A target of 200 x 100 is smaller than 370 x 370 in both directions, and the two offsets have
    // opposite signs: x is target less texture, -170, while y is texture less target, 270.
    EXPECT_EQ(daub->xOffset(), 200 - 370);
    EXPECT_EQ(daub->yOffset(), 370 - 100);
    // The target's position is each offset plus half the texture side, 185, which comes to (15,
    // 455).
    EXPECT_EQ(small->position(), lark::Vec2(-170 + 185, 270 + 185));
}

TEST_F(KitPixels, FingerStrokesPaintUnderTheFingerOnlyWhileDaubIsEnabled) {
    DaubSprite* daub = painter();
    // The same drag is made before and after enabling, so the only difference between no paint and
    // paint is the switch.
    fingerDrag({40, 100}, {160, 100}, 6);
    EXPECT_FLOAT_EQ(daub->paintPercent(), 0) << "not listening yet";
    daub->setEnableDaub(true);
    fingerDrag({40, 100}, {160, 100}, 6);
    EXPECT_EQ(texel(daub, 100, 100).a, 255);
    EXPECT_TRUE(near(texel(daub, 100, 100), targetAt(100, 100), 6));
    // The row 370 - 100 = 270 is where the stroke would land if y were turned over between the
    // finger and the texture.
    EXPECT_EQ(texel(daub, 100, 270).a, 0) << "not mirrored to the other half";
    // This reads the screen where the checks above read the texture, so it also covers the drawing
    // of the painter itself. Red depends on x alone.
    EXPECT_EQ(screenAt({100, 100}).r, targetAt(100, 100).r) << "the child sees it where the finger went";
    daub->setEnableDaub(false);
    // A fresh row, y = 200, is used because the row at 100 is already painted and could not show
    // whether this drag was ignored.
    fingerDrag({40, 200}, {160, 200}, 6);
    EXPECT_EQ(texel(daub, 100, 200).a, 0);
}

TEST_F(KitPixels, AnEnabledPainterListensOnlyWhileOnTheStage) {
    DaubSprite* daub = painter();
    auto* touches = lark::TouchDispatcher::instance();
    EXPECT_FALSE(touches->hasListener(daub)) << "disabled by default";
    daub->setEnableDaub(true);
    EXPECT_TRUE(touches->hasListener(daub));
    // The extra reference keeps the painter alive while it has no parent. It is given back only
    // after addChild, when the layer holds the painter again.
    daub->retain();
    daub->removeFromParent();
    EXPECT_FALSE(touches->hasListener(daub)) << "leaving the stage";
    layer_->addChild(daub);
    EXPECT_TRUE(touches->hasListener(daub)) << "entering again";
    daub->release();
    daub->setEnableDaub(false);
    EXPECT_FALSE(touches->hasListener(daub));
}

TEST_F(KitPixels, APolygonDrawsAsStraightLinesClosingToItsFirstVertex) {
    Polygon triangle;
    for (GeoPoint v : {GeoPoint{100, 100}, GeoPoint{300, 100}, GeoPoint{100, 300}}) triangle.addVec(v);
    PolygonOutline* outline = PolygonOutline::create(triangle, 4);
    ASSERT_NE(outline, nullptr);
    outline->setColor({255, 0, 0});
    layer_->addChild(outline);
    // A lone vertex has no second point to draw a line to. It stands far from the triangle so that
    // neither can colour the other's probes.
    Polygon dot;
    dot.addVec({500, 500});
    layer_->addChild(PolygonOutline::create(dot, 4));
    frames(1);
    EXPECT_TRUE(near(screenAt({200, 100}), {255, 0, 0, 255}, kTolerance)) << "the first side";
    // The slope runs from (300, 100) to (100, 300), where x + y = 400, so (200, 200) is its
    // middle.
    EXPECT_TRUE(near(screenAt({200, 200}), {255, 0, 0, 255}, kTolerance)) << "the slope";
    EXPECT_TRUE(near(screenAt({100, 200}), {255, 0, 0, 255}, kTolerance)) << "back to the first vertex";
    EXPECT_TRUE(near(screenAt({150, 150}), {0, 0, 0, 255}, kTolerance)) << "an outline, not a fill";
    EXPECT_TRUE(near(screenAt({500, 500}), {0, 0, 0, 255}, kTolerance)) << "one vertex draws nothing";
}

// --- drinks -------------------------------------------------------------------------------

class DrinkPixels : public KitPixels {
protected:
    static constexpr int kWidth = 40;
    // The odd height leaves a last sip of one unit, so the level has to stop at 0 and not go below
    // it.
    static constexpr int kHeight = 61;   // drained in ceil(61 / 2) = 31 frames
    DrinkSprite* drink() {
        lark::Texture2D* liquid =
            kitstage::madeTexture(kWidth, kHeight, [](int, int) { return lark::Color4B{120, 60, 20, 255}; });
        DrinkSprite* d = DrinkSprite::create(liquid, "kit/drink_mask.png");
        EXPECT_NE(d, nullptr);
        d->setPosition(kAt);
        layer_->addChild(d);
        return d;
    }
    // Rows of the drink still opaque in its texture (a column in the middle).
    static int fullRows(DrinkSprite* d) {
        int rows = 0;
        // Only a fully opaque texel counts, and only column 20 is read, so this holds for drinks
        // whose rows are cleared across that column.
        for (int y = 0; y < kHeight; ++y) rows += texel(d->drinkTexture(), kWidth / 2, y).a == 255;
        return rows;
    }
    const lark::Vec2 kAt{300, 300};
};

TEST_F(DrinkPixels, ARestingFingerDrainsTwoUnitsAFrameFromTheTopAndLiftingPauses) {
    DrinkSprite* d = drink();
    EXPECT_EQ(fullRows(d), kHeight);
    fingerDown(kAt);   // the first sip is drawn in this frame
    frames(9);
    // fingerDown draws one frame and nine more follow: ten sips of two units take 20 from 61 and
    // leave 41.
    EXPECT_FLOAT_EQ(d->level(), kHeight - 20);
    // The picture trails the level by one sip: the tenth sip clears from 43 upwards and the level
    // then stands at 41, so rows 0 to 42 are still opaque.
    EXPECT_EQ(fullRows(d), kHeight - 20 + 2) << "cleared from the level upwards";
    EXPECT_EQ(texel(d->drinkTexture(), kWidth / 2, 0).a, 255) << "the bottom is still full";
    EXPECT_EQ(texel(d->drinkTexture(), kWidth / 2, kHeight - 1).a, 0) << "the top is drunk";
    fingerUp(kAt);
    float paused = d->level();
    frames(20);
    EXPECT_FLOAT_EQ(d->level(), paused) << "lifting the finger pauses";
    fingerDown(kAt);
    EXPECT_LT(d->level(), paused) << "touching again resumes";
}

TEST_F(DrinkPixels, ADrinkOfHeightHIsEmptyAfterCeilHOverTwoFramesAndThenChangesNoMore) {
    DrinkSprite* d = drink();
    fingerDown(kAt);
    frames(29);   // 30 frames of sipping
    // Thirty sips take 60 of the 61 units. One unit is left, so the drink may not report itself
    // finished before the next frame.
    EXPECT_FALSE(d->isFinished());
    frames(1);
    EXPECT_TRUE(d->isFinished());
    EXPECT_FLOAT_EQ(d->level(), 0);
    EXPECT_EQ(fullRows(d), 0) << "the glass is empty, bottom rows too";
    // Each of the 40 * 61 = 2440 pixels must be clear, which also covers the columns that fullRows
    // does not read.
    EXPECT_EQ(clearPixels(d->drinkTexture()), kWidth * kHeight);
    fingerUp(kAt);

    // Later touches are still claimed, without effect.
    lark::Touch touch(0, d->convertToWorldSpace({kWidth / 2.0f, 10}));
    EXPECT_TRUE(d->touchBegan(&touch));
    frames(3);
    EXPECT_FALSE(d->isDrinking());
    // The drink is 40 wide, so 100 to the right of its position is well outside it.
    lark::Touch outside(1, kAt + lark::Vec2(100, 0));
    EXPECT_FALSE(d->touchBegan(&outside)) << "a touch beside the drink is not its own";
}

// Hears every touch that reaches priority 0.
struct Beneath : lark::TouchListener {
    bool touchBegan(lark::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(DrinkPixels, ADrinkNeverSwallowsSoPicturesBelowItHearTheTouch) {
    drink();
    Beneath below;
    // The listener is a local object and the dispatcher is given its address, so it must be
    // removed before the test returns. Otherwise later touches would reach a dead object.
    lark::TouchDispatcher::instance()->addTargetedListener(&below, 0, true);
    fingerDown(kAt);
    fingerUp(kAt);
    EXPECT_EQ(below.began, 1);
    lark::TouchDispatcher::instance()->removeListener(&below);
}

// --- food ---------------------------------------------------------------------------------

class FoodPixels : public KitPixels {
protected:
    EatSprite* food() {
        lark::Texture2D* bun =
            kitstage::madeTexture(300, 200, [](int, int y) {   // top half red, bottom half blue
                return y < 100 ? lark::Color4B{230, 40, 40, 255} : lark::Color4B{40, 40, 230, 255};
            });
        EatSprite* f = EatSprite::create(bun);
        EXPECT_NE(f, nullptr);
        f->setAnchorPoint({0, 0});
        layer_->addChild(f);
        frames(1);
        return f;
    }
};

TEST_F(FoodPixels, TheFoodShowsUprightAtTheWindowCentre) {
    food();
    // The bun is 200 high around y = 384, so 60 above and 60 below fall in different halves. A
    // picture shown upside down would swap the two colours.
    EXPECT_TRUE(near(screenAt({512, 384 + 60}), {230, 40, 40, 255}, kTolerance)) << "the top half on top";
    EXPECT_TRUE(near(screenAt({512, 384 - 60}), {40, 40, 230, 255}, kTolerance));
}

TEST_F(FoodPixels, OneTouchTakesOneBiteUnderTheFingerAndADragNoMore) {
    EatSprite* f = food();
    // The texture may hold clear pixels before any bite, so the bites are measured as differences
    // from this count.
    int before = clearPixels(f->foodTexture());
    fingerDown({450, 420});
    fingerUp({450, 420});
    int oneBite = clearPixels(f->foodTexture()) - before;
    EXPECT_GT(oneBite, 1000) << "a bite the size of the brush's solid middle";
    EXPECT_LT(oneBite, 64 * 64);
    EXPECT_EQ(screenAt({450, 420}).a, 255);
    EXPECT_TRUE(near(screenAt({450, 420}), {0, 0, 0, 255}, kTolerance)) << "bitten through to the black screen";
    EXPECT_TRUE(near(screenAt({450, 768 - 420}), {40, 40, 230, 255}, kTolerance)) << "its mirror is untouched";

    int afterOne = clearPixels(f->foodTexture());
    // The drag starts 110 to the right of the first bite and well inside the bun. The two bites
    // neither overlap nor cross the edge, which is what allows an exact comparison of their sizes.
    fingerDrag({560, 340}, {620, 320}, 8);
    EXPECT_EQ(clearPixels(f->foodTexture()) - afterOne, oneBite) << "the drag bites once, where it began";
    EXPECT_TRUE(near(screenAt({620, 320}), {40, 40, 230, 255}, kTolerance)) << "no bite where the drag ended";

    f->setBitingEnabled(false);
    int afterDrag = clearPixels(f->foodTexture());
    // This spot is still whole, so an unchanged count means that no bite was taken, and not that
    // there was nothing left to remove.
    fingerDown({400, 330});
    fingerUp({400, 330});
    EXPECT_EQ(clearPixels(f->foodTexture()), afterDrag) << "no bites while biting is off";
}

TEST_F(FoodPixels, AFoodGoneLeavesTheSharedPicturesToTheFoodStillOnShow) {
    EatSprite* first = food();
    EatSprite* second = food();
    auto* cache = lark::TextureCache::instance();
    lark::Texture2D* brush = cache->textureForKey(EatSprite::kBiteFile);
    ASSERT_NE(brush, nullptr);
    first->removeFromParent();
    // Draining drops references that the autorelease pool may still hold, so the food goes now and
    // not at some later frame. The pointer to it must not be used after this.
    lark::AutoreleasePool::current().drain();
    // Comparing the address, and not just testing for null, shows that the same texture stayed in
    // the cache and was not dropped and loaded again.
    EXPECT_EQ(cache->textureForKey(EatSprite::kBiteFile), brush) << "the other food still bites with it";
    EXPECT_NE(cache->textureForKey(EatSprite::kHolderFile), nullptr);
    int before = clearPixels(second->foodTexture());
    fingerDown({512, 384});
    fingerUp({512, 384});
    EXPECT_GT(clearPixels(second->foodTexture()), before) << "and its bites still take";
    second->removeFromParent();
    lark::AutoreleasePool::current().drain();
    frames(1);
    EXPECT_EQ(cache->textureForKey(EatSprite::kBiteFile), nullptr) << "nobody uses them now";
    EXPECT_EQ(cache->textureForKey(EatSprite::kHolderFile), nullptr);
}

// --- mask picture and lost contexts -------------------------------------------------------

TEST_F(KitPixels, AMaskPictureDrawsItselfInOneCall) {
    MaskSprite* orange = MaskSprite::create("5choose_food/orange.png");
    ASSERT_NE(orange, nullptr);
    EXPECT_EQ(orange->contentSize(), lark::Size(90, 90));
    orange->setPosition({300, 300});
    layer_->addChild(orange);
    frames(1);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
    Rgba centre = screenAt({300, 290});
    EXPECT_GT(centre.r, 200) << centre;
    EXPECT_LT(centre.b, 120) << centre;
    // The picture is 90 wide, so it ends 45 from its middle and a probe at 60 must find the black
    // screen.
    EXPECT_TRUE(near(screenAt({300 + 60, 300}), {0, 0, 0, 255}, kTolerance)) << "nothing outside it";
}

TEST_F(KitPixels, AMaskPictureIsRedrawnOnlyWhereItChanges) {
    // The counts below mean something only under partial redraw, so the test stops here in any
    // other mode.
    ASSERT_EQ(renderer_->redraw(), lark::Renderer::Redraw::Partial);
    MaskSprite* orange = MaskSprite::create("5choose_food/orange.png");
    ASSERT_NE(orange, nullptr);
    orange->setPosition({300, 300});
    layer_->addChild(orange);
    // The picture's first appearance is drawn in these frames, so that the next one is truly
    // still.
    frames(2);
    Rgba shown = screenAt({300, 290});
    frames(1);
    EXPECT_EQ(renderer_->countsLastFrame().redrawnScreens, 0) << "a still frame draws nothing";
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 0);
    orange->setPosition({600, 300});
    frames(1);
    float redrawn = renderer_->countsLastFrame().redrawnScreens;
    EXPECT_GT(redrawn, 0);
    // The old and new places are 90 x 90 each, together 16200 of the 1024 x 768 pixels or about
    // 0.02 of a screen. The limit of 0.1 leaves room for margins but not for a full redraw.
    EXPECT_LT(redrawn, 0.1f) << "only around where it was and where it is";
    EXPECT_TRUE(near(screenAt({600, 290}), shown, kTolerance)) << screenAt({600, 290});
    EXPECT_TRUE(near(screenAt({300, 290}), {0, 0, 0, 255}, kTolerance)) << "gone from where it was";
}

TEST_F(KitPixels, PaintingsBitesAndDrainedDrinksSurviveALostContextWithoutWarning) {
    DaubSprite* daub = painter();
    daub->paint({40, 100}, {160, 100});
    lark::Texture2D* liquid =
        kitstage::madeTexture(40, 60, [](int, int) { return lark::Color4B{120, 60, 20, 255}; });
    DrinkSprite* drink = DrinkSprite::create(liquid, "kit/drink_mask.png");
    drink->setPosition({700, 300});
    layer_->addChild(drink);
    EatSprite* food = EatSprite::create(
        kitstage::madeTexture(100, 100, [](int, int) { return lark::Color4B{40, 200, 40, 255}; }));
    food->setAnchorPoint({0, 0});
    // The shift also keeps the food clear of the painter, the drink and the mask picture, so each
    // probe below belongs to one picture.
    food->setPosition({0, -200});   // the food shows at (512, 184)
    layer_->addChild(food);
    MaskSprite* orange = MaskSprite::create("5choose_food/orange.png");
    orange->setPosition({900, 600});
    layer_->addChild(orange);
    frames(1);
    fingerDown({700, 300});
    // With the frame drawn by fingerDown this makes ten sips, 20 of the 60 units. The probe at y =
    // 320 then lies in the emptied top and the one at y = 285 in the liquid that is left.
    frames(9);
    fingerUp({700, 300});
    fingerDown({512, 184});
    fingerUp({512, 184});

    const std::vector<lark::Vec2> probes = {{100, 100}, {100, 200}, {700, 320}, {700, 285},
                                            {512, 184}, {540, 184}, {900, 590}};
    std::vector<Rgba> before;
    // The screen is recorded before the loss and compared with itself afterwards. The four
    // assertions that follow make sure that the record shows real paint, a drained part and a
    // bite, since a blank screen would also match itself.
    for (lark::Vec2 p : probes) before.push_back(screenAt(p));
    ASSERT_TRUE(near(before[0], targetAt(100, 100), 8)) << "painted";
    ASSERT_TRUE(near(before[2], {0, 0, 0, 255}, kTolerance)) << "drunk";
    ASSERT_TRUE(near(before[3], {120, 60, 20, 255}, kTolerance)) << "still in the glass";
    ASSERT_TRUE(near(before[4], {0, 0, 0, 255}, kTolerance)) << "bitten";

    // A fatal failure inside a helper only leaves the helper. The macro ends the test as well, so
    // nothing below runs without a restored context.
    ASSERT_NO_FATAL_FAILURE(loseContext());   // no background notice first
    frames(1);
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_TRUE(near(screenAt(probes[i]), before[i], 4))
            << "probe " << i << ": " << screenAt(probes[i]) << " was " << before[i];

    // And they go on working in the new context.
    daub->paint({40, 200}, {160, 200});
    frames(1);
    EXPECT_TRUE(near(screenAt({100, 200}), targetAt(100, 200), 8));
}

}  // namespace
