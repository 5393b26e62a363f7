// Burger stacking played headless: the plates' entry, one ingredient at a time, drops by the
// item's centre, the plates closing up around the screen's centre with the homes moving
// along, the missed patty's smaller size, and the step on after the top bun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "MakeHamburgerStage.h"
#include "kitchen/burger/MakeHamburger.h"
#include "shell/AppDelegate.h"
#include "utils/KelVisibleRect.h"

namespace {

using namespaceKel::KelVisibleRect;

constexpr float kTol = 0.01f;
constexpr float kPlateScale = 0.7718121f;

// The design layout on a 1024 x 768 screen.
const lark::Vec2 kBun(528, 315);
const float kHomesX[] = {172, 393, 649, 884};   // lettuce, patty, tomato, top bun
const float kPlatesY = 614;
const int kTags[] = {MakeHamburger::kLettuceTag, MakeHamburger::kPattyTag,
                     MakeHamburger::kTomatoTag, MakeHamburger::kTopBunTag};

// Seconds: until the lettuce can be taken; after each stacked ingredient until the next can.
// The scene goes on 2.3 s after the top bun, and the layer with it: tests look before that.
constexpr double kEntry = 0.4 + 0.3 + 0.1 + 0.2 + 0.5 + 0.8 + 0.3 + 0.1;
constexpr double kNextReady[] = {0.6 + 0.8 + 0.1, 0.3 + 0.8 + 0.1, 0.6 + 0.8 + 0.1};
constexpr double kTopBunSettled = 0.5;   // well before the step to the presentation

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class MakeHamburgerTest : public burger::StationStage {
protected:
    void SetUp() override {
        StationStage::SetUp();
        begin();
    }

    void begin() {
        scene_ = show(MakeHamburger::create());
        ASSERT_NE(scene_, nullptr);
    }

    TouchSprite* item(int index) const { return scene_->item(kTags[index]); }
    lark::Vec2 home(int index) const { return scene_->homeOf(item(index)); }

    /// Stacks ingredient `index` and waits until the next one can be taken (or the top bun
    /// has settled).
    void stack(int index) {
        carry(item(index), scene_->getBun()->position());
        ASSERT_FALSE(scene_->isWaiting(item(index))) << "ingredient " << index << " missed the bun";
        seconds(index < 3 ? kNextReady[index] : kTopBunSettled);
    }

    /// The horizontal centre of the visible area, around which the plates close up.
    static float screenCentreX() {
        return KelVisibleRect::getOriginalPoint().x + KelVisibleRect::getGlvisibleSize().width / 2;
    }

    MakeHamburger* scene_ = nullptr;
};

TEST_F(MakeHamburgerTest, ThePlatesSlideInAfterTheBunPopsAndOnlyTheLettuceGetsReady) {
    EXPECT_EQ(runningName(), "MakeHamburger");
    EXPECT_EQ(scene_->getBun()->scale(), 0);
    EXPECT_NEAR(scene_->getPlate(1)->positionX(), 172 + 1024, kTol) << "one screen to the right";
    EXPECT_NEAR(item(1)->scale(), MakeHamburger::kPattyStartScale, 1e-6f);
    seconds(1.5);
    EXPECT_NEAR(scene_->getBun()->scale(), 1, 1e-5f);
    EXPECT_LT(distance(scene_->getBoard()->position(), {527.5f, 311}), kTol);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(distance(item(i)->position(), home(i)), kTol);
        EXPECT_NEAR(home(i).x, kHomesX[i], kTol);
        EXPECT_NEAR(home(i).y, kPlatesY, kTol);
        EXPECT_FALSE(item(i)->getTouchEnble());
    }
    seconds(kEntry - 1.5);
    EXPECT_TRUE(item(0)->getTouchEnble());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(item(i)->getTouchEnble()) << i;
}

