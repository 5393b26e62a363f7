// The scrolling menu: a short touch taps the button under the finger 0.2 s later, a swipe
// along the strip only scrolls.
#include "ShellStage.h"
#include "utils/SMMenu.h"
#include "utils/ScrollMenu.h"

namespace {

// The strip: a 1024 x 300 view at y 100 over 2000 points of buttons. Buttons are 200 x 280
// (container points), standing at x 150 and 600, centre y 150.
constexpr float kViewY = 100;
// In world points, the strip stands at (0, 100) and the button's centre at (150, 150) inside it,
// so the finger lands at (150, 250). This holds only while the content offset is zero.
const lark::Vec2 kFirstButton(150, kViewY + 150);
constexpr int kFramesPerTapDelay = 12;   // 0.2 s

// Each test gets a fresh strip with two buttons that count their taps in `taps_` by index. The
// pointers to the layer and the strip are borrowed from the scene tree, so nothing here releases
// them.
class ScrollMenuTap : public shelltest::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        layer_ = show(shelltest::PlainScene::create());
        strip_ = ScrollMenu::create();
        ASSERT_NE(strip_, nullptr);
        strip_->setViewSize({1024, 300});
        strip_->setPosition({0, kViewY});
        strip_->setDirection(lark::ScrollView::Direction::Horizontal);
        // The content is 976 points wider than the view, so the 100 point swipe in the tests below
        // stays inside the scroll range.
        strip_->setContentSize({2000, 300});
        strip_->setMenu(SMMenu::create(button(150, 0), button(600, 1), nullptr));
        layer_->addChild(strip_);
    }

    lark::MenuItem* button(float x, int index) {
        auto* item = lark::MenuItem::create([this, index](lark::Ref*) { ++taps_[index]; });
        item->setContentSize({200, 280});
        item->setPosition({x, 150});
        return item;
    }

    /// Down at `from`, one move per frame in `steps` steps to `to`, up at `to`.
    static void stroke(lark::Vec2 from, lark::Vec2 to, int steps = 4) {
        auto* touches = lark::TouchDispatcher::instance();
        touches->touchesBegan(0, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            // `float(i)` keeps the division from truncating to 0 before the last step. A 100 point
            // stroke in 4 steps moves to 25, 50, 75 and 100.
            touches->touchesMoved(0, from + (to - from) * (float(i) / steps));
            frames(1);
        }
        // No frame runs after the lift, so the frames a caller counts start at the lift itself.
        touches->touchesEnded(0, to);
    }

    shelltest::PlainScene* layer_ = nullptr;
    ScrollMenu* strip_ = nullptr;
    int taps_[2] = {0, 0};
};

struct TapCase {
    const char* what;
    lark::Vec2 move;
    bool taps;
};

// The limit is exclusive: under 10 points of travel along the strip is a tap, 10 is already a
// scroll. Every move here stays on the button, which reaches 100 points sideways and 140 up or
// down from its centre, so travel alone decides.
TEST_F(ScrollMenuTap, ShortMoveAlongTheStripTapsLaterLongOneOnlyScrolls) {
    const TapCase cases[] = {
        {"still finger", {0, 0}, true},
        {"9.9 right", {9.9f, 0}, true},
        {"9.9 left", {-9.9f, 0}, true},
        {"10 right", {10, 0}, false},
        {"10 left", {-10, 0}, false},
        {"vertical move across the strip", {0, 120}, true},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.what);
        taps_[0] = taps_[1] = 0;
        // A case that scrolled may leave the strip moved, and the next touch would then meet the
        // button off its centre.
        strip_->setContentOffset({0, 0});
        stroke(kFirstButton, kFirstButton + c.move);
        if (c.taps) {
            EXPECT_EQ(taps_[0], 0) << "not at once";
            frames(kFramesPerTapDelay - 1);
            EXPECT_EQ(taps_[0], 0) << "not before 0.2 s";
            EXPECT_TRUE(strip_->getMenu()->isTracking()) << "the button shows pressed meanwhile";
            frames(1);
            EXPECT_EQ(taps_[0], 1);
        }
        // Three more delays would expose a late tap after a scroll, or a second tap after the
        // first.
        frames(3 * kFramesPerTapDelay);
        EXPECT_EQ(taps_[0], c.taps ? 1 : 0);
        EXPECT_EQ(taps_[1], 0);
    }
}

// A thumb resting on the strip (on a card or between them) while the other hand taps a card.
struct RestingThumbCase {
    const char* what;
    lark::Vec2 thumb;
    lark::Vec2 tapMove;   // the tapping finger's travel from its own start
    bool taps;
};

