// Patty mixing as a child plays it: the items come in, the three ingredients are dragged onto
// the beef in any order, the spoon stirs the beef through its looks, and next leads on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "TouchSpriteStage.h"
#include "audio/AudioEngine.h"
#include "input/TouchDispatcher.h"
#include "kitchen/burger/MakeMeat.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "shell/GameController.h"
#include "shell/MyDialog.h"
#include "shell/SoundPlayer.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {

constexpr float kTol = 1e-3f;
constexpr double kPi = 3.14159265358979323846;
const int kIngredients[] = {MakeMeat::kSoyTag, MakeMeat::kSaltTag, MakeMeat::kEggTag};
// The spoon's corner circles the plate's centre at this radius while stirring.
constexpr float kStirRadius = 80;
constexpr int kMovesPerTurn = 60;

lark::Vec2 design(float x, float y) { return KelVisibleRect::getPosition(x, y); }

lark::Vec2 homeOf(int tag) {
    switch (tag) {
        case MakeMeat::kSoyTag: return design(693, 559.5f);
        case MakeMeat::kSaltTag: return design(832, 561.5f);
        default: return design(766, 300.5f);
    }
}

lark::Texture2D* look(const char* file) { return lark::TextureCache::instance()->addImage(file); }

class MakeMeatTest : public stage::GameStage {
protected:
    /// The station, once its entry animation is over.
    MakeMeat* play() {
        start(MakeMeat::scene());
        seconds(1.4);
        return meat();
    }
    static MakeMeat* meat() {
        lark::Scene* s = running();
        return s && !s->children().empty() ? dynamic_cast<MakeMeat*>(s->children().front())
                                           : nullptr;
    }
    /// Drags an ingredient from its home to the plate's centre and lets go.
    void add(int tag) {
        lark::Vec2 from = homeOf(tag);
        lark::Vec2 to = meat()->getPlate()->position();
        drag(from.x, from.y, to.x, to.y, 0.2);
    }
    /// All three in, and the spoon slid in beside the centred plate.
    MakeMeat* readyToStir() {
        MakeMeat* m = play();
        for (int tag : kIngredients) add(tag);
        seconds(1.2);
        return m;
    }

    // Stirring: the finger holds the spoon at its centre, so the corner is the finger less
    // this grip.
    lark::Vec2 grip() const {
        lark::Size size = meat()->item(MakeMeat::kSpoonTag)->contentSize();
        return {size.width * 0.5f, size.height * 0.5f};
    }
    lark::Vec2 fingerFor(float angle) const {
        lark::Vec2 c = meat()->getPlate()->position();
        lark::Vec2 onCircle(kStirRadius * std::cos(angle), kStirRadius * std::sin(angle));
        return c + onCircle + grip();
    }
    /// Picks up the spoon and brings its corner to angle 0 on the stirring circle.
    void grabSpoon() {
        lark::Vec2 finger = meat()->item(MakeMeat::kSpoonTag)->position() + grip();
        down(finger.x, finger.y);
        lark::Vec2 start = fingerFor(0);
        move(start.x, start.y);
        angle_ = 0;
    }
    /// One stirring move counter-clockwise along the circle.
    void stirStep() {
        angle_ += static_cast<float>(2 * kPi / kMovesPerTurn);
        lark::Vec2 f = fingerFor(angle_);
        move(f.x, f.y);
    }
    void stirUntil(int count) {
        while (meat()->getStepCount() < count) stirStep();
    }
    void pressNext() {
        lark::Vec2 at = meat()->getNextButton()->position();
        tap(at.x, at.y);
    }

    float angle_ = 0;
};