TEST_F(MakeHamburgerTest, OnlyTheOneReadyIngredientReactsToAFinger) {
    seconds(kEntry);
    for (int i = 1; i < 4; ++i) {
        carry(item(i), kBun);
        EXPECT_EQ(scene_->getCurrentItem(), nullptr);
        EXPECT_TRUE(scene_->isWaiting(item(i)));
        EXPECT_LT(distance(item(i)->position(), home(i)), kTol);
    }
    lark::Vec2 plate = centreOf(scene_->getPlate(2));
    drag(plate.x, plate.y - 60, kBun.x, kBun.y);
    EXPECT_LT(distance(scene_->getPlate(2)->position(), {411, kPlatesY}), kTol) << "plates stay";
}

// Drops judged by the lettuce's centre: held 40 points above or below its centre, the finger
// and the centre end up on different sides of the bun's edge (the bun's box ends at y 365).
struct Drop {
    const char* what;
    lark::Vec2 centreTo;
    lark::Vec2 grab;
    bool stacks;
};

class MakeHamburgerDropTest : public MakeHamburgerTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(MakeHamburgerDropTest, ADropCountsByTheIngredientsCentreNotByTheFinger) {
    seconds(kEntry);
    carry(item(0), GetParam().centreTo, GetParam().grab);
    seconds(0.5);
    bool stacks = GetParam().stacks;
    EXPECT_LT(distance(item(0)->position(), stacks ? kBun : home(0)), kTol);
    EXPECT_NEAR(item(0)->scale(), stacks ? 1.0f : kPlateScale, 1e-6f);
    EXPECT_EQ(scene_->isWaiting(item(0)), !stacks);
}

