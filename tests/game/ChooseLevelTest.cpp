// The scene selection as a child plays it: which card is big and in front, what a swipe or
// an arrow does, and what a tap on each card leads to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchSpriteStage.h"
#include "front/ChooseLevel.h"
#include "nodes/Sprite.h"
#include "scene/Scene.h"
#include "shell/GameController.h"
#include "shell/MyDialog.h"
#include "ui/MenuItem.h"

namespace {

constexpr float kTol = 1e-3f;
// Below the cards (their boxes reach down to y 198.5), where a swipe presses nothing.
constexpr float kSwipeY = 100;
const char* const kNotice = "Sorry, you can continue the game after completing the previous step.";

class ChooseLevelTest : public stage::GameStage {
protected:
    ChooseLevel* open(bool eatingOpen) {
        GameController::getInstance()->setcanEatFood(eatingOpen);
        start(ChooseLevel::scene());
        return layer();
    }
    static ChooseLevel* layer() {
        lark::Scene* s = running();
        return s && !s->children().empty() ? dynamic_cast<ChooseLevel*>(s->children().front())
                                           : nullptr;
    }
    static MyDialog* dialog(ChooseLevel* scene) {
        for (lark::Node* child : scene->children())
            if (auto* d = dynamic_cast<MyDialog*>(child)) return d;
        return nullptr;
    }
    // A card's picture, lock mask included, hangs in its normal image.
    static size_t layersOnCard(lark::MenuItemSprite* card) {
        return card->normalImage()->childrenCount();
    }
    void swipe(float fromX, float toX) { drag(fromX, kSwipeY, toX, kSwipeY, 0.2); }
};

struct Layout {
    bool eatingOpen;
    int focus;
    float makeScale, eatScale, playScale;
    int makeZ, eatZ, playZ;
    bool makeEnabled, eatEnabled, playEnabled;
    int leftOpacity, rightOpacity;
    size_t eatCardLayers;   // picture, plus the mask while eating is closed
};

TEST_F(ChooseLevelTest, TheFirstLayoutFollowsWhetherEatingIsOpen) {
    const Layout cases[] = {
        {false, kChooseLevelMakeFood, 1.0f, 0.85f, 0.85f, 10, 9, 8, true, false, false, 0, 255, 2},
        {true, kChooseLevelEatFood, 0.85f, 1.0f, 0.85f, 8, 10, 9, false, true, false, 255, 255, 1},
    };
    for (const Layout& c : cases) {
        ChooseLevel* scene = open(c.eatingOpen);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(runningName(), "ChooseLevel");
        EXPECT_EQ(scene->getFocus(), c.focus);
        lark::MenuItemSprite* make = scene->cardForTag(kChooseLevelMakeFood);
        lark::MenuItemSprite* eat = scene->cardForTag(kChooseLevelEatFood);
        lark::MenuItemSprite* play = scene->cardForTag(kChooseLevelPlay);
        EXPECT_FLOAT_EQ(make->scale(), c.makeScale);
        EXPECT_FLOAT_EQ(eat->scale(), c.eatScale);
        EXPECT_FLOAT_EQ(play->scale(), c.playScale);
        EXPECT_EQ(make->zOrder(), c.makeZ);
        EXPECT_EQ(eat->zOrder(), c.eatZ);
        EXPECT_EQ(play->zOrder(), c.playZ);
        EXPECT_EQ(make->isEnabled(), c.makeEnabled);
        EXPECT_EQ(eat->isEnabled(), c.eatEnabled);
        EXPECT_EQ(play->isEnabled(), c.playEnabled);
        EXPECT_EQ(scene->getLeftArrow()->opacity(), c.leftOpacity);
        EXPECT_EQ(scene->getRightArrow()->opacity(), c.rightOpacity);
        EXPECT_EQ(layersOnCard(eat), c.eatCardLayers);
        EXPECT_EQ(eat->selectedImage()->childrenCount(), c.eatCardLayers);
        EXPECT_EQ(layersOnCard(make), 1u);
    }
}

// On 1920 x 1080 the visible origin is (0, 128) and the design offset (170.67, 128): the
// cards keep their design x and stand on the arrows' row at (128 + 768) / 2.
TEST_F(ChooseLevelTest, CardsAndArrowsStandOnOneRowOnEveryScreen) {
    struct Case {
        float frameW, frameH;
        float offsetX, rowY, rightArrowX;
    } cases[] = {
        {1024, 768, 0, 384, 994},
        {1920, 1080, 170.6667f, 448, 1335.3334f},
    };
    for (const Case& c : cases) {
        fit(c.frameW, c.frameH);
        ChooseLevel* scene = open(false);
        const float xs[] = {260, 507, 762};
        const int tags[] = {kChooseLevelMakeFood, kChooseLevelEatFood, kChooseLevelPlay};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(scene->cardForTag(tags[i])->positionX(), xs[i] + c.offsetX, kTol);
            EXPECT_NEAR(scene->cardForTag(tags[i])->positionY(), c.rowY, kTol);
        }
        EXPECT_NEAR(scene->getLeftArrow()->positionX(), 30, kTol);
        EXPECT_NEAR(scene->getLeftArrow()->positionY(), c.rowY, kTol);
        EXPECT_NEAR(scene->getRightArrow()->positionX(), c.rightArrowX, kTol);
    }
}

