// The food selection as a child plays it: which foods are open, how the strip slides in,
// and that only a short tap (not a swipe) starts a station.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChooseFood.h"
#include "GameController.h"
#include "MyDialog.h"
#include "TouchSpriteStage.h"
#include "scene/Scene.h"
#include "ui/MenuItem.h"
#include "utils/ScrollMenu.h"

namespace {

constexpr float kTol = 1e-3f;
const int kTags[] = {ChooseFood::kHamburgerTag, ChooseFood::kHotdogTag, ChooseFood::kIcechestTag,
                     ChooseFood::kOtherThingsTag};
// Points on each card once the strip has slid in (cards 300 wide, 20 apart) on a 1024 x 768
// screen; the last card runs off the right edge, so its visible part is taken.
const float kCardCentreX[] = {150, 470, 790, 990};

class ChooseFoodTest : public stage::GameStage {
protected:
    ChooseFood* open(int level) {
        GameController::getInstance()->setFoodlevel(level);
        start(ChooseFood::scene());
        return layer();
    }
    static ChooseFood* layer() {
        lark::Scene* s = running();
        return s && !s->children().empty() ? dynamic_cast<ChooseFood*>(s->children().front())
                                           : nullptr;
    }
    static bool dialogOpen(ChooseFood* scene) {
        for (lark::Node* child : scene->children())
            if (dynamic_cast<MyDialog*>(child)) return true;
        return false;
    }
};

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
        built->retain();
        auto* scene = static_cast<ChooseFood*>(built->children().front());
        EXPECT_NEAR(scene->getStrip()->contentOffset().x, c.startOffsetX, kTol);
        EXPECT_NEAR(scene->getStrip()->positionY(), c.originY, kTol);
        lark::MenuItemSprite* burger = scene->cardForTag(ChooseFood::kHamburgerTag);
        EXPECT_NEAR(burger->positionY(), c.visibleH * 0.5f, kTol);
        EXPECT_NEAR(scene->cardForTag(ChooseFood::kOtherThingsTag)->positionX(), 960, kTol);

        start(built);
        built->release();
        seconds(0.25);
        float halfway = scene->getStrip()->contentOffset().x;
        EXPECT_NE(halfway, c.startOffsetX);
        EXPECT_NE(halfway, 0);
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
    up(152, 380);   // the lift and its frame
    frames(11);     // 0.2 s after the lift the card is activated; the change shows next frame
    EXPECT_EQ(runningName(), "ChooseFood");
    frames(1);
    EXPECT_EQ(runningName(), "MakeMeat");
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/select.mp3"});
}

TEST_F(ChooseFoodTest, ASwipeScrollsTheStripButStartsNothing) {
    ChooseFood* scene = open(4);
    seconds(0.6);
    drag(600, 384, 400, 384, 0.3);
    EXPECT_LT(scene->getStrip()->contentOffset().x, -150);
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
        {2, 1, false}, {2, 2, true},
        {3, 2, false, "MakeIcechest"}, {3, 3, true},
        {4, 3, false, "MakeOtherPoint"}, {4, 2, false, "MakeIcechest"},
    };
    for (const Case& c : cases) {
        ChooseFood* scene = open(c.level);
        seconds(0.6);
        tap(kCardCentreX[c.card], 384);
        seconds(0.25);
        if (runningName() == "ChooseFood") {
            EXPECT_EQ(dialogOpen(scene), c.notice) << "level " << c.level << ", card " << kTags[c.card];
        }
        EXPECT_EQ(runningName(), c.then) << "level " << c.level << ", card " << kTags[c.card];
    }
    EXPECT_EQ(traced("dialog").size(), 5u);
}

}  // namespace
