// The food selection as a child plays it: which foods are open, how the strip slides in,
// and that only a short tap (not a swipe) starts a station.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchSpriteStage.h"
#include "front/ChooseFood.h"
#include "kitchen/burger/HamburgerShare.h"
#include "scene/Scene.h"
#include "shell/GameController.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/MyDialog.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "utils/ScrollMenu.h"

namespace {

constexpr float kTol = 1e-3f;
// Cards in strip order. The masked columns of the level table, the card index of the notice table
// and kCardCentreX below all follow this order, so the four must change together.
const int kTags[] = {ChooseFood::kHamburgerTag, ChooseFood::kHotdogTag, ChooseFood::kIcechestTag,
                     ChooseFood::kOtherThingsTag};
// Points on each card once the strip has slid in (cards 300 wide, 20 apart) on a 1024 x 768
// screen; the last card runs off the right edge, so its visible part is taken.
const float kCardCentreX[] = {150, 470, 790, 990};

// The tests share the running scene and the trace of sounds, dialogs and buttons. A trace keeps
// growing through a test until trace_.clear(), so counts cover every case run since then.
class ChooseFoodTest : public stage::GameStage {
protected:
    // The food level is set before the scene is built, because the cards are masked according to
    // it. The returned pointer is only good while this scene is running.
    ChooseFood* open(int level) {
        GameController::getInstance()->setFoodlevel(level);
        start(ChooseFood::scene());
        return layer();
    }
    // Looks the layer up afresh on each call and gives null when the scene is empty or its first
    // child is another type, so a test that has moved on to a station gets no wrong cast.
    static ChooseFood* layer() {
        lark::Scene* s = running();
        return s && !s->children().empty() ? dynamic_cast<ChooseFood*>(s->children().front())
                                           : nullptr;
    }
    static std::vector<MyDialog*> dialogsOver(ChooseFood* scene) {
        std::vector<MyDialog*> dialogs;
        for (lark::Node* child : scene->children())
            if (auto* dialog = dynamic_cast<MyDialog*>(child)) dialogs.push_back(dialog);
        return dialogs;
    }
    /// A finger taps the dialog's button with this identity.
    static void press(MyDialog* dialog, int identity) {
        for (lark::Node* child : dialog->getMenu()->children()) {
            // The identity is stored in the userData pointer itself as an integer, not behind it,
            // so it is cast back and never dereferenced.
            if (reinterpret_cast<intptr_t>(child->userData()) != identity) continue;
            lark::Size size = child->contentSize();
            // The button's centre is taken in its own coordinates and converted to the world, so
            // the tap lands on it wherever the dialog stands.
            lark::Vec2 at = child->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
            tap(at.x, at.y);
            return;
        }
        ADD_FAILURE() << "no button " << identity;
    }
    static bool dialogOpen(ChooseFood* scene) {
        for (lark::Node* child : scene->children())
            if (dynamic_cast<MyDialog*>(child)) return true;
        return false;
    }
};

// Level n opens the first n cards; level 5 has no fifth card to open and looks like level 4.
TEST_F(ChooseFoodTest, TheFoodLevelOpensTheFoodsInOrder) {
    struct Case {
        int level;
        bool masked[4];   // hamburger, hot dog, ice chest, other things
    } cases[] = {
        {1, {false, true, true, true}},
        {2, {false, false, true, true}},
        {3, {false, false, false, true}},
        {4, {false, false, false, false}},
        {5, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        ChooseFood* scene = open(c.level);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(runningName(), "ChooseFood");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ChooseFood::isMasked(scene->cardForTag(kTags[i])), c.masked[i])
                << "level " << c.level << ", card " << kTags[i];
    }
}

TEST_F(ChooseFoodTest, TheStripStartsWithItsRightEndAtTheRightEdgeAndSlidesIn) {
    struct Case {
        float frameW, frameH;
        // On 1024 x 768 this is 1024 − 1280 = −256. On 1920 x 1080 the visible width is 1920 × 768
        // / 1080 = 1365.33, which leaves +85.33.
        float startOffsetX;   // visible width − strip width (1280)
        float originX, originY, visibleH;
    } cases[] = {
        {1024, 768, -256, 0, 0, 768},
        {1920, 1080, 85.3334f, 0, 128, 768},   // narrower than the screen: shifted right
    };
    for (const Case& c : cases) {
        fit(c.frameW, c.frameH);
        GameController::getInstance()->setFoodlevel(1);
        lark::Scene* built = ChooseFood::scene();
        // The test reads the scene before it runs, so it holds its own reference until start() has
        // been given the scene. The release below must stay paired with this.
        built->retain();
        auto* scene = static_cast<ChooseFood*>(built->children().front());
        EXPECT_NEAR(scene->getStrip()->contentOffset().x, c.startOffsetX, kTol);
        EXPECT_NEAR(scene->getStrip()->positionY(), c.originY, kTol);
        lark::MenuItemSprite* burger = scene->cardForTag(ChooseFood::kHamburgerTag);
        EXPECT_NEAR(burger->positionY(), c.visibleH * 0.5f, kTol);
        // The fourth card's left edge: 3 × (300 + 20) = 960, on both screens.
        EXPECT_NEAR(scene->cardForTag(ChooseFood::kOtherThingsTag)->positionX(), 960, kTol);

        start(built);
        built->release();
        seconds(0.25);
        float halfway = scene->getStrip()->contentOffset().x;
        EXPECT_NE(halfway, c.startOffsetX);
        EXPECT_NE(halfway, 0);
        // 0.55 s in all, by which time the strip must rest. The other tests wait 0.6 s before they
        // tap for the same reason.
        seconds(0.3);
        EXPECT_NEAR(scene->getStrip()->contentOffset().x, 0, kTol);
        // The hamburger's left edge at the screen's left edge.
        EXPECT_NEAR(burger->convertToWorldSpace({0, 0}).x, c.originX, kTol);
    }
}

TEST_F(ChooseFoodTest, ATapOnTheHamburgerStartsThePattyMixingAFifthOfASecondAfterLifting) {
    open(1);
    seconds(0.6);
    down(150, 384);
    // The finger drifts 2 points across and 4 down between touch and lift, which must still count
    // as a tap.
    up(152, 380);   // the lift and its frame
    // With the lift's own frame this makes 12 frames, 0.2 s at 60 frames a second.
    frames(11);     // 0.2 s after the lift the card is activated; the change shows next frame
    EXPECT_EQ(runningName(), "ChooseFood");
    frames(1);
    EXPECT_EQ(runningName(), "MakeMeat");
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/select.mp3"});
}

TEST_F(ChooseFoodTest, ASwipeScrollsTheStripButStartsNothing) {
    // Level 4 has every card open, so a swipe mistaken for a tap would start a station and change
    // the scene.
    ChooseFood* scene = open(4);
    seconds(0.6);
    drag(600, 384, 400, 384, 0.3);
    EXPECT_LT(scene->getStrip()->contentOffset().x, -150);
    // Well past the 0.2 s between a lift and its card's activation, so a late start would show.
    seconds(1);
    EXPECT_EQ(runningName(), "ChooseFood");
    EXPECT_FALSE(dialogOpen(scene));
    EXPECT_TRUE(traced("sound").empty());
}

TEST_F(ChooseFoodTest, AClosedFoodAnswersWithANoticeAndAnOpenOneDoesNot) {
    struct Case {
        int level;
        int card;   // index into kTags
        bool notice;
        const char* then = "ChooseFood";   // the scene running afterwards
    } cases[] = {
        {1, 1, true}, {1, 2, true}, {1, 3, true},
        {2, 1, false, "CutSingle"}, {2, 2, true},
        {3, 2, false, "MakeIcechest"}, {3, 3, true},
        {4, 3, false, "MakeOtherPoint"}, {4, 2, false, "MakeIcechest"},
    };
    for (const Case& c : cases) {
        ChooseFood* scene = open(c.level);
        seconds(0.6);
        tap(kCardCentreX[c.card], 384);
        seconds(0.25);
        // Once a station has started, the pointer belongs to a scene that was replaced and must
        // not be read. The scene name checked below still catches a station that started where a
        // notice was due.
        if (runningName() == "ChooseFood") {
            EXPECT_EQ(dialogOpen(scene), c.notice) << "level " << c.level << ", card " << kTags[c.card];
        }
        EXPECT_EQ(runningName(), c.then) << "level " << c.level << ", card " << kTags[c.card];
    }
    // The trace is not cleared between cases, so this is the number of rows with notice set: three
    // at level 1, one each at levels 2 and 3.
    EXPECT_EQ(traced("dialog").size(), 5u);
}

// The second tap of a double tap on the scene before (make food, or the presentation's next)
// lands on the strip while it still slides in.
TEST_F(ChooseFoodTest, ATapWhileTheStripSlidesInTakesNoCard) {
    // At level 1 only the hamburger is open, so a tap wrongly taken shows either as a notice or as
    // a change of scene; both are checked.
    struct Case {
        const char* what;
        float x;
        double after;   // seconds after the scene came
    } cases[] = {
        {"make food's place, 0.1 s", 260, 0.1},
        {"make food's place, 0.3 s", 260, 0.3},
        {"next's place, 0.15 s", 969, 0.15},
        {"the hamburger's resting place, 0.2 s", 150, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace_.clear();
        ChooseFood* scene = open(1);
        seconds(c.after);
        tap(c.x, 384);
        seconds(0.5);
        EXPECT_FALSE(dialogOpen(scene));
        EXPECT_TRUE(traced("dialog").empty());
        EXPECT_EQ(runningName(), "ChooseFood");
        // The tap must not halt the slide either, or the strip would stop short of 0.
        EXPECT_FLOAT_EQ(scene->getStrip()->contentOffset().x, 0) << "the strip has slid in";
    }
    // Once it rests, the cards answer as usual.
    tap(kCardCentreX[1], 384);
    seconds(0.25);
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{"Sorry, you can continue the game after completing the previous step."});
}

TEST_F(ChooseFoodTest, BackRightAfterATapOnAClosedFoodOnlyAsksAndYesLeadsHome) {
    ChooseFood* scene = open(1);
    seconds(0.6);
    tap(kCardCentreX[1], 384);
    // Shorter than the 0.2 s activation delay, so back arrives while the tap is still pending.
    seconds(0.1);
    KeypadDispatchCenter::getInstance()->keyBackClicked();
    seconds(0.5);
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{"Are you sure want to back to start page?"});
    std::vector<MyDialog*> dialogs = dialogsOver(scene);
    ASSERT_EQ(dialogs.size(), 1u) << "the paused scene's tap opened no notice";

