// The scroll view: dragging along its direction, offsets and glides, and clipping to the view.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoreTestSupport.h"
#include "RenderTestSupport.h"
#include "input/TouchDispatcher.h"
#include "nodes/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "ui/ScrollView.h"

namespace lark::test {
namespace {

// Counts the callbacks and keeps the offset as it was inside the latest one, so a test can tell
// whether the view had already moved when it reported.
struct Reports : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override {
        ++scrolls;
        last = view->contentOffset();
    }
    void scrollViewDidZoom(ScrollView*) override { ++zooms; }
    int scrolls = 0;
    int zooms = 0;
    Vec2 last;
};

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
}

// A 300 x 200 view at (100, 100) onto 1000 x 600 of content.
class ScrollViewTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        view = ScrollView::create({300, 200});
        view->setPosition({100, 100});
        view->setContentSize({1000, 600});
        // The view gets a plain pointer to a fixture member, which outlives TearDown.
        view->setDelegate(&reports);
        stage_->addChild(view);
    }
    void TearDown() override {
        // The dispatcher is one shared instance. Some tests end with a finger still down, so
        // touches are cancelled while their listeners still exist, then the listeners go, and only
        // then the stage.
        TouchDispatcher::instance()->cancelAllTouches();
        TouchDispatcher::instance()->removeAllListeners();
        StageTest::TearDown();
    }
    // These helpers drive finger 0; tests that need a second finger call the dispatcher with id 1.
    static void down(Vec2 p) { TouchDispatcher::instance()->touchesBegan(0, p); }
    static void move(Vec2 p) { TouchDispatcher::instance()->touchesMoved(0, p); }
    static void up(Vec2 p) { TouchDispatcher::instance()->touchesEnded(0, p); }

    ScrollView* view = nullptr;
    Reports reports;
};

