/*
 * Checks how a 1024 x 768 design area is fitted to screens of other shapes, and how positions are
 * then shifted to suit. The fitting lives in static state of KelVisibleRect and in the director's
 * view, so a test calls fit() before it reads sizes, offsets or corners, and a later fit()
 * replaces the earlier one. The containment and anchor tests use their arguments alone and need no
 * fitting. Expected values are written out as numbers, so that they don't repeat the code under
 * test.
 */
#include <gtest/gtest.h>

#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/View.h"
#include "support/NotificationCenter.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {

constexpr float kTol = 1e-3f;
const lark::Size kDesign(1024, 768);

// Fits the design area to `frame` and gives the director a view set up the way the launch
// does it: the real design size as the resolution, no border.
class VisibleRect : public ::testing::Test {
protected:
    // The order matters: setupVisibleRect works out the real design size, which the view then
    // takes as its resolution. The visible size and origin depend on both steps, so a view set up
    // with another size would give other values.
    void fit(float width, float height) {
        KelVisibleRect::setupVisibleRect(lark::Size(width, height), kDesign);
        view_.setFrameSize(width, height);
        lark::Size real = KelVisibleRect::getRealDesignSize();
        view_.setDesignResolutionSize(real.width, real.height, lark::ResolutionPolicy::NoBorder);
        lark::Director::instance()->setView(&view_);
    }
    // Nodes made by create() belong to the autorelease pool, so each test has its own pool to free
    // them.
    void SetUp() override { lark::AutoreleasePool::push(); }
    void TearDown() override {
        // The view is a member of the fixture and dies with it, so the director must let go of it
        // first.
        lark::Director::instance()->setView(nullptr);
        lark::AutoreleasePool::pop();
    }

    lark::View view_;
};

// Evaluates the expression once and then checks both axes. The do-while form makes it a single
// statement, so it can stand in an if or a loop like a function call.
#define EXPECT_VEC2(actual, ex, ey)          \
    do {                                     \
        lark::Vec2 v_ = (actual);            \
        EXPECT_NEAR(v_.x, (ex), kTol);       \
        EXPECT_NEAR(v_.y, (ey), kTol);       \
    } while (0)

struct Fitting {
    float frameW, frameH;
    float ratio;
    float topLeftX, topLeftY;
    float realW, realH;
    float offsetX, offsetY;
    float visibleW, visibleH;
    float originX, originY;
};

// For 1920 x 1080 the ratio is (16 / 9) / (4 / 3) = 1.3333, and the real size is the design size
// times that: 1365.33 x 1024. Without a border the width fills the screen at 1920 / 1365.33 =
// 1.40625, so 1080 / 1.40625 = 768 of the height is visible, and (1024 - 768) / 2 = 128 is cut off
// below. 1280 x 1024 is narrower than the design, so there the sides are cut.
TEST_F(VisibleRect, FitsTheDesignAreaToEveryScreenShape) {
    const Fitting cases[] = {
        {1024, 768, 1, 0, 0, 1024, 768, 0, 0, 1024, 768, 0, 0},
        {2048, 1536, 1, 0, 0, 1024, 768, 0, 0, 1024, 768, 0, 0},
        {1920, 1080, 1.3333334f, 170.6667f, 0, 1365.3334f, 1024, 170.6667f, 128, 1365.3334f, 768,
         0, 128},
        {1280, 1024, 1.0666667f, 0, 25.6f, 1092.2667f, 819.2f, 34.1334f, 25.6f, 1024, 819.2f,
         34.1333f, 0},
        {1280, 800, 1.2f, 102.4f, 0, 1228.8f, 921.6f, 102.4f, 76.8f, 1228.8f, 768, 0, 76.8f},
    };
    for (const Fitting& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        fit(c.frameW, c.frameH);
        EXPECT_NEAR(KelVisibleRect::getRealDesignScale(), c.ratio, 1e-6f);
        EXPECT_VEC2(KelVisibleRect::getTopLeftOffset(), c.topLeftX, c.topLeftY);
        lark::Size real = KelVisibleRect::getRealDesignSize();
        EXPECT_NEAR(real.width, c.realW, kTol);
        EXPECT_NEAR(real.height, c.realH, kTol);
        EXPECT_VEC2(KelVisibleRect::getDesignOffset(), c.offsetX, c.offsetY);
        lark::Size visible = KelVisibleRect::getGlvisibleSize();
        EXPECT_NEAR(visible.width, c.visibleW, kTol);
        EXPECT_NEAR(visible.height, c.visibleH, kTol);
        EXPECT_VEC2(KelVisibleRect::getOriginalPoint(), c.originX, c.originY);
        EXPECT_EQ(KelVisibleRect::getDesignSize(), kDesign);
        EXPECT_EQ(KelVisibleRect::getFrameSize(), lark::Size(c.frameW, c.frameH));
        EXPECT_VEC2(KelVisibleRect::getDesignCeneter(), 512, 384);
    }
}