TEST_F(ChooseLevelTest, ASwipeMustBeLongerThanAHundredPoints) {
    struct Case {
        float fromX, toX;
        int focusAfter;
    } cases[] = {
        {600, 500, kChooseLevelMakeFood},   // exactly 100: nothing
        {600, 499, kChooseLevelEatFood},    // 101 to the left: the card on the right
        {500, 700, kChooseLevelMakeFood},   // to the right at the left end: nothing
    };
    for (const Case& c : cases) {
        ChooseLevel* scene = open(false);
        swipe(c.fromX, c.toX);
        EXPECT_EQ(scene->getFocus(), c.focusAfter) << c.fromX << " -> " << c.toX;
        EXPECT_EQ(runningName(), "ChooseLevel");
    }
}

TEST_F(ChooseLevelTest, SwipesWalkTheFocusAlongTheRowAndBack) {
    ChooseLevel* scene = open(false);
    swipe(700, 400);
    EXPECT_EQ(scene->getFocus(), kChooseLevelEatFood);
    EXPECT_EQ(scene->getLeftArrow()->opacity(), 255);
    swipe(700, 400);
    EXPECT_EQ(scene->getFocus(), kChooseLevelPlay);
    EXPECT_EQ(scene->getRightArrow()->opacity(), 0);
    EXPECT_TRUE(scene->cardForTag(kChooseLevelPlay)->isEnabled());
    EXPECT_FALSE(scene->cardForTag(kChooseLevelEatFood)->isEnabled());
    swipe(700, 400);   // already at the right end
    EXPECT_EQ(scene->getFocus(), kChooseLevelPlay);
    swipe(400, 700);
    EXPECT_EQ(scene->getFocus(), kChooseLevelEatFood);
    EXPECT_EQ(scene->getRightArrow()->opacity(), 255);
}

struct TwoFingerSwipeCase {
    const char* what;
    float thumbX;            // a thumb rests here (below the cards) and lifts last
    float fromX, toX;        // the other finger's stroke
    int focusAfter;
};

// Each finger's swipe is judged from where that finger came down: a thumb that rests and lifts
// is no swipe, however far the other finger was.
TEST_F(ChooseLevelTest, AThumbThatRestsAndLiftsIsNoSwipe) {
    const TwoFingerSwipeCase cases[] = {
        {"a tap on the grass far from the thumb", 120, 700, 700, kChooseLevelMakeFood},
        {"a swipe to the left beside the thumb", 120, 700, 400, kChooseLevelEatFood},
        {"a swipe to the right at the left end", 900, 400, 700, kChooseLevelMakeFood},
    };
    for (const TwoFingerSwipeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChooseLevel* scene = open(false);
        auto* touches = lark::TouchDispatcher::instance();
        touches->touchesBegan(1, {c.thumbX, kSwipeY});
        frames(10);
        swipe(c.fromX, c.toX);
        frames(40);
        touches->touchesEnded(1, {c.thumbX, kSwipeY});
        frames(40);
        EXPECT_EQ(scene->getFocus(), c.focusAfter);
        EXPECT_EQ(runningName(), "ChooseLevel");
    }
}