INSTANTIATE_TEST_SUITE_P(
    Lettuce, MakeHamburgerDropTest,
    ::testing::Values(Drop{"centre just on the bun, finger above it", {528, 360}, {0, 40}, true},
                      Drop{"finger on the bun, centre above it", {528, 370}, {0, -40}, false},
                      Drop{"centre on the bun, finger far to the side", {420, 300}, {-90, 0}, true}),
    [](const ::testing::TestParamInfo<Drop>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(MakeHamburgerTest, TheIngredientsStackInTheirOrderAndThePlatesLeave) {
    seconds(kEntry);
    const lark::Vec2 places[] = {kBun, kBun - lark::Vec2(20, 0), kBun, kBun};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        stack(i);
        EXPECT_LT(distance(item(i)->position(), places[i]), kTol);
        EXPECT_EQ(item(i)->scale(), 1.0f);
        lark::Sprite* plate = scene_->getPlate(i + 1);
        EXPECT_TRUE(!plate || plate->boundingBox().maxX() < 0) << "its plate has left";
        EXPECT_FALSE(item(i)->getTouchEnble());
        if (i < 3) {
            EXPECT_TRUE(item(i + 1)->getTouchEnble());
        }
    }
    // Drawn in the order they were stacked: the top bun over all.
    const auto& children = scene_->children();
    auto at = [&](int i) { return std::find(children.begin(), children.end(), item(i)) - children.begin(); };
    EXPECT_LT(at(0), at(1));
    EXPECT_LT(at(1), at(2));
    EXPECT_LT(at(2), at(3));
    int selects = 0;
    for (const std::string& file : traced("sound")) selects += file == "sound/select.mp3";
    EXPECT_EQ(selects, 4);
}

TEST_F(MakeHamburgerTest, AMissedPattyGoesHomeSmallerThanItStarted) {
    seconds(kEntry);
    stack(0);
    carry(item(1), {300, 480});
    seconds(0.5);
    EXPECT_LT(distance(item(1)->position(), home(1)), kTol);
    EXPECT_NEAR(item(1)->scale(), MakeHamburger::kPattyMissScale, 1e-6f);
    EXPECT_LT(item(1)->scale(), MakeHamburger::kPattyStartScale);
    EXPECT_TRUE(scene_->isWaiting(item(1)));
}

// After each close-up the remaining plates stand centred on the visible area, and their
// ingredients' homes have moved with them, so a miss returns to the new place.
class MakeHamburgerCloseUpTest : public MakeHamburgerTest,
                                 public ::testing::WithParamInterface<lark::Size> {
protected:
    void SetUp() override {
        StationStage::SetUp();
        fit(GetParam().width, GetParam().height);
        begin();
    }
};

TEST_P(MakeHamburgerCloseUpTest, TheHomesMoveWithEachCloseUp) {
    seconds(kEntry);
    float cx = screenCentreX();
    float offset = home(0).x - kHomesX[0];   // the design offset of this screen
    // The first and last ingredients still waiting stand symmetric about the screen's centre:
    // patty and top bun after the lettuce, tomato and top bun after the patty, then the top bun.
    for (int stacked = 0; stacked < 3; ++stacked) {
        SCOPED_TRACE(stacked);
        stack(stacked);
        int first = stacked + 1;
        float middle = (home(first).x + home(3).x) / 2;
        EXPECT_NEAR(middle, cx, 1e-3f) << "centred on the screen";
        EXPECT_NEAR(home(3).x - home(first).x, kHomesX[3] - kHomesX[first], 1e-3f)
            << "the spacing stays";
        for (int i = first; i < 4; ++i) {
            EXPECT_LT(distance(item(i)->position(), home(i)), 1e-3f) << "ingredient " << i;
            EXPECT_NEAR(home(i).y, home(0).y, kTol) << "only across";
        }
        // A miss returns the next ingredient to its shifted home.
        carry(item(first), {cx, 500});
        seconds(0.5);
        EXPECT_LT(distance(item(first)->position(), home(first)), 1e-3f);
        EXPECT_NE(home(first).x, kHomesX[first] + offset) << "the home has moved";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MakeHamburgerCloseUpTest,
                         ::testing::Values(lark::Size(1024, 768), lark::Size(1280, 720),
                                           lark::Size(960, 640)),
                         [](const ::testing::TestParamInfo<lark::Size>& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST_F(MakeHamburgerTest, OnTheDesignScreenTheShiftsAreTheExpectedOnes) {
    seconds(kEntry);
    const float after[3][4] = {
        {0, 266.5f, 522.5f, 757.5f},   // lettuce: 512 − (393 + 884) / 2 = −126.5
        {0, 0, 394.5f, 629.5f},        // patty: 512 − (522.5 + 757.5) / 2 = −128
        {0, 0, 0, 512},                // tomato: 512 − 629.5 = −117.5
    };
    for (int stacked = 0; stacked < 3; ++stacked) {
        stack(stacked);
        for (int i = stacked + 1; i < 4; ++i)
            EXPECT_NEAR(home(i).x, after[stacked][i], 1e-3f) << stacked << " " << i;
    }
}

TEST_F(MakeHamburgerTest, TheBurgerGoesOnTwoSecondsAfterTheTopBun) {
    seconds(kEntry);
    for (int i = 0; i < 3; ++i) stack(i);
    carry(item(3), kBun);
    seconds(2.2);
    EXPECT_EQ(runningName(), "MakeHamburger");
    EXPECT_NE(scene_->getPlate(4), nullptr) << "the last plate is still on its way";
    seconds(0.2);
    EXPECT_EQ(runningName(), "HamburgerShare");
}

TEST_F(MakeHamburgerTest, GoingAwayMidDragDropsTheIngredientAsIfLifted) {
    AppDelegate app;
    seconds(kEntry);
    lark::Vec2 from = item(0)->position();
    down(from.x, from.y);
    move(kBun.x, kBun.y);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    seconds(0.5);
    EXPECT_FALSE(scene_->isWaiting(item(0)));
    EXPECT_LT(distance(item(0)->position(), kBun), kTol);
    up(kBun.x, kBun.y);
}

}  // namespace