    press(dialogs[0], MyDialog::kYesButton);
    seconds(0.4);
    EXPECT_EQ(traced("button"), std::vector<std::string>{"123 1"});
    EXPECT_EQ(runningName(), "MainMenu");
}

TEST_F(ChooseFoodTest, NoAfterTheQuestionLeavesTheDroppedTapDroppedAndTheCardsAnswering) {
    ChooseFood* scene = open(1);
    seconds(0.6);
    tap(kCardCentreX[2], 384);
    KeypadDispatchCenter::getInstance()->keyBackClicked();
    seconds(0.5);
    std::vector<MyDialog*> dialogs = dialogsOver(scene);
    ASSERT_EQ(dialogs.size(), 1u);
    press(dialogs[0], MyDialog::kNoButton);
    seconds(0.5);
    EXPECT_TRUE(dialogsOver(scene).empty());
    EXPECT_EQ(traced("dialog").size(), 1u) << "the tap made before back stays dropped";
    // The dropped tap must not leave the menu holding on to its touch; the new tap below then
    // shows that the cards answer.
    EXPECT_FALSE(scene->getStrip()->getMenu()->isTracking());
    tap(kCardCentreX[2], 384);
    seconds(0.25);
    EXPECT_EQ(dialogsOver(scene).size(), 1u) << "the notice, for a new tap";
}

TEST_F(ChooseFoodTest, ADoubleTapOnThePresentationsNextEndsOnTheStripWithNoNotice) {
    GameController::getInstance()->setFoodlevel(1);
    start(HamburgerShare::scene());
    seconds(2.5);   // next has come up and pulses
    auto* share = dynamic_cast<HamburgerShare*>(running()->children().front());
    ASSERT_NE(share, nullptr);
    lark::MenuItemSprite* next = share->getNextButton();
    // The point is worked out before the first tap, because that tap replaces the scene the button
    // belongs to. The second tap reuses the plain coordinates.
    lark::Vec2 at = next->convertToWorldSpace({next->contentSize().width * 0.5f, next->contentSize().height * 0.5f});
    trace_.clear();
    tap(at.x, at.y);
    seconds(0.15);
    tap(at.x, at.y);
    seconds(1);
    EXPECT_EQ(runningName(), "ChooseFood");
    EXPECT_TRUE(traced("dialog").empty());
    ASSERT_NE(layer(), nullptr);
    EXPECT_FALSE(dialogOpen(layer()));
}

}  // namespace