TEST_F(MakeMeatTest, EverythingEntersFromOneScreenAwayAndSettlesAtHome) {
    struct Case {
        float frameW, frameH;
    } screens[] = {{1024, 768}, {1920, 1080}};
    for (const Case& s : screens) {
        fit(s.frameW, s.frameH);
        float w = KelVisibleRect::getGlvisibleSize().width;
        lark::Scene* built = MakeMeat::scene();
        built->retain();
        auto* m = static_cast<MakeMeat*>(built->children().front());
        EXPECT_NEAR(m->getPlate()->positionX(), design(370, 0).x - w, kTol);
        for (int tag : kIngredients)
            EXPECT_NEAR(m->item(tag)->positionX(), homeOf(tag).x + w, kTol);
        EXPECT_FLOAT_EQ(m->getNextButton()->scale(), 0);
        start(built);
        built->release();
        EXPECT_EQ(runningName(), "MakeMeat");

        seconds(0.6);
        EXPECT_NEAR(m->getPlate()->positionX(), design(370, 434.5f).x, kTol);
        EXPECT_NEAR(m->getPlate()->positionY(), design(370, 434.5f).y, kTol);
        for (int tag : kIngredients) {
            EXPECT_NEAR(m->item(tag)->positionX(), homeOf(tag).x, kTol);
            EXPECT_NEAR(m->item(tag)->positionY(), homeOf(tag).y, kTol);
        }
        seconds(0.3);
        EXPECT_NE(m->item(MakeMeat::kEggTag)->rotation(), 0);   // the wiggle
        seconds(0.4);
        for (int tag : kIngredients) EXPECT_NEAR(m->item(tag)->rotation(), 0, kTol);
    }
}

TEST_F(MakeMeatTest, AnItemCannotBePickedUpUntilItsWiggleIsOver) {
    start(MakeMeat::scene());
    seconds(1.0);
    lark::Vec2 soy = homeOf(MakeMeat::kSoyTag);
    drag(soy.x, soy.y, soy.x - 100, soy.y, 0.1);
    EXPECT_NEAR(meat()->item(MakeMeat::kSoyTag)->positionX(), soy.x, kTol);
    seconds(0.4);
    down(soy.x, soy.y);
    move(soy.x - 100, soy.y);
    EXPECT_NEAR(meat()->item(MakeMeat::kSoyTag)->positionX(), soy.x - 100, kTol);
    EXPECT_EQ(meat()->item(MakeMeat::kSoyTag)->zOrder(), 101);   // above its neighbours
}

// Later ingredients pour over earlier ones, whatever they are.
TEST_F(MakeMeatTest, OverlaysAreStackedInTheOrderTheIngredientsArrive) {
    const std::vector<int> orders[] = {
        {MakeMeat::kSoyTag, MakeMeat::kSaltTag, MakeMeat::kEggTag},
        {MakeMeat::kEggTag, MakeMeat::kSoyTag, MakeMeat::kSaltTag},
        {MakeMeat::kSaltTag, MakeMeat::kEggTag, MakeMeat::kSoyTag},
    };
    for (const std::vector<int>& order : orders) {
        MakeMeat* m = play();
        for (int tag : kIngredients) EXPECT_EQ(m->getOverlay(tag)->opacity(), 0);
        int z = 6;
        for (int tag : order) {
            add(tag);
            frames(1);
            EXPECT_EQ(m->getOverlay(tag)->opacity(), 255);
            EXPECT_EQ(m->getOverlay(tag)->zOrder(), z++);
        }
        EXPECT_EQ(m->getStepCount(), 3);
        std::vector<std::string> sounds;
        for (int tag : order)
            sounds.push_back(tag == MakeMeat::kEggTag ? "sound/addegg.mp3" : "sound/addIngredient.mp3");
        EXPECT_EQ(traced("sound"), sounds);
        trace_.clear();
    }
}