TEST_F(ChooseLevelTest, TheNewFocusGrowsToTheFrontInHalfASecond) {
    ChooseLevel* scene = open(false);
    lark::MenuItemSprite* make = scene->cardForTag(kChooseLevelMakeFood);
    lark::MenuItemSprite* eat = scene->cardForTag(kChooseLevelEatFood);
    lark::MenuItemSprite* play = scene->cardForTag(kChooseLevelPlay);
    swipe(700, 400);
    seconds(0.2);
    EXPECT_GT(eat->scale(), 0.85f);
    EXPECT_LT(eat->scale(), 1.0f);
    EXPECT_EQ(eat->zOrder(), 9);   // still behind until it is full size
    seconds(0.35);
    EXPECT_FLOAT_EQ(eat->scale(), 1.0f);
    EXPECT_EQ(eat->zOrder(), 10);
    EXPECT_FLOAT_EQ(make->scale(), 0.85f);
    EXPECT_EQ(make->zOrder(), 9);
    EXPECT_FLOAT_EQ(play->scale(), 0.85f);
    EXPECT_EQ(play->zOrder(), 8);
}

TEST_F(ChooseLevelTest, TheArrowsBlinkThreeTimesOnArrivalAndStayShown) {
    ChooseLevel* scene = open(true);
    lark::MenuItemSprite* left = scene->getLeftArrow();
    int hiddenFrames = 0;
    for (int i = 0; i < 119; ++i) {
        frames(1);
        if (!left->isVisible()) ++hiddenFrames;
    }
    EXPECT_GT(hiddenFrames, 30);
    seconds(0.1);
    EXPECT_TRUE(left->isVisible());
    EXPECT_TRUE(scene->getRightArrow()->isVisible());
    EXPECT_EQ(left->numberOfRunningActions(), 0u);
}

// At the ends of the row the focused card, drawn at full size, covers the transparent arrow.
TEST_F(ChooseLevelTest, TheArrowsMoveTheFocusOneCardAtATime) {
    ChooseLevel* scene = open(false);
    seconds(2);   // an arrow that is blinked out cannot be pressed
    struct Press {
        float x;
        int focusAfter;
    } presses[] = {
        {994, kChooseLevelEatFood}, {994, kChooseLevelPlay},
        {994, kChooseLevelPlay},   // the transparent right arrow, under the play card
        {20, kChooseLevelEatFood},  {20, kChooseLevelMakeFood},
    };
    for (const Press& p : presses) {
        tap(p.x, 384);
        seconds(0.5);
        EXPECT_EQ(scene->getFocus(), p.focusAfter) << "after a press at x " << p.x;
    }
    EXPECT_EQ(runningName(), "ChooseLevel");
    EXPECT_EQ(traced("sound"), std::vector<std::string>(5, "sound/select.mp3"));
}

TEST_F(ChooseLevelTest, TheClosedEatFoodCardAnswersWithANoticeThatOkCloses) {
    ChooseLevel* scene = open(false);
    swipe(700, 400);
    seconds(0.5);
    tap(507, 384);
    MyDialog* notice = dialog(scene);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{kNotice});
    EXPECT_EQ(notice->getMode(), 1);

    seconds(0.3);   // the panel has popped in
    lark::Sprite* panel = notice->getFrame();
    lark::Vec2 ok = panel->convertToWorldSpace({panel->contentSize().width * 0.5f, 75});
    tap(ok.x, ok.y);
    seconds(0.4);
    EXPECT_EQ(dialog(scene), nullptr);
    EXPECT_EQ(traced("button"), std::vector<std::string>{"1 0"});
    EXPECT_EQ(runningName(), "ChooseLevel");
    EXPECT_EQ(scene->getFocus(), kChooseLevelEatFood);
}

TEST_F(ChooseLevelTest, OnlyTheFocusedCardTakesATap) {
    ChooseLevel* scene = open(false);
    tap(900, 384);   // the small play card
    frames(2);
    EXPECT_EQ(runningName(), "ChooseLevel");
    EXPECT_EQ(scene->getFocus(), kChooseLevelMakeFood);

    tap(150, 384);   // the make-food card in front
    frames(1);
    EXPECT_EQ(runningName(), "ChooseFood");
    EXPECT_EQ(traced("scene").back(), "ChooseFood");
}

}  // namespace