TEST_F(ScrollViewTest, ContainerSizeAndOffsetRange) {
    EXPECT_EQ(view->contentSize(), Size(1000, 600));
    EXPECT_EQ(view->viewSize(), Size(300, 200));
    EXPECT_EQ(view->boundingBox(), Rect(100, 100, 300, 200));
    // The lowest offset is view size minus content size: 300 - 1000 = -700 and 200 - 600 = -400.
    expectNear(view->minContainerOffset(), {-700, -400});
    // With a zero anchor that is not ignored, the container's position is its lower left corner,
    // which is what an offset means here.
    EXPECT_EQ(view->container()->anchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(view->container()->isIgnoreAnchorPointForPosition());
}

struct DragCase {
    ScrollView::Direction direction;
    Vec2 expected;
};

// The finger travels (30, -20) in two steps. From (-300, -200) that gives x -270 and y -220, and
// an axis the direction leaves out keeps its start value. The full 30 counts, including the part
// inside the tap slop.
TEST_F(ScrollViewTest, DragMovesTheContainerAlongTheViewsDirectionOnly) {
    const DragCase cases[] = {
        {ScrollView::Direction::Horizontal, {-270, -200}},
        {ScrollView::Direction::Vertical, {-300, -220}},
        {ScrollView::Direction::Both, {-270, -220}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        view->setDirection(c.direction);
        view->setContentOffset({-300, -200});
        down({200, 200});
        move({215, 190});
        move({230, 180});
        expectNear(view->contentOffset(), c.expected);
        expectNear(reports.last, c.expected);
        // Lifting the finger ends this touch, so the next case begins a new one with the same id.
        up({230, 180});
    }
}

TEST_F(ScrollViewTest, TouchBeganOutsideTheViewIsNotClaimed) {
    view->setContentOffset({-300, -200});
    // x 50 is left of the view's edge at 100, though y 150 is within its height. The later move of
    // 40 is well past the slop, so only the unclaimed start keeps the content still.
    down({50, 150});
    EXPECT_FALSE(view->isDragging());
    move({90, 150});
    up({90, 150});
    expectNear(view->contentOffset(), {-300, -200});
}

TEST_F(ScrollViewTest, FingerOutsideTheViewDoesNotDrag) {
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setContentOffset({-300, 0});
    down({200, 200});
    // The view spans x 100..400, so 500 and 490 are both outside it.
    move({500, 200});
    move({490, 200});
    expectNear(view->contentOffset(), {-300, 0});
    // The step is taken from the finger's previous point, even though that was outside: 390 - 490
    // = -100, so -300 becomes -400. Measuring from the last point inside would give 390 - 200 =
    // +190 instead.
    move({390, 200});   // back inside: the content follows from here
    expectNear(view->contentOffset(), {-400, 0});
}

TEST_F(ScrollViewTest, ViewThatIsNotBounceableClampsEveryOffset) {
    view->setBounceable(false);
    view->setContentOffset({50, -900});
    // Each axis is clamped by itself: x 50 comes down to 0 and y -900 comes up to -400.
    expectNear(view->contentOffset(), {0, -400});
    down({200, 200});
    // x 390 is still inside the right edge at 400, so it is the clamp that holds the content and
    // not the rule for fingers outside the view.
    move({100 + 290, 200});
    expectNear(view->contentOffset(), {0, -400});
}

TEST_F(ScrollViewTest, BounceableViewGlidesBackIntoRangeAfterTheDrag) {
    view->setDirection(ScrollView::Direction::Horizontal);
    down({200, 200});
    move({260, 200});
    expectNear(view->contentOffset(), {60, 0});   // no clamp while dragging
    up({260, 200});
    EXPECT_TRUE(view->isAnimatingScroll());
    frames(10);   // 0.15 s and a frame
    expectNear(view->contentOffset(), {0, 0});
    EXPECT_FALSE(view->isAnimatingScroll());
}

TEST_F(ScrollViewTest, AnimatedOffsetReportsEveryFrameAndEndsOnTarget) {
    // A strip that starts shifted right by its shortfall and slides to the left edge.
    view->setContentSize({200, 200});
    // Content 200 wide in a view 300 wide leaves a shortfall of 300 - 200 = 100.
    view->setContentOffset({100, 0});
    // Drops whatever setting the offset directly has reported, so the count below belongs to the
    // animation.
    reports.scrolls = 0;
    view->setContentOffsetInDuration({0, 0}, 0.5f);
    // A frame is 1/60 s, so 15 frames are 0.25 s, half of the 0.5 s. The glide is linear and
    // stands at about 50.
    frames(15);
    EXPECT_NEAR(view->contentOffset().x, 50, 1.0f);
    EXPECT_EQ(reports.scrolls, 15);
    // Together that makes 31 frames, one more than the 30 the duration needs, so rounding in the
    // summed time cannot leave the glide short.
    frames(16);
    expectNear(view->contentOffset(), {0, 0});
    expectNear(reports.last, {0, 0});
    int after = reports.scrolls;
    frames(3);
    EXPECT_EQ(reports.scrolls, after);   // nothing scheduled at rest
}

TEST_F(ScrollViewTest, DragStopsAnAnimatedScroll) {
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setContentOffset({-600, 0}, true);
    // Three frames leave the scroll part way, so there is a running animation for the drag to
    // stop.
    frames(3);
    down({200, 200});
    move({190, 200});
    Vec2 held = view->contentOffset();
    EXPECT_FALSE(view->isAnimatingScroll());
    // The finger is still down and still. An animation that had survived would carry the content
    // away from the held offset in this time.
    frames(20);
    expectNear(view->contentOffset(), held);
}

// In this mode a touch takes over the content only once it passes the slop, and the drag is
// measured from the point where it did so.
TEST_F(ScrollViewTest, ContentThatFollowsAfterTheSlopDoesNotJumpByIt) {
    view->setDirection(ScrollView::Direction::Horizontal);
    view->setFollowsAfterSlop(true);
    view->setContentOffset({-300, 0});
    view->setContentOffset({-600, 0}, true);
    frames(3);
    down({200, 200});
    move({205, 200});   // within the slop: nothing moves, the animation goes on
    EXPECT_TRUE(view->isAnimatingScroll());
    Vec2 held = view->contentOffset();
    move({210, 200});   // past it: the content is the finger's, but it does not jump
    EXPECT_FALSE(view->isAnimatingScroll());
    expectNear(view->contentOffset(), held);
    move({230, 200});
    // The step counts from 210, where the finger took over: 230 - 210 = 20. Counting from the
    // touch's start at 200 would give 30.
    expectNear(view->contentOffset(), held + Vec2(20, 0));
    up({230, 200});
}

// A view that places its content itself when the finger lifts.
class PagingView : public ScrollView {
public:
    static PagingView* create() { return createAutoreleased<PagingView>(); }
    int releases = 0, cancels = 0;

protected:
    // Does not call the base version, which leaves out the glide back into range. The conditional
    // picks the counter itself, so each call raises exactly one of the two.
    void released(bool cancelled) override { ++(cancelled ? cancels : releases); }
};

TEST_F(ScrollViewTest, ASubclassDecidesWhatALiftOrACancelDoes) {
    auto* paging = PagingView::create();
    paging->setViewSize({300, 200});
    paging->setContentSize({1000, 200});
    // The view spans y 400..600, clear of the fixture's view at y 100..300, so touches at y 500
    // concern this one alone.
    paging->setPosition({100, 400});
    stage_->addChild(paging);
    down({200, 500});
    move({260, 500});
    up({260, 500});
    EXPECT_EQ(paging->releases, 1);
    // Long enough for the 0.15 s glide of a plain view to have finished.
    frames(10);
    expectNear(paging->contentOffset(), {60, 0});   // no glide back into range
    down({200, 500});
    // A cancel goes through the same hook as a lift, with the flag set.
    TouchDispatcher::instance()->touchesCancelled(0, {200, 500});
    EXPECT_EQ(paging->cancels, 1);
    EXPECT_FALSE(paging->isDragging());
}

struct SlopCase {
    int dpi;
    float distance;
    bool moved;
};

// The slop is 7/160 inch, which is 7 pixels at 160 dpi and 14 at 320. The cases sit one pixel to
// either side of each limit.
TEST_F(ScrollViewTest, TouchCountsAsMovedPastSevenOneHundredSixtiethsOfAnInch) {
    const SlopCase cases[] = {{160, 6, false}, {160, 8, true}, {320, 13, false}, {320, 15, true}};
    for (const SlopCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        SCOPED_TRACE(c.distance);
        view_.setDpi(c.dpi);
        down({200, 200});
        // The factors 0.6 and 0.8 make the straight-line length equal to the distance. For 8 the
        // parts are 4.8 and 6.4, both under 7, so a check of each axis alone would miss the
        // movement.
        move({200 + c.distance * 0.6f, 200 + c.distance * 0.8f});
        EXPECT_EQ(view->isTouchMoved(), c.moved);
        up({200, 200});
    }
}

TEST_F(ScrollViewTest, ZoomKeepsTheViewCentreAndStaysWithinItsLimits) {
    view->setContentOffset({-300, -200});
    Vec2 centre(150, 100);
    // The content point under the centre is (150 + 300, 100 + 200) = (450, 300).
    Vec2 underCentre = centre - view->contentOffset();
    view->setZoomScale(0.5f);   // limits 1..1: nothing happens
    EXPECT_EQ(view->zoomScale(), 1.0f);
    EXPECT_EQ(reports.zooms, 0);

    view->setMinScale(0.5f);
    // The request for 0.25 is raised to the minimum of 0.5 and still counts as one zoom.
    view->setZoomScale(0.25f);
    EXPECT_EQ(view->zoomScale(), 0.5f);
    EXPECT_EQ(reports.zooms, 1);
    // At half scale the point lies at (225, 150) in the container, so the offset must become (-75,
    // -50) to keep it under the centre.
    expectNear(view->contentOffset() + underCentre * 0.5f, centre);
    // The range follows the scaled content, 500 x 300, giving (-200, -100).
    expectNear(view->minContainerOffset(), {300 - 500, 200 - 300});
}

TEST_F(ScrollViewTest, NodeVisibilityFollowsTheOffset) {
    auto* card = Node::create();
    card->setContentSize({50, 50});
    card->setPosition({500, 100});
    view->container()->addChild(card);
    EXPECT_FALSE(view->isNodeVisible(card));
    // The view now shows container x 400..700, where at offset 0 it showed 0..300 and the card at
    // 500 was out of sight.
    view->setContentOffset({-400, 0});
    EXPECT_TRUE(view->isNodeVisible(card));
}

// What the game's scrolling menu does with these pieces: the list swallows touches one
// step ahead of the menu inside it and hands a short tap to the menu 0.2 s after the lift.
struct TapList : ScrollView {
    static TapList* create() {
        auto* list = createAutoreleased<TapList>();
        list->setViewSize({600, 200});
        list->setDirection(Direction::Horizontal);
        list->setTouchPriority(-129);
        list->setSwallowsTouches(true);
        list->menu = Menu::create();
        // The menu takes no touches from the dispatcher; it sees only those the list hands to it.
        list->menu->setTouchEnabled(false);
        list->container()->addChild(list->menu);
        return list;
    }
    bool onTouchBegan(Touch* touch) override {
        // Noted before the base class decides on the touch, because onTouchEnded needs the start
        // point to tell a tap from a swipe.
        began = touch->location();
        return ScrollView::onTouchBegan(touch);
    }
    void onTouchEnded(Touch* touch) override {
        ScrollView::onTouchEnded(touch);
        // Only horizontal travel strictly under 10 counts as a tap. The menu's onTouchBegan both
        // presses the item and says whether one was hit; without a hit nothing is scheduled. The
        // delayed call passes null, as the touch is long over by then.
        if (std::fabs(touch->location().x - began.x) < 10 && menu->onTouchBegan(touch))
            scheduleOnce([this](float) { menu->onTouchEnded(nullptr); }, "tap", 0.2f);
    }
    Menu* menu = nullptr;
    Vec2 began;
};

TEST_F(ScrollViewTest, SubclassCanHandAShortTapToAMenuInItsContainer) {
    auto* list = TapList::create();
    list->setContentSize({1200, 200});
    stage_->addChild(list);
    std::vector<int> pressed;
    for (int i = 0; i < 4; ++i) {
        Node* picture = Node::create();
        picture->setContentSize({200, 150});
        auto* card = MenuItemSprite::create(picture, nullptr);
        card->setTag(40 + i);
        // The cards are centred at x 150, 450, 750 and 1050 and are 200 wide, so the first spans
        // 50..250 and the second 350..550.
        card->setPosition({150.0f + 300 * i, 100});
        card->setCallback([&pressed](Ref* s) { pressed.push_back(static_cast<Node*>(s)->tag()); });
        list->menu->addChild(card);
    }

    down({150, 100});
    // A travel of 9.9 is just under the limit of 10, so this still counts as a tap.
    move({159.9f, 100});
    up({159.9f, 100});
    // 11 frames are about 0.18 s, before the delay ends; the two that follow bring it to about
    // 0.22 s.
    frames(11);
    EXPECT_TRUE(pressed.empty());   // shown pressed for 0.2 s first
    frames(2);
    EXPECT_EQ(pressed, (std::vector<int>{40}));

    down({450, 100});   // a swipe only scrolls
    move({400, 100});
    move({250, 100});
    up({250, 100});
    frames(20);
    EXPECT_EQ(pressed, (std::vector<int>{40}));
    expectNear(list->contentOffset(), {-200, 0});

    // With the offset at -200, screen x 160 is container x 360, inside the second card.
    down({160, 100});   // the second card has moved under this point
    up({160, 100});
    frames(13);
    EXPECT_EQ(pressed, (std::vector<int>{40, 41}));
}

// Two hands: one finger drags (or rests), and another finger in the view is a tap of its own.
struct SecondFingerCase {
    // Names the case in the trace of a failing check.
    const char* what;
    Vec2 firstMovesTo;    // the first finger, after the second came down
    Vec2 secondMovesTo;   // the second finger's own movement from (300, 200)
    bool secondMoved;     // past the tap slop, from its own start
    float offsetX;        // the container, dragged by the first finger only
};

TEST_F(ScrollViewTest, ASecondFingerIsClaimedAsATapOfItsOwnAndNeverDrags) {
    const SecondFingerCase cases[] = {
        {"a resting thumb and a tap beside it", {150, 200}, {300, 200}, false, 0},
        {"a drag and a tap beside it", {110, 200}, {301, 201}, false, -40},
        {"a drag and a second finger sliding", {110, 200}, {360, 200}, true, -40},
    };
    view->setDirection(ScrollView::Direction::Horizontal);
    for (const SecondFingerCase& c : cases) {
        SCOPED_TRACE(c.what);
        view->setContentOffset({0, 0});
        down({150, 200});
        TouchDispatcher::instance()->touchesBegan(1, {300, 200});
        Touch* second = TouchDispatcher::instance()->touchForId(1);
        ASSERT_NE(second, nullptr) << "claimed";
        EXPECT_TRUE(view->isClaimed(second));
        EXPECT_FALSE(view->isTracking(second));
        EXPECT_EQ(view->claimedCount(), 2);
        // The second finger moves first. If it dragged the content, the last case would show its
        // +60 in the offset.
        TouchDispatcher::instance()->touchesMoved(1, c.secondMovesTo);
        move(c.firstMovesTo);
        // Each touch is measured from its own start: (301, 201) is about 1.4 from (300, 200),
        // while (360, 200) is 60 away.
        EXPECT_EQ(view->isTouchMoved(second), c.secondMoved);
        expectNear(view->contentOffset(), {c.offsetX, 0});
        TouchDispatcher::instance()->touchesEnded(1, c.secondMovesTo);
        EXPECT_TRUE(view->isDragging()) << "the first finger still drags";
        up(c.firstMovesTo);
        EXPECT_EQ(view->claimedCount(), 0);
        // Lets anything still running come to rest before the next case sets its offset.
        frames(20);
    }
}

TEST_F(ScrollViewTest, SwitchingTouchesOffForgetsEveryFinger) {
    down({150, 200});
    TouchDispatcher::instance()->touchesBegan(1, {300, 200});
    // Both fingers are still down here; the view must drop its claims at once, without waiting for
    // them to lift.
    view->setTouchEnabled(false);
    EXPECT_EQ(view->claimedCount(), 0);
    EXPECT_FALSE(view->isDragging());
}

// --- clipping -----------------------------------------------------------------------------

using rendertest::kTolerance;
using rendertest::near;
using rendertest::RenderTest;
using rendertest::Rgba;

Sprite* filler(Color4B colour) {
    auto* s = Sprite::createWithTexture(rendertest::solidTexture(128, 96, colour));
    // Anchored at the lower left, so it spreads 128 x 96 up and right from its position.
    s->setAnchorPoint({0, 0});
    return s;
}

class ScrollViewClipping : public RenderTest {};

struct PixelProbe {
    const char* what;
    int x, y;
    Rgba expected;
};

TEST_F(ScrollViewClipping, PixelsOutsideTheViewStayUntouched) {
    auto* root = Node::create();
    auto* view = ScrollView::create({40, 30});
    view->setPosition({20, 10});
    view->container()->addChild(filler({0, 255, 0, 255}));
    // The filler now covers world x 10..138 and y 0..96. It reaches past the view's 20..60 x
    // 10..40 on each side, so unclipped drawing would turn the outside probes green.
    view->setContentOffset({-10, -10});
    root->addChild(view);
    auto after = filler({0, 0, 255, 255});   // drawn after the view: not clipped
    after->setPosition({100, 80});
    root->addChild(after);

    const PixelProbe probes[] = {
        {"inside", 30, 20, {0, 255, 0, 255}},
        {"inside, near the top right", 58, 38, {0, 255, 0, 255}},
        {"left of the view", 15, 20, {0, 0, 0, 255}},
        {"above the view", 30, 45, {0, 0, 0, 255}},
        {"right of the view", 65, 20, {0, 0, 0, 255}},
        {"sibling drawn after the view", 110, 90, {0, 0, 255, 255}},
    };
    auto pixels = frame(root);
    for (const PixelProbe& p : probes) {
        SCOPED_TRACE(p.what);
        Rgba got = at(pixels, p.x, p.y);
        EXPECT_TRUE(near(got, p.expected, kTolerance)) << got;
    }

    view->setClippingToBounds(false);
    pixels = frame(root);
    // The same point was black while clipping was on, which shows that the clip and not the
    // content's extent kept it empty.
    EXPECT_TRUE(near(at(pixels, 15, 20), {0, 255, 0, 255}, kTolerance));
}

TEST_F(ScrollViewClipping, NestedViewsDrawOnlyWhereBothClip) {
    auto* outer = ScrollView::create({60, 60});
    outer->setPosition({10, 10});
    outer->container()->addChild(filler({255, 0, 0, 255}));
    auto* inner = ScrollView::create({60, 40});
    inner->setPosition({30, 30});   // world 40..100 x 40..80
    inner->container()->addChild(filler({0, 255, 0, 255}));
    // The order 1 draws the inner view over the red filler. The outer view covers 10..70 both
    // ways, so the two share the square 40..70.
    outer->container()->addChild(inner, 1);

    const PixelProbe probes[] = {
        {"outer only", 20, 20, {255, 0, 0, 255}},
        {"both", 45, 45, {0, 255, 0, 255}},
        {"both, near the shared corner", 68, 68, {0, 255, 0, 255}},
        {"inner only, right of the outer", 80, 45, {0, 0, 0, 255}},
        {"inner only, above the outer", 45, 75, {0, 0, 0, 255}},
        {"neither", 5, 90, {0, 0, 0, 255}},
    };
    auto pixels = frame(outer);
    for (const PixelProbe& p : probes) {
        SCOPED_TRACE(p.what);
        Rgba got = at(pixels, p.x, p.y);
        EXPECT_TRUE(near(got, p.expected, kTolerance)) << got;
    }
    EXPECT_FALSE(renderer_->isScissorEnabled());   // every clip was popped
}

}  // namespace
}  // namespace lark::test