// The plate spans 150..590 by 214.5..654.5; the bottle is 100 x 220.
TEST_F(MakeMeatTest, AnIngredientIsJudgedByItsCentreNotByTheFinger) {
    struct Case {
        const char* what;
        float gripY;          // where on the bottle the finger holds it, from its centre
        lark::Vec2 centreTo;  // where the bottle's centre is let go
        bool added;
    } cases[] = {
        {"centre on the plate, finger above it", 100, {393, 559.5f}, true},
        {"finger on the plate, centre above it", -100, {393, 680}, false},
    };
    for (const Case& c : cases) {
        MakeMeat* m = play();
        TouchSprite* soy = m->item(MakeMeat::kSoyTag);
        lark::Vec2 home = homeOf(MakeMeat::kSoyTag);
        drag(home.x, home.y + c.gripY, c.centreTo.x, c.centreTo.y + c.gripY, 0.2);
        frames(1);
        EXPECT_EQ(m->getStepCount(), c.added ? 1 : 0) << c.what;
        if (c.added) {
            EXPECT_EQ(m->getCurrentItem(), nullptr) << c.what;
        } else {
            EXPECT_EQ(soy->position(), home) << c.what << ": back home at once";
            EXPECT_EQ(m->getCurrentItem(), soy) << c.what;
        }
    }
}

TEST_F(MakeMeatTest, AnIngredientFlyingOffCannotBeCaughtAndLeavesTheScene) {
    MakeMeat* m = play();
    TouchSprite* salt = m->item(MakeMeat::kSaltTag);
    add(MakeMeat::kSaltTag);
    frames(5);
    lark::Vec2 flying = salt->position();
    down(flying.x, flying.y);
    move(flying.x - 200, flying.y);
    EXPECT_GT(salt->positionX(), flying.x);   // still on its way out
    up(flying.x - 200, flying.y);
    EXPECT_EQ(m->getStepCount(), 1);
    seconds(1.3);
    EXPECT_EQ(salt->parent(), nullptr);
}

TEST_F(MakeMeatTest, TheThirdIngredientBringsThePlateToTheCentreAndTheSpoonIn) {
    struct Case {
        float frameW, frameH;
    } screens[] = {{1024, 768}, {1920, 1080}};
    for (const Case& s : screens) {
        fit(s.frameW, s.frameH);
        MakeMeat* m = readyToStir();
        float centreX = KelVisibleRect::getCenterOfScene().x;
        EXPECT_NEAR(m->getPlate()->positionX(), centreX, kTol);
        TouchSprite* spoon = m->item(MakeMeat::kSpoonTag);
        EXPECT_NEAR(spoon->positionX(), centreX, kTol);
        EXPECT_NEAR(spoon->positionY(), design(0, 435.5f).y, kTol);
        EXPECT_EQ(spoon->anchorPoint(), lark::Vec2(0, 0));
        EXPECT_TRUE(m->isTouchEnabled());
    }
}

TEST_F(MakeMeatTest, StirringTurnsTheBeefAlongWithTheSpoonAndCountsEachMove) {
    MakeMeat* m = readyToStir();
    grabSpoon();
    EXPECT_EQ(traced("sound").back(), "sound/stir the batter.mp3");
    EXPECT_NE(SoundPlayer::getInstance()->getStirringEffectId(), 0u);
    int count = m->getStepCount();
    float before = m->getBeef()->rotation();
    for (int i = 0; i < kMovesPerTurn; ++i) stirStep();
    EXPECT_EQ(m->getStepCount(), count + kMovesPerTurn);
    // One counter-clockwise turn of the spoon turns the beef counter-clockwise by
    // 2π × 31.4159 degrees.
    EXPECT_NEAR(m->getBeef()->rotation() - before, -2 * kPi * 31.41592653589793, 0.05);
    up(fingerFor(angle_).x, fingerFor(angle_).y);
    EXPECT_EQ(SoundPlayer::getInstance()->getStirringEffectId(), 0u);   // the loop stopped
}

// Crossing the line to the left of the plate's centre, atan2 jumps from +π to −π.
TEST_F(MakeMeatTest, TheJumpAtHalfATurnReusesThePreviousStep) {
    MakeMeat* m = readyToStir();
    grabSpoon();
    float stepDegrees = static_cast<float>(2 * kPi / kMovesPerTurn * 31.41592653589793);
    float largest = 0;
    for (int i = 0; i < kMovesPerTurn; ++i) {
        float before = m->getBeef()->rotation();
        stirStep();
        largest = std::fmax(largest, std::fabs(m->getBeef()->rotation() - before));
    }
    EXPECT_NEAR(largest, stepDegrees, 0.01);
}