// Compared without tolerance: the height must come out as a whole 1024. The second fit shows that
// nothing of the wide screen is left behind.
TEST_F(VisibleRect, WideScreenRealDesignSizeIsExactlyOneThousandTwentyFourHigh) {
    fit(1920, 1080);
    EXPECT_EQ(KelVisibleRect::getRealDesignSize().height, 1024.0f);
    fit(2048, 1536);
    EXPECT_EQ(KelVisibleRect::getRealDesignSize(), kDesign);
}

struct Flags {
    const char* what;
    bool top, bottom, left, right;
    float x, y;  // expected on a 1920 x 1080 screen, for the design point (512, 384)
};

// Without flags the point moves by the design offset: (512 + 170.67, 384 + 128). A flag takes the
// offset off or adds it once more. The distance kept is the one to the edge of the real design
// area: with top, 1024 - 640 = 384, the same as 768 - 384 in the design.
TEST_F(VisibleRect, FlagsKeepTheDistanceFromTheirEdge) {
    const Flags cases[] = {
        {"none", false, false, false, false, 682.6667f, 512},
        {"left", false, false, true, false, 512, 512},
        {"top", true, false, false, false, 682.6667f, 640},
        {"bottom", false, true, false, false, 682.6667f, 384},
        {"top wins over bottom", true, true, false, false, 682.6667f, 640},
        {"right", false, false, false, true, 853.3334f, 512},
        {"left and right cancel", false, false, true, true, 682.6667f, 512},
        {"top left", true, false, true, false, 512, 640},
        {"bottom right", false, true, false, true, 853.3334f, 384},
    };
    fit(1920, 1080);
    auto* node = lark::Node::create();
    for (const Flags& c : cases) {
        SCOPED_TRACE(c.what);
        KelVisibleRect::setPosition(node, 512, 384, c.top, c.bottom, c.left, c.right);
        EXPECT_VEC2(node->position(), c.x, c.y);
        // getPosition has no flag for the right edge, so it can be compared with setPosition only
        // where that flag is off.
        if (!c.right) {
            EXPECT_VEC2(KelVisibleRect::getPosition(512, 384, c.top, c.bottom, c.left), c.x, c.y);
        }
    }
}

TEST_F(VisibleRect, FourByThreeScreensLeaveEveryPositionUnchanged) {
    auto* node = lark::Node::create();
    for (lark::Size frame : {lark::Size(1024, 768), lark::Size(2048, 1536)}) {
        fit(frame.width, frame.height);
        // The four bits run through all 16 combinations of flags. At 4:3 the offsets are zero, so
        // no flag may move the point, not even by a rounding error.
        for (int mask = 0; mask < 16; ++mask) {
            bool top = mask & 1, bottom = mask & 2, left = mask & 4, right = mask & 8;
            KelVisibleRect::setPosition(node, 300, 200, top, bottom, left, right);
            EXPECT_EQ(node->position(), lark::Vec2(300, 200)) << "flags " << mask;
            EXPECT_EQ(KelVisibleRect::getPosition(300, 200, top, bottom, left),
                      lark::Vec2(300, 200));
        }
    }
}

TEST_F(VisibleRect, SceneCornersAndCentreFollowTheVisibleArea) {
    fit(1920, 1080);
    EXPECT_VEC2(KelVisibleRect::getCenterOfScene(), 682.6667f, 512);
    EXPECT_VEC2(KelVisibleRect::getPointOfSceneLeftUp(), 0, 896);
    EXPECT_VEC2(KelVisibleRect::getPointOfSceneRightUp(), 1365.3334f, 896);
    EXPECT_VEC2(KelVisibleRect::getPointOfSceneRightBottom(), 1365.3334f, 128);
    // The movable rectangle is the whole visible area, 128 to 128 + 768 = 896. The 20 points that
    // a dragged sprite keeps free at the top are not taken off here.
    lark::Rect movable = KelVisibleRect::getMovableRect();
    EXPECT_VEC2(movable.origin, 0, 128);
    EXPECT_NEAR(movable.size.width, 1365.3334f, kTol);
    EXPECT_NEAR(movable.size.height, 768, kTol);

    // Here the sides are cut and not the top and bottom, so the origin is moved along x and the
    // corners must include it.
    fit(1280, 1024);
    EXPECT_VEC2(KelVisibleRect::getCenterOfScene(), 34.1333f + 512, 409.6f);
    EXPECT_VEC2(KelVisibleRect::getPointOfSceneRightUp(), 34.1333f + 1024, 819.2f);
}

