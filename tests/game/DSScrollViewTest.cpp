/*
 * Plays finger events against a horizontal DSScrollView and checks its offset, its zoom and the
 * reports its delegate hears. The fixture sets up a director with a fixed time step and one strip
 * on a scene; its helpers send an event through the touch dispatcher and then run a frame, so
 * frame counts stand for exact times. Tests that need a yes or no to a touch call the view
 * directly with touches they own. The last test stands apart from the fixture: it draws into an
 * offscreen context and uses small probe nodes to record which clip is in force inside the view
 * and after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "device/OffscreenContext.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "utils/DSScrollView.h"

namespace {

constexpr float kTol = 1e-3f;

// Counts the reports so that tests can compare them. Assigning a new Listener to the fixture's
// member zeroes the counts but keeps its address, so the delegate pointer the strip was given
// stays valid.
struct Listener : DSScrollViewDelegate {
    void scrollViewDidScroll(DSScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(DSScrollView*) override { ++zooms; }
    void scrollViewDidScrollEnd(DSScrollView*) override { ++ends; }
    int scrolls = 0, zooms = 0, ends = 0;
};

// A 400 x 300 horizontal strip over 1200 x 300 of content, at (100, 100) on a 1024 x 768
// screen, played with fixed 1/60 s frames and one finger through the touch dispatcher.
class DSScrollViewStage : public ::testing::Test {
protected:
    void SetUp() override {
        auto* d = lark::Director::instance();
        d->reset();
        view_.setFrameSize(1024, 768);
        // Frame and design size are equal, so one point is one pixel. The drag thresholds, which
        // depend on the dpi, can then be written in points without any scaling.
        view_.setDesignResolutionSize(1024, 768, lark::ResolutionPolicy::NoBorder);
        d->setView(&view_);
        d->setRenderer(nullptr);
        // With a fixed step a glide or animation takes the same number of frames on any machine:
        // 60 frames are one second.
        d->setFixedDelta(1.0 / 60);
        lark::TouchDispatcher::instance()->removeAllListeners();
        stage_ = lark::Scene::create();
        d->runWithScene(stage_);
        frames(1);
        strip_ = DSScrollView::create({400, 300}, nullptr);
        strip_->setPosition(100, 100);
        // Content of 1200 in a view of 400 gives an offset range from -800 to 0 along x. Along y
        // both are 300, so there is nothing to scroll.
        strip_->setContentSize({1200, 300});
        strip_->setDirection(DSScrollViewDirectionHorizontal);
        strip_->setDelegate(&heard_);
        stage_->addChild(strip_);
        frames(1);
    }

    void TearDown() override {
        auto* d = lark::Director::instance();
        d->reset();
        // The view is a member of the fixture and dies with it, so the director must let go of it
        // here.
        d->setView(nullptr);
        lark::TouchDispatcher::instance()->cancelAllTouches();
        lark::TouchDispatcher::instance()->removeAllListeners();
        lark::AutoreleasePool::current().drain();
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) lark::Director::instance()->mainLoop();
    }
    // Each finger event is delivered, then one frame runs, as the runner's script does.
    static void down(float x, float y = 250, int id = 0) {
        lark::TouchDispatcher::instance()->touchesBegan(id, {x, y});
        frames(1);
    }
    static void move(float x, float y = 250, int id = 0) {
        lark::TouchDispatcher::instance()->touchesMoved(id, {x, y});
        frames(1);
    }
    static void up(float x, float y = 250, int id = 0) {
        lark::TouchDispatcher::instance()->touchesEnded(id, {x, y});
        frames(1);
    }
    // Runs frames until the listener hears of the end of a glide (at most 10 s).
    int framesUntilEnd() {
        // The count starts at 1 for the first frame run here. The listener must not have heard an
        // end before the call, or the answer would be 1 whatever the glide did. After 600 frames
        // without an end the answer is -1, which matches no expected count, so a glide that never
        // stops fails instead of hanging.
        for (int n = 1; n <= 600; ++n) {
            frames(1);
            if (heard_.ends > 0) return n;
        }
        return -1;
    }
    // The offset is the content's position relative to the view: 0 shows its left end, and -400
    // shows the content from x 400 on.
    float offsetX() const { return strip_->getContentOffset().x; }

    lark::View view_;
    lark::Scene* stage_ = nullptr;
    DSScrollView* strip_ = nullptr;
    Listener heard_;
};

struct ThresholdCase {
    int dpi;
    float distance;   // points along the strip, on a 1:1 screen
    bool drags;
};

TEST_F(DSScrollViewStage, AFingerDragsOnceItHasPassedSevenHundredSixtiethsOfAnInch) {
    // The threshold is 7/160 inch, which makes 7 points at 160 dpi and 14 at 320. The rows sit 0.1
    // to either side of it and try both directions. A distance of 0 sends no move event at all.
    const ThresholdCase cases[] = {
        {160, 6.9f, false}, {160, 7.1f, true}, {160, -7.1f, true}, {160, -6.9f, false},
        {320, 13.9f, false}, {320, 14.1f, true}, {160, 0, false},
    };
    for (const ThresholdCase& c : cases) {
        view_.setDpi(c.dpi);
        down(300);
        if (c.distance != 0) move(300 + c.distance);
        EXPECT_EQ(strip_->isTouchMoved(), c.drags) << c.distance << " points at " << c.dpi << " dpi";
        up(300 + c.distance);
        // Two seconds of frames let a glide started by the release run out before the next row
        // touches the strip.
        frames(120);
    }
}

struct DpiCase {
    int dpi;
    float threshold;   // points on a 1:1 screen
};

TEST_F(DSScrollViewStage, TheContentFollowsOnlyAfterTheThresholdAndDoesNotJumpWhenItIsCrossed) {
    const DpiCase cases[] = {{160, 7}, {320, 14}};
    for (const DpiCase& c : cases) {
        view_.setDpi(c.dpi);
        strip_->setContentOffset({-400, 0});
        down(300);
        move(300 + c.threshold - 0.2f);
        EXPECT_FLOAT_EQ(offsetX(), -400) << c.dpi << " dpi";
        EXPECT_FALSE(strip_->isTouchMoved()) << c.dpi << " dpi";
        move(300 + c.threshold + 1);    // crosses: accepted, but the content stays
        EXPECT_FLOAT_EQ(offsetX(), -400) << c.dpi << " dpi";
        EXPECT_TRUE(strip_->isTouchMoved()) << c.dpi << " dpi";
        // The content follows from the point where the threshold was crossed, not from where the
        // finger landed. At 160 dpi the finger goes 300, 308, 318: the offset changes by 10 to
        // -390, where counting from 300 would give -382.
        move(300 + c.threshold + 11);
        EXPECT_FLOAT_EQ(offsetX(), -390) << c.dpi << " dpi";
        move(300 + c.threshold + 11, 200);   // across the axis: nothing
        EXPECT_FLOAT_EQ(offsetX(), -390) << c.dpi << " dpi";
        EXPECT_FLOAT_EQ(strip_->getContentOffset().y, 0) << c.dpi << " dpi";
        up(300 + c.threshold + 11, 200);
        frames(120);
    }
}

struct ReleaseCase {
    std::vector<float> moves;   // x of each move event after a touch at 300
    bool reportsEnd;
};

TEST_F(DSScrollViewStage, OnlyAReleaseAfterAnAcceptedMovementGlidesAndReportsAnEnd) {
    const ReleaseCase cases[] = {
        {{}, false},
        {{303}, false},
        {{306.9f}, false},
        {{308}, true},         // the crossing event is accepted, though it moves nothing
        {{308, 318}, true},
    };
    for (const ReleaseCase& c : cases) {
        strip_->setContentOffset({-400, 0});
        heard_ = Listener();
        down(300);
        for (float x : c.moves) move(x);
        // The finger lifts where it last was, so the release itself adds no movement. Without any
        // moves that is the starting point, 300.
        up(c.moves.empty() ? 300 : c.moves.back());
        // The longest glide here starts from a last movement of 10 and falls to 1 after about 45
        // frames, so 120 frames are enough to hear the end and also to catch a second one.
        frames(120);
        EXPECT_EQ(heard_.ends, c.reportsEnd ? 1 : 0) << c.moves.size() << " moves";
    }
}

TEST_F(DSScrollViewStage, AFlingGlidesByALastMovementThatDecaysByFivePercentEachFrame) {
    // The start at -700 leaves room for the whole glide. The drag brings the content to -660 and
    // the shrinking steps add up to about 380, so it comes to rest near -280, well before the
    // bound at 0 could cut it short.
    strip_->setContentOffset({-700, 0});
    down(300);
    move(308);
    move(328);
    move(348);
    ASSERT_FLOAT_EQ(offsetX(), -660);
    heard_ = Listener();
    // The release is sent without the helper, because that would run a frame and the first step of
    // 20 would be over before the loop measures it.
    lark::TouchDispatcher::instance()->touchesEnded(0, {348, 250});
    std::vector<float> steps;
    float last = offsetX();
    for (int i = 0; i < 4; ++i) {
        frames(1);
        steps.push_back(offsetX() - last);
        last = offsetX();
    }
    EXPECT_NEAR(steps[0], 20, kTol);
    EXPECT_NEAR(steps[1], 19, kTol);
    EXPECT_NEAR(steps[2], 18.05f, kTol);
    EXPECT_NEAR(steps[3], 17.1475f, kTol);
    EXPECT_GE(heard_.scrolls, 4);
    // 20 × 0.95^n ≤ 1 first after 59 steps of the glide.
    EXPECT_EQ(framesUntilEnd(), 59 - 4);
    float rest = offsetX();
    frames(30);
    EXPECT_EQ(heard_.ends, 1);
    EXPECT_FLOAT_EQ(offsetX(), rest);
}

struct BoundsCase {
    bool bounceable;
    float afterDrag;   // offset when the finger lifts
    float atEnd;       // where the glide leaves it
};

TEST_F(DSScrollViewStage, AGlideStopsAtItsBoundsAndLeavesTheContentWhereItStopped) {
    // A fling to the right from offset 0: the content may go 20 % of the view (80) beyond
    // the range when bounceable; otherwise every offset is clamped to the range.
    const BoundsCase cases[] = {
        {true, 120, 180},
        {false, 0, 0},
    };
    for (const BoundsCase& c : cases) {
        strip_->setBounceable(c.bounceable);
        strip_->setContentOffset({0, 0});
        heard_ = Listener();
        down(300);
        move(308);
        move(368);
        // The event at 308 just crosses the threshold; the two moves of 60 after it bring a
        // bounceable strip to 120. A drag may thus go past the 80 points of bounce. Without bounce
        // both moves are clamped back to 0.
        move(428);
        EXPECT_FLOAT_EQ(offsetX(), c.afterDrag) << "bounceable " << c.bounceable;
        lark::TouchDispatcher::instance()->touchesEnded(0, {428, 250});
        frames(1);
        // A single frame must be enough for the end. The bounceable strip takes one more step of
        // 60 to 180, is past its bound of 80 and stops right there; nothing pulls it back. The
        // other one is already held at 0.
        EXPECT_EQ(heard_.ends, 1) << "bounceable " << c.bounceable;
        EXPECT_FLOAT_EQ(offsetX(), c.atEnd) << "bounceable " << c.bounceable;
    }
}

TEST_F(DSScrollViewStage, TheBounceInsetsReachOneFifthOfTheViewBeyondTheOffsetRange) {
    EXPECT_NEAR(strip_->getMaxInset().x, 80, kTol);
    EXPECT_NEAR(strip_->getMaxInset().y, 60, kTol);
    // The lowest offset is view minus content, 400 - 1200 = -800, and a fifth of the view width,
    // 80, lies beyond it. Along y the range is empty, so the insets are just plus and minus 60.
    EXPECT_NEAR(strip_->getMinInset().x, 400 - 1200 - 80, kTol);
    EXPECT_NEAR(strip_->getMinInset().y, -60, kTol);
}

TEST_F(DSScrollViewStage, ANewTouchStopsAGlideWithoutAnEnd) {
    strip_->setContentOffset({-700, 0});
    down(300);
    move(308);
    move(338);
    up(338);
    // This touch lands while the strip is gliding by steps of nearly 30. It freezes the offset at
    // once, and no end is reported as long as the finger stays down.
    down(500);
    float held = offsetX();
    frames(60);
    EXPECT_FLOAT_EQ(offsetX(), held);
    EXPECT_EQ(heard_.ends, 0);
}

TEST_F(DSScrollViewStage, TheFingerThatStoppedAGlideReportsItsEndWhenItLifts) {
    strip_->setContentOffset({-700, 0});
    down(300);
    move(308);
    move(338);
    up(338);
    down(500);
    frames(5);
    EXPECT_EQ(heard_.ends, 0);
    // The second finger never moved, yet its lift must report the end that the stopped glide still
    // owed. A delegate that snaps on that report would otherwise leave the content between two
    // places.
    up(500);
    EXPECT_EQ(heard_.ends, 1) << "the content is not left where the glide was cut off";
    frames(60);
    EXPECT_EQ(heard_.ends, 1);

    // A plain tap at rest still reports nothing.
    down(500);
    up(500);
    // The owed end has been paid, so the count stays at 1: the view must not remember the stopped
    // glide any longer.
    EXPECT_EQ(heard_.ends, 1);
}

TEST_F(DSScrollViewStage, ACancelledDragEndsLikeARelease) {
    strip_->setContentOffset({-700, 0});
    down(300);
    move(308);
    move(338);
    lark::TouchDispatcher::instance()->touchesCancelled(0, {338, 250});
    frames(1);
    EXPECT_EQ(heard_.ends, 1);
    frames(60);
    EXPECT_EQ(heard_.ends, 1) << "a cancelled finger does not glide";
}

TEST_F(DSScrollViewStage, ATouchOutsideTheViewIsNotTaken) {
    // The view's left edge is at x 100, so 90 is just outside. The touches come from new and never
    // pass through the dispatcher, so the test holds their references and has to release them
    // itself.
    auto* touch = new lark::Touch(0, {90, 250});
    EXPECT_FALSE(strip_->onTouchBegan(touch));
    strip_->setVisible(false);
    auto* inside = new lark::Touch(1, {300, 250});
    EXPECT_FALSE(strip_->onTouchBegan(inside));
    touch->release();
    inside->release();
}

TEST_F(DSScrollViewStage, ASecondFingerSwitchesToPinchingAndAThirdIsRefused) {
    lark::Touch* fingers[3] = {new lark::Touch(0, {200, 250}), new lark::Touch(1, {300, 250}),
                               new lark::Touch(2, {350, 250})};
    EXPECT_TRUE(strip_->onTouchBegan(fingers[0]));
    EXPECT_TRUE(strip_->isDragging());
    EXPECT_TRUE(strip_->onTouchBegan(fingers[1]));
    EXPECT_FALSE(strip_->isDragging());
    EXPECT_FALSE(strip_->onTouchBegan(fingers[2]));
    // The touches are cancelled before they are released, so the strip does not go on tracking
    // fingers whose objects may be gone. The third one was refused, so a cancel for a touch the
    // strip never took must be harmless too.
    for (lark::Touch* t : fingers) strip_->onTouchCancelled(t);
    for (lark::Touch* t : fingers) t->release();
}

TEST_F(DSScrollViewStage, ASecondFingerIsRefusedOnceTheFirstHasDragged) {
    down(300);
    move(310);
    auto* second = new lark::Touch(1, {200, 250});
    // Once the first finger has been accepted as a drag, the gesture can no longer turn into a
    // pinch. Compare the test above, where the first finger had not moved and the second was
    // taken.
    EXPECT_FALSE(strip_->onTouchBegan(second));
    second->release();
}

struct PinchCase {
    float minScale, maxScale;
    float zoom;   // after the fingers spread from 100 to 200 points apart
};

TEST_F(DSScrollViewStage, APinchZoomsWithinItsLimitsAndReportsEveryRequest) {
    const PinchCase cases[] = {{1, 1, 1}, {0.5f, 3, 2}, {0.5f, 1.5f, 1.5f}};
    for (const PinchCase& c : cases) {
        strip_->setZoomScale(1);
        strip_->setMinScale(c.minScale);
        strip_->setMaxScale(c.maxScale);
        // The counts are zeroed after the zoom and its limits are set, so reports caused by those
        // setters are not taken for the pinch.
        heard_ = Listener();
        down(200, 250, 0);
        down(300, 250, 1);
        // The distance between the fingers grows from 100 to 200, which asks for a zoom of 2. The
        // limits turn that into 1, 2 or 1.5, and one zoom and one scroll are reported even in the
        // first row, where the scale cannot change.
        move(400, 250, 1);
        EXPECT_NEAR(strip_->getZoomScale(), c.zoom, kTol) << c.maxScale;
        EXPECT_EQ(heard_.zooms, 1) << c.maxScale;
        EXPECT_EQ(heard_.scrolls, 1) << c.maxScale;
        up(400, 250, 1);
        up(200, 250, 0);
    }
}

struct PinchEndCase {
    const char* what;
    float maxScale;
    bool pinchingFingerLiftsFirst;
    bool spreads;   // false: both fingers rest and lift, nothing asked of the view
    int endsAtFirstLift;
    int endsAtSecondLift;
};

// A delegate that snaps on the end hears of a pinch's rest too: otherwise it never learns that
// the content it saw move has stopped (a gallery would keep its buttons hidden).
TEST_F(DSScrollViewStage, APinchThatMovedTheContentReportsItsEndOnceWhenItsFingersLift) {
    const PinchEndCase cases[] = {
        {"fixed zoom, the pinching finger lifts first", 1, true, true, 1, 0},
        {"fixed zoom, the first finger lifts first", 1, false, true, 1, 0},
        {"zooming, the pinching finger lifts first", 3, true, true, 1, 0},
        {"zooming, the first finger lifts first", 3, false, true, 1, 0},
        {"two fingers that only rest", 1, true, false, 0, 0},
    };
    for (const PinchEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        strip_->setZoomScale(1);
        strip_->setMaxScale(c.maxScale);
        heard_ = Listener();
        down(200, 250, 0);
        down(300, 250, 1);
        // The row that skips the moves has two fingers that land and lift without asking for
        // anything. It must stay silent, as a plain tap does.
        if (c.spreads) {
            move(350, 250, 1);
            move(400, 250, 1);
        }
        EXPECT_EQ(heard_.ends, 0) << "the fingers are still down";
        if (c.pinchingFingerLiftsFirst) {
            up(400, 250, 1);
            EXPECT_EQ(heard_.ends, c.endsAtFirstLift);
            up(200, 250, 0);
        } else {
            up(200, 250, 0);
            EXPECT_EQ(heard_.ends, c.endsAtFirstLift);
            up(400, 250, 1);
        }
        frames(60);
        // The extra second would reveal a late end, such as one from a glide started by the finger
        // that stayed behind.
        EXPECT_EQ(heard_.ends, c.endsAtFirstLift + c.endsAtSecondLift);
    }
}

TEST_F(DSScrollViewStage, AFingerThatDragsDuringAnAnimatedScrollTakesTheContentFromWhereItIs) {
    strip_->setContentOffsetInDuration({-300, 0}, 0.5f);
    frames(6);
    EXPECT_GE(heard_.scrolls, 5);
    down(300);
    frames(3);   // a finger that only rests leaves the animation running
    float held = offsetX();
    // The animation covers 300 points in 30 frames, so at an even pace it is near -60 after the
    // first six. Being past that shows that it ran on while the finger was resting.
    EXPECT_LT(held, -60);
    move(308);   // past the slop: the animation stops, the content stays
    EXPECT_FLOAT_EQ(offsetX(), held);
    move(318);
    EXPECT_FLOAT_EQ(offsetX(), held + 10);
    // Gliding is switched off so that the release adds no motion of its own. A change of offset
    // afterwards could then come only from the animation.
    strip_->setGlides(false);
    up(318);
    frames(30);
    EXPECT_FLOAT_EQ(offsetX(), held + 10) << "the animation does not come back";
}

TEST_F(DSScrollViewStage, WithoutGlidesADraggedFingerReportsItsEndAsItLifts) {
    strip_->setGlides(false);
    strip_->setContentOffset({-400, 0});
    down(300);
    move(308);
    move(338);
    EXPECT_EQ(heard_.ends, 0);
    up(338);
    // There is no glide whose finish could carry the report, so it comes with the lift itself.
    EXPECT_EQ(heard_.ends, 1);
    float rest = offsetX();
    frames(30);
    EXPECT_FLOAT_EQ(offsetX(), rest) << "nothing glides";
    down(500);
    up(500);
    EXPECT_EQ(heard_.ends, 1) << "a tap is no gesture";
}

TEST_F(DSScrollViewStage, AnAnimatedScrollReportsEveryFrameAndOnceMoreAtItsEnd) {
    strip_->setContentOffsetInDuration({-300, 0}, 0.2f);
    frames(30);
    EXPECT_FLOAT_EQ(offsetX(), -300);
    int settled = heard_.scrolls;
    // 0.2 seconds are 12 frames, each with its own report. Thirty frames are long past the end, so
    // the count must not grow any more.
    EXPECT_GE(settled, 12);
    frames(10);
    EXPECT_EQ(heard_.scrolls, settled);
}

TEST_F(DSScrollViewStage, AViewThatIsNotBounceableClampsEveryOffset) {
    strip_->setBounceable(false);
    // With a range of -800 to 0 along x, the asked 50 becomes 0 and -900 becomes -800. The 40
    // along y becomes 0 because the content is exactly as high as the view.
    const float asked[][2] = {{50, 0}, {-900, 0}, {-300, 0}, {-300, 40}};
    const float got[][2] = {{0, 0}, {-800, 0}, {-300, 0}, {-300, 0}};
    for (int i = 0; i < 4; ++i) {
        strip_->setContentOffset({asked[i][0], asked[i][1]});
        EXPECT_FLOAT_EQ(strip_->getContentOffset().x, got[i][0]);
        EXPECT_FLOAT_EQ(strip_->getContentOffset().y, got[i][1]);
    }
}

TEST_F(DSScrollViewStage, ChildrenGoIntoTheContainerPlacedByTheirCorner) {
    auto* page = lark::Node::create();
    // A centred anchor is set first, so the check for (0, 0) shows that adding the child changed
    // it and was not met by chance.
    page->setAnchorPoint({0.5f, 0.5f});
    strip_->addChild(page, 3, 77);
    EXPECT_EQ(page->parent(), strip_->getContainer());
    EXPECT_EQ(page->zOrder(), 3);
    EXPECT_EQ(page->tag(), 77);
    EXPECT_EQ(page->anchorPoint(), lark::Vec2(0, 0));
}

TEST_F(DSScrollViewStage, TurningTouchesOffForgetsTheFinger) {
    down(300);
    move(310);
    strip_->setTouchEnabled(false);
    EXPECT_FALSE(strip_->isDragging());
    EXPECT_FALSE(strip_->isTouchMoved());
    strip_->setTouchEnabled(true);
    auto* fresh = new lark::Touch(5, {300, 250});
    // A new finger is taken only if the old one is really forgotten: while a dragged finger is
    // still tracked, a second one is refused.
    EXPECT_TRUE(strip_->onTouchBegan(fresh));
    strip_->onTouchCancelled(fresh);
    fresh->release();
}

struct ViewRectCase {
    float parentScaleX, parentScaleY;
    lark::Rect expected;
};

// A negative scale mirrors the view, yet the rectangle keeps a positive size and its origin moves
// to the lower corner. With x scale -1 the strip's origin lands at 10 - 100 = -90 and reaches 200
// to the left, so the rectangle starts at -290. With y scale -0.5 it is 20 - 25 = -5, less a
// height of 50, which gives -55.
TEST_F(DSScrollViewStage, TheViewRectangleFollowsTheScalesOfItsAncestors) {
    // The strip at (100, 50), 200 x 100, inside a holder at (10, 20).
    const ViewRectCase cases[] = {
        {1, 1, {110, 70, 200, 100}},
        {2, 2, {210, 120, 400, 200}},
        {-1, 1, {-290, 70, 200, 100}},
        {1, -0.5f, {110, -55, 200, 50}},
    };
    for (const ViewRectCase& c : cases) {
        auto* holder = lark::Node::create();
        holder->setPosition(10, 20);
        holder->setScale(c.parentScaleX, c.parentScaleY);
        auto* view = DSScrollView::create({200, 100}, nullptr);
        view->setPosition(100, 50);
        holder->addChild(view);
        lark::Rect r = view->getViewRect();
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, kTol) << c.parentScaleX;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, kTol) << c.parentScaleY;
        EXPECT_NEAR(r.size.width, c.expected.size.width, kTol) << c.parentScaleX;
        EXPECT_NEAR(r.size.height, c.expected.size.height, kTol) << c.parentScaleY;
    }
}

struct ClipCase {
    const char* what;
    bool hasParent;
    // Ignored when hasParent is false.
    lark::Rect parent;
    lark::Rect expected;
};

// The view rectangle of every case.
const lark::Rect kView(100, 100, 400, 300);

// The renderer's scissor stack nests the clips.
const ClipCase kClipCases[] = {
    {"no clip in force", false, {}, {100, 100, 400, 300}},
    {"a parent clip around the view", true, {0, 0, 1024, 768}, {100, 100, 400, 300}},
    {"a parent clip over one corner", true, {300, 250, 400, 400}, {300, 250, 200, 150}},
    {"a parent clip inside the view", true, {200, 200, 50, 50}, {200, 200, 50, 50}},
    {"a parent clip that misses the view: nothing shows", true, {600, 500, 100, 100}, {}},
};

// Records the clip in force when it is drawn.
class ClipProbe : public lark::Node {
public:
    static ClipProbe* create() { return lark::createAutoreleased<ClipProbe>(); }
    void draw(lark::Renderer& renderer, const lark::AffineTransform&) override {
        clipped = renderer.isScissorEnabled();
        clip = renderer.scissorRect();
    }
    bool clipped = false;
    lark::Rect clip;
};

// Clips its subtree the way any clipping parent does: through the renderer's scissor stack.
class ClipHolder : public lark::Node {
public:
    static ClipHolder* create() { return lark::createAutoreleased<ClipHolder>(); }
    void visit(lark::Renderer& r, const lark::AffineTransform& t, bool dirty) override {
        if (hasClip) r.pushScissor(clipRect);
        // The children are drawn between push and pop, so the scroll view inside meets this clip
        // as the outer one and has to intersect its own with it.
        Node::visit(r, t, dirty);
        if (hasClip) r.popScissor();
    }
    bool hasClip = false;
    lark::Rect clipRect;
};

TEST(DSScrollViewClip, DrawingNestsTheViewsClipAndPutsTheParentsBack) {
    auto context = lark::OffscreenContext::create(64, 48);
    if (!context) GTEST_SKIP() << "no EGL display for an offscreen GL context";
    lark::AutoreleasePool::push();
    {
        // The inner block ends the renderer while the GL context still exists, and before the pool
        // frees the nodes made in the loop.
        lark::Renderer renderer;
        ASSERT_TRUE(renderer.init());
        renderer.setViewport(lark::Viewport::wholeFrame(1024, 768));
        for (const ClipCase& c : kClipCases) {
            auto* holder = ClipHolder::create();
            holder->hasClip = c.hasParent;
            holder->clipRect = c.parent;
            auto* view = DSScrollView::create(kView.size, nullptr);
            view->setPosition(kView.origin);
            auto* probe = ClipProbe::create();
            view->getContainer()->addChild(probe);
            holder->addChild(view);
            auto* after = ClipProbe::create();
            // The higher z order draws this probe after the scroll view. It therefore sees what
            // the view left behind, which must be the parent's clip, or no clip at all when there
            // was none.
            holder->addChild(after, 1);
            renderer.beginFrame();
            holder->visit(renderer, lark::AffineTransform::identity(), true);
            renderer.endFrame();
            // The clip must be on even where the two rectangles miss each other. Treating an empty
            // overlap as no clip would show the whole content instead of nothing.
            EXPECT_TRUE(probe->clipped) << c.what;
            // Areas are compared first because an empty clip may have any origin; the exact
            // rectangle is checked only when something shows. For the corner case the parent
            // starts at (300, 250) and the view ends at (500, 400), which leaves 200 x 150.
            EXPECT_EQ(probe->clip.size.width * probe->clip.size.height,
                      c.expected.size.width * c.expected.size.height) << c.what;
            if (c.expected.size.width > 0) {
                EXPECT_EQ(probe->clip, c.expected) << c.what;
            }
            EXPECT_EQ(after->clipped, c.hasParent) << c.what;
            if (c.hasParent) {
                EXPECT_EQ(after->clip, c.parent) << c.what;
            }
        }
    }
    lark::AutoreleasePool::pop();
}

}  // namespace