TEST_F(MakeMeatTest, MovesOutsideThePlateMoveTheSpoonButNeitherTurnNorCount) {
    MakeMeat* m = readyToStir();
    grabSpoon();
    stirStep();
    TouchSprite* spoon = m->item(MakeMeat::kSpoonTag);
    int count = m->getStepCount();
    float rotation = m->getBeef()->rotation();
    lark::Vec2 corner = spoon->position();
    lark::Rect plate = m->getPlate()->boundingBox();
    lark::Vec2 finger = fingerFor(angle_);
    lark::Vec2 outside(plate.maxX() + 10, finger.y);
    move(outside.x, outside.y);
    EXPECT_NEAR(spoon->positionX(), corner.x + (outside.x - finger.x), kTol);
    EXPECT_EQ(m->getStepCount(), count);
    EXPECT_EQ(m->getBeef()->rotation(), rotation);
}

TEST_F(MakeMeatTest, TheBeefTakesFourLooksAndTheNextButtonComesUpOnce) {
    MakeMeat* m = readyToStir();
    lark::MenuItemSprite* next = m->getNextButton();
    grabSpoon();
    struct Look {
        int count;
        const char* file;
    } looks[] = {
        {100, "hamburger_images/beef1.png"},
        {200, "hamburger_images/beef2.png"},
        {300, "hamburger_images/beef3.png"},
        {400, "hamburger_images/beef4.png"},
    };
    for (const Look& l : looks) {
        stirUntil(l.count - 1);
        EXPECT_NE(m->getBeef()->texture(), look(l.file)) << "at " << l.count - 1;
        if (l.count == 100) {
            EXPECT_EQ(m->getBeef()->childrenCount(), 3u);
        }
        EXPECT_FALSE(next->isVisible());
        stirStep();
        EXPECT_EQ(m->getBeef()->texture(), look(l.file)) << "at " << l.count;
        if (l.count == 100) {
            EXPECT_EQ(m->getBeef()->childrenCount(), 0u);   // the overlays are mixed in
        }
    }
    EXPECT_TRUE(next->isVisible());
    frames(17);   // with the frame of the 400th move: 0.3 s
    EXPECT_FLOAT_EQ(next->scale(), 1.0f);
    seconds(0.2);
    float pulsing = next->scale();
    EXPECT_LT(pulsing, 1.0f);
    for (int i = 0; i < 5; ++i) stirStep();   // counts 401 to 405 keep the pulse going
    EXPECT_LT(next->scale(), pulsing);
    seconds(0.4);
    EXPECT_GT(next->scale(), 0.8f);
    EXPECT_EQ(next->numberOfRunningActions(), 1u);
}

TEST_F(MakeMeatTest, TheNextButtonTakesNoPressBeforeItComesUp) {
    MakeMeat* m = readyToStir();
    tap(m->getNextButton()->positionX(), m->getNextButton()->positionY());
    tap(45, 45);
    EXPECT_EQ(m->getNextPresses(), 0);
}

TEST_F(MakeMeatTest, NextShowsThePattyFirstAndThenAsksForTheFrying) {
    MakeMeat* m = readyToStir();
    grabSpoon();
    stirUntil(400);
    up(fingerFor(angle_).x, fingerFor(angle_).y);
    seconds(0.5);

    pressNext();
    EXPECT_EQ(m->getNextPresses(), 1);
    EXPECT_EQ(m->getBeef()->texture(), look("hamburger_images/meat_pie0_palate.png"));
    EXPECT_EQ(m->getBeef()->rotation(), 0);
    EXPECT_FALSE(m->isTouchEnabled());
    EXPECT_FALSE(lark::TouchDispatcher::instance()->hasListener(m));
    TouchSprite* spoon = m->item(MakeMeat::kSpoonTag);
    seconds(0.6);
    EXPECT_EQ(spoon->parent(), nullptr);

    // The second press leads on at once; the station is kept to look at after it has gone.
    m->retain();
    lark::Vec2 next = m->getNextButton()->position();
    down(next.x, next.y);
    lark::TouchDispatcher::instance()->touchesEnded(0, next);
    EXPECT_EQ(m->getNextPresses(), 2);
    frames(1);
    EXPECT_EQ(runningName(), "BakeMeat");
    // A press that still reaches the station only sounds.
    m->onBtnClicked(m->getNextButton());
    frames(1);
    EXPECT_EQ(m->getNextPresses(), 3);
    EXPECT_EQ(traced("scene").back(), "BakeMeat");
    std::vector<std::string> sounds = traced("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/next.mp3"), 3);
    m->release();
}