struct Containment {
    const char* what;
    lark::Rect inner;
    bool inside;
};

TEST_F(VisibleRect, ContainmentCountsOnlyStrictlyInside) {
    // The outer rectangle reaches from (10, 20) to (110, 70). Each touching case shares just one
    // edge with it, for example 90 + 20 = 110 on the right, so a comparison that lets equality
    // through on one side fails by name.
    const lark::Rect outer(10, 20, 100, 50);
    const Containment cases[] = {
        {"strictly inside", lark::Rect(11, 21, 98, 48), true},
        {"equal", outer, false},
        {"touching the left edge", lark::Rect(10, 30, 20, 10), false},
        {"touching the bottom edge", lark::Rect(20, 20, 20, 10), false},
        {"touching the right edge", lark::Rect(90, 30, 20, 10), false},
        {"touching the top edge", lark::Rect(20, 60, 20, 10), false},
        {"sticking out", lark::Rect(50, 30, 100, 10), false},
        {"outside", lark::Rect(200, 200, 5, 5), false},
    };
    for (const Containment& c : cases) {
        EXPECT_EQ(KelVisibleRect::JudgeContain(outer, c.inner), c.inside) << c.what;
    }
}

TEST_F(VisibleRect, ConformMovesByTheAnchorDifferenceOfTheContent) {
    auto* node = lark::Node::create();
    node->setContentSize(lark::Size(100, 50));
    node->setPosition(lark::Vec2(7, 7));
    // The point moves by the first anchor minus the second, times the content size: x = 10 + (1 -
    // 0) * 100 = 110 and y = 20 + (0.5 - 1) * 50 = -5. The node lends only its size; its own
    // position stays.
    lark::Vec2 p = KelVisibleRect::conformByAnchorPoint(node, lark::Vec2(10, 20),
                                                        lark::Vec2(1, 0.5f), lark::Vec2(0, 1));
    EXPECT_EQ(p, lark::Vec2(110, -5));
    EXPECT_EQ(node->position(), lark::Vec2(7, 7));
}

TEST_F(VisibleRect, RetainOffsetsAreScreenPixelsInRealDesignUnitsAndAreAnnounced) {
    fit(1280, 1024);  // real design 1092.2667 x 819.2, top-left offset (0, 25.6)
    int posts = 0;
    int observer = 0;
    auto* centre = lark::NotificationCenter::instance();
    centre->addObserver(&observer, "NotifyRetainOffset", [&](lark::Ref*) { ++posts; });
    KelVisibleRect::initRetainOffset(30, 100, 0, 10);
    // Removed before the later calls, so that the count covers the first one alone, and before the
    // locals captured by the callback go out of scope.
    centre->removeAllObservers(&observer);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(KelVisibleRect::getRetainOffsetTop(), 80);  // 100 x 819.2 / 1024

    auto* node = lark::Node::create();
    // The base is 200 + 25.6 = 225.6. The top flag adds the offset less the 80 kept free, and the
    // bottom flag takes off the offset less 8. With both set the two shifts add up, unlike in
    // setPosition, where top wins.
    struct { bool top, bottom; float y; } cases[] = {
        {false, false, 225.6f},
        {true, false, 225.6f + 25.6f - 80},
        {false, true, 225.6f - (25.6f - 8)},  // 10 x 0.8 = 8
        {true, true, 225.6f + 25.6f - 80 - (25.6f - 8)},
    };
    for (const auto& c : cases) {
        KelVisibleRect::setPositionWithRetainOffset(node, 100, 200, c.top, c.bottom);
        EXPECT_VEC2(node->position(), 134.1334f, c.y);
    }
    KelVisibleRect::initRetainOffset(45, 45, 45, 45);
    EXPECT_EQ(KelVisibleRect::getRetainOffsetTop(), 36);  // 36.0 exactly: 45 x 0.8
    // -3 x 0.8 = -2.4 tells truncation from rounding down, which would give -3.
    KelVisibleRect::initRetainOffset(-3, -3, 0, 0);
    EXPECT_EQ(KelVisibleRect::getRetainOffsetTop(), -2);  // truncated toward zero
}

}  // namespace