// Touch 1 is the thumb and touch 0 the tapping finger. Each must be judged by its own travel: the
// thumb neither cancels the other finger's tap nor turns its swipe into one.
TEST_F(ScrollMenuTap, AThumbRestingOnTheStripBlocksNoTapBesideIt) {
    const lark::Vec2 second(600, kViewY + 150);
    const RestingThumbCase cases[] = {
        {"thumb between the cards", {375, kViewY + 150}, {0, 0}, true},
        {"thumb on the other card", second, {0, 0}, true},
        {"thumb on the other card, the tap slides 9", second, {9, 0}, true},
        {"thumb on the other card, the finger swipes", second, {40, 0}, false},
    };
    auto* touches = lark::TouchDispatcher::instance();
    for (const RestingThumbCase& c : cases) {
        SCOPED_TRACE(c.what);
        taps_[0] = taps_[1] = 0;
        strip_->setContentOffset({0, 0});
        touches->touchesBegan(1, c.thumb);
        frames(10);
        touches->touchesBegan(0, kFirstButton);
        frames(1);
        touches->touchesMoved(0, kFirstButton + c.tapMove);
        frames(1);
        touches->touchesEnded(0, kFirstButton + c.tapMove);
        // The thumb has now been down for 25 frames, about twice the tap delay, so a tap timed
        // from its touch-down would show in the check below.
        frames(kFramesPerTapDelay + 1);
        EXPECT_EQ(taps_[0], c.taps ? 1 : 0);
        EXPECT_EQ(taps_[1], 0) << "the thumb taps nothing while it rests";
        touches->touchesEnded(1, c.thumb);
        frames(3 * kFramesPerTapDelay);
        EXPECT_EQ(taps_[0], c.taps ? 1 : 0);
        // Lifted without moving, the thumb was a tap too, judged on its own.
        EXPECT_EQ(taps_[1], c.thumb == second ? 1 : 0);
        frames(3 * kFramesPerTapDelay);
    }
}

TEST_F(ScrollMenuTap, TapBetweenButtonsActivatesNothing) {
    // The point x 375 is midway between the first button's right edge at 250 and the second's left
    // edge at 500.
    tap({375, kViewY + 150});
    frames(3 * kFramesPerTapDelay);
    EXPECT_EQ(taps_[0] + taps_[1], 0);
}

TEST_F(ScrollMenuTap, SwipeDragsTheStripUnlessScrollingIsOff) {
    stroke(kFirstButton, kFirstButton + lark::Vec2(-100, 0));
    EXPECT_FLOAT_EQ(strip_->contentOffset().x, -100);
    EXPECT_EQ(strip_->contentOffset().y, 0);

    // At offset -100 the first button would stand at x 50 with its right edge at 150, just where
    // the next stroke starts.
    strip_->setContentOffset({0, 0});
    strip_->setScrollEnable(false);
    EXPECT_FALSE(strip_->getScrollEnable());
    stroke(kFirstButton, kFirstButton + lark::Vec2(-100, 0));
    EXPECT_EQ(strip_->contentOffset().x, 0);
    frames(3 * kFramesPerTapDelay);
    EXPECT_EQ(taps_[0], 0) << "the finger still travelled 100 points";

    tap(kFirstButton);
    frames(kFramesPerTapDelay);
    EXPECT_EQ(taps_[0], 1) << "taps work without scrolling";
}

TEST_F(ScrollMenuTap, VerticalStripCountsOnlyVerticalTravel) {
    strip_->setDirection(lark::ScrollView::Direction::Vertical);
    // Content as tall as the view leaves nothing to scroll vertically, so the second stroke is
    // refused as a tap for its 10 points of travel alone.
    strip_->setContentSize({1024, 300});
    stroke(kFirstButton, kFirstButton + lark::Vec2(30, 0));
    frames(kFramesPerTapDelay);
    EXPECT_EQ(taps_[0], 1);
    stroke(kFirstButton, kFirstButton + lark::Vec2(0, 10));
    frames(3 * kFramesPerTapDelay);
    EXPECT_EQ(taps_[0], 1);
}

TEST_F(ScrollMenuTap, StripAnswersAheadOfMenusAndHidesTouchesFromThem) {
    EXPECT_EQ(strip_->touchPriority(), -129);
    EXPECT_TRUE(strip_->isSwallowsTouches());
    int beneath = 0;
    auto* item = lark::MenuItem::create([&](lark::Ref*) { ++beneath; });
    item->setContentSize({1024, 768});
    item->setAnchorPoint({0, 0});
    item->setPosition({0, 0});
    // This menu covers the whole screen behind the strip, so it would count the first tap too if
    // the strip let it through.
    layer_->addChild(lark::Menu::create(item, nullptr), -1);

    tap(kFirstButton);
    frames(kFramesPerTapDelay);
    EXPECT_EQ(taps_[0], 1);
    EXPECT_EQ(beneath, 0);
    tap({500, 600});   // above the strip
    EXPECT_EQ(beneath, 1);
}

TEST_F(ScrollMenuTap, SetMenuPutsTheNewMenuInThePlaceOfTheOld) {
    lark::Menu* old = strip_->getMenu();
    ASSERT_NE(old, nullptr);
    auto* replacement = SMMenu::create();
    replacement->setPosition({40, 40});
    strip_->setMenu(replacement);
    EXPECT_EQ(strip_->getMenu(), replacement);
    EXPECT_EQ(replacement->parent(), strip_->container());
    // The (40, 40) set above must be gone, because buttons are placed in container points and a
    // shifted menu would shift them all.
    EXPECT_EQ(replacement->position(), lark::Vec2(0, 0));
    EXPECT_EQ(replacement->touchPriority(), -128);
    EXPECT_TRUE(replacement->isTouchEnabled());
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(strip_->container()->anchorPoint(), lark::Vec2(0, 0));
}

}  // namespace