// The soy bottle is the one item that reports to the scene; while it is on stage, going to
// the background drops whatever is dragged as if the finger had lifted.
TEST_F(MakeMeatTest, GoingToTheBackgroundMidDragEndsTheDrag) {
    struct Case {
        const char* what;
        lark::Vec2 eggTo;   // where the egg is held when the application goes away
        bool added;
    } cases[] = {
        {"held over the plate", {370, 434.5f}, true},
        {"held beside it", {700, 150}, false},
    };
    for (const Case& c : cases) {
        MakeMeat* m = play();
        TouchSprite* egg = m->item(MakeMeat::kEggTag);
        lark::Vec2 home = homeOf(MakeMeat::kEggTag);
        down(home.x, home.y);
        move(c.eggTo.x, c.eggTo.y);
        goToBackground();
        frames(1);
        EXPECT_EQ(m->getStepCount(), c.added ? 1 : 0) << c.what;
        if (!c.added) {
            EXPECT_EQ(egg->position(), home) << c.what;
        }
    }
}

TEST_F(MakeMeatTest, OnceTheSoyBottleHasGoneTheBackgroundNoLongerEndsADrag) {
    MakeMeat* m = play();
    add(MakeMeat::kSoyTag);
    seconds(1.4);   // poured, flown off and removed
    TouchSprite* egg = m->item(MakeMeat::kEggTag);
    lark::Vec2 home = homeOf(MakeMeat::kEggTag);
    down(home.x, home.y);
    move(700, 150);
    goToBackground();
    frames(1);
    EXPECT_EQ(egg->position(), lark::Vec2(700, 150));
    EXPECT_EQ(m->getCurrentItem(), egg);
}

TEST_F(MakeMeatTest, TheFirstNextPressWithAFingerStillOnTheSpoonStopsTheStirring) {
    MakeMeat* m = readyToStir();
    const unsigned mark = effectMark();
    grabSpoon();
    stirUntil(400);
    seconds(0.5);   // the next button has come up; the finger stays on the spoon
    ASSERT_EQ(soundingSince(mark), 1) << "stirring";
    unsigned stirring = SoundPlayer::getInstance()->getStirringEffectId();
    lark::Vec2 next = m->getNextButton()->position();
    auto* touches = lark::TouchDispatcher::instance();
    touches->touchesBegan(1, next);
    frames(1);
    touches->touchesEnded(1, next);
    frames(1);
    ASSERT_EQ(m->getNextPresses(), 1);
    EXPECT_FALSE(lark::AudioEngine::instance().isEffectPlaying(stirring)) << "the stirring stops with the touches";
    EXPECT_EQ(SoundPlayer::getInstance()->getStirringEffectId(), 0u);
    up(fingerFor(angle_).x, fingerFor(angle_).y);
    EXPECT_EQ(SoundPlayer::getInstance()->getStirringEffectId(), 0u);
}

TEST_F(MakeMeatTest, LeavingMidStirStopsTheStirring) {
    readyToStir();
    unsigned mark = effectMark();
    grabSpoon();
    for (int i = 0; i < 10; ++i) stirStep();
    ASSERT_EQ(soundingSince(mark), 1);
    back();
    pressDialogButton(MyDialog::kYesButton);
    frames(2);
    ASSERT_EQ(runningName(), "MainMenu");
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "the stirring has stopped (the yes only clicks)";
    EXPECT_EQ(SoundPlayer::getInstance()->getStirringEffectId(), 0u);
}

}  // namespace
