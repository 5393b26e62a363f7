// Patty frying played headless: the hop, the drop on the flame by the patty's centre, the
// spatula's demonstration and the flip by its blade square, serving, and the frying loop
// across the background and back.
#include <gtest/gtest.h>

#include <cmath>

#include "MakeHamburgerStage.h"
#include "audio/AudioEngine.h"
#include "kitchen/burger/BakeMeat.h"
#include "nodes/ParticleSystem.h"
#include "shell/AppDelegate.h"
#include "shell/MyDialog.h"
#include "shell/SoundPlayer.h"
#include "ui/MenuItem.h"
#include "utils/NextButton.h"

namespace {

constexpr float kTol = 0.01f;
const char* const kRawLook = "hamburger_images/meat_pie1_palate.png";
const char* const kCookedLook = "hamburger_images/Cooked meat pie1_palate.png";
const char* const kOilLook = "hamburger_images/oil0.png";

// The design layout on a 1024 x 768 screen: the stove's centre, where the patty fries.
const lark::Vec2 kStove(622.5f, 400.5f);
const lark::Vec2 kPlateSpot(180, 614);
// The spatula's centre at rest: its upper-left corner on the stove's centre (250 x 283).
const lark::Vec2 kSpatulaRest(622.5f + 125, 400.5f - 141.5f);
// From the spatula's centre to the centre of its 134-point blade square.
const lark::Vec2 kBladeSquareCentre(-125 + 67, 141.5f - 67);

// Seconds: the hop is over; from the drop until the spatula can be taken; from the flip
// until the cooked patty can be taken.
constexpr double kHopOver = 1.7;
constexpr double kUntilSpatula = 0.3 + 3.0 + 1.0 + 2 * 0.8 + 0.1;
constexpr double kUntilCooked = 4.0 + 1.6 + 0.1;

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class BakeMeatTest : public burger::StationStage {
protected:
    void SetUp() override {
        StationStage::SetUp();
        scene_ = show(BakeMeat::create());
        ASSERT_NE(scene_, nullptr);
    }

    TouchSprite* patty() const { return scene_->getPatty(); }
    TouchSprite* spatula() const { return scene_->getSpatula(); }

    void fry() {
        seconds(kHopOver);
        carry(patty(), kStove);
        ASSERT_EQ(patty()->tag(), BakeMeat::kFryingPattyTag) << "the patty did not land on the flame";
    }
    void spatulaReady() {
        fry();
        seconds(kUntilSpatula);
        ASSERT_TRUE(spatula()->getTouchEnble());
    }
    /// Drops the spatula so that its blade square is centred on the patty.
    void flip() {
        spatulaReady();
        carry(spatula(), patty()->position() - kBladeSquareCentre);
    }
    void cooked() {
        flip();
        seconds(kUntilCooked);
        ASSERT_TRUE(patty()->getTouchEnble());
    }
    void serve() {
        cooked();
        carry(patty(), kPlateSpot);
        frames(30);
    }



    BakeMeat* scene_ = nullptr;
};

TEST_F(BakeMeatTest, ThePattyWaitsOnThePlateAndTheSpatulaOffScreen) {
    EXPECT_EQ(runningName(), "BakeMeat");
    EXPECT_EQ(patty()->tag(), BakeMeat::kRawPattyTag);
    EXPECT_TRUE(shows(patty(), kRawLook));
    EXPECT_NEAR(scene_->getPlate()->positionX(), kPlateSpot.x, kTol);
    EXPECT_NEAR(scene_->getFlameCentre().x, kStove.x, kTol);
    EXPECT_NEAR(scene_->getFlameCentre().y, kStove.y, kTol);
    EXPECT_NEAR(spatula()->positionX(), kSpatulaRest.x + 1024, kTol);
    EXPECT_NEAR(spatula()->positionY(), kSpatulaRest.y, kTol);
    EXPECT_FALSE(spatula()->getTouchEnble());
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    ASSERT_NE(scene_->getOilParticles(), nullptr);
    EXPECT_TRUE(scene_->getOilParticles()->isActive());
}

TEST_F(BakeMeatTest, ThePattyCannotBeTakenWhileItHopsButCanOnceTheHopIsOver) {
    seconds(1.0);
    EXPECT_GT(patty()->positionY(), kPlateSpot.y - 1) << "the patty hops above its plate";
    carry(patty(), kStove);
    EXPECT_EQ(patty()->tag(), BakeMeat::kRawPattyTag) << "taken while hopping";
    seconds(0.5);
    EXPECT_NEAR(patty()->positionX(), kPlateSpot.x, kTol);
    EXPECT_NEAR(patty()->positionY(), kPlateSpot.y, kTol) << "the hop ends where it began";
    carry(patty(), kStove);
    EXPECT_EQ(patty()->tag(), BakeMeat::kFryingPattyTag);
}

// Drops judged by the patty's centre: grabbed 80 points off centre, the finger and the
// centre end up on different sides of the target's edge.
struct Drop {
    const char* what;
    bool cooked;           // serving the fried patty onto the plate, else raw onto the flame
    lark::Vec2 centreTo;   // where the patty's centre is let go
    lark::Vec2 grab;       // the finger's offset from the centre
    bool lands;
};

class BakeMeatDropTest : public BakeMeatTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(BakeMeatDropTest, ADropCountsByThePattysCentreNotByTheFinger) {
    const Drop& drop = GetParam();
    if (drop.cooked)
        cooked();
    else
        seconds(kHopOver);
    carry(patty(), drop.centreTo, drop.grab);
    frames(30);
    lark::Vec2 rest = patty()->position();
    if (drop.cooked) {
        lark::Vec2 want = drop.lands ? kPlateSpot : kStove;
        EXPECT_LT(distance(rest, want), kTol) << "at " << rest.x << ", " << rest.y;
        EXPECT_EQ(scene_->getNextButton()->isVisible(), drop.lands);
    } else {
        lark::Vec2 want = drop.lands ? kStove : kPlateSpot;
        EXPECT_LT(distance(rest, want), kTol) << "at " << rest.x << ", " << rest.y;
        EXPECT_EQ(patty()->tag(), drop.lands ? BakeMeat::kFryingPattyTag : BakeMeat::kRawPattyTag);
    }
}

// The flame's box (330 x 330 around the stove's centre) runs from x 457.5; the plate's
// (220 x 150 around the plate spot) to x 290.
INSTANTIATE_TEST_SUITE_P(
    Patty, BakeMeatDropTest,
    ::testing::Values(
        Drop{"centre just inside the flame, finger outside", false, {467.5f, 400.5f}, {-80, 0}, true},
        Drop{"finger inside the flame, centre outside", false, {447.5f, 400.5f}, {80, 0}, false},
        Drop{"centre just inside the plate, finger outside", true, {285, 614}, {80, 0}, true},
        Drop{"finger on the plate, centre outside", true, {295, 614}, {-80, 0}, false}),
    [](const ::testing::TestParamInfo<Drop>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(BakeMeatTest, APattyLetGoOnTheFlameEdgeFries) {
    seconds(kHopOver);
    jump(patty(), {457.5f, 400.5f});
    EXPECT_EQ(patty()->tag(), BakeMeat::kFryingPattyTag);
}

TEST_F(BakeMeatTest, OnTheFlameThePattyFriesAndTheSpatulaShowsTheWayTwice) {
    unsigned mark = effectMark();
    fry();
    frames(20);
    EXPECT_LT(distance(patty()->position(), kStove), kTol);
    EXPECT_FALSE(patty()->getTouchEnble());
    EXPECT_NE(SoundPlayer::getInstance()->getFryingEffectId(), 0u);
    EXPECT_EQ(soundingSince(mark), 1) << "the frying loop sizzles";
    carry(patty(), kPlateSpot);
    EXPECT_LT(distance(patty()->position(), kStove), kTol) << "a frying patty cannot be taken";

    // The blade point dips to the patty twice and the spatula comes back to rest.
    int dips = 0;
    bool touching = false;
    for (int i = 0; i < static_cast<int>(kUntilSpatula * 60); ++i) {
        frames(1);
        lark::Vec2 blade = scene_->getBladePoint() + (spatula()->position() - kSpatulaRest);
        bool now = distance(blade, patty()->position()) < 0.5f;
        if (now && !touching) ++dips;
        touching = now;
    }
    EXPECT_EQ(dips, 2);
    EXPECT_LT(distance(spatula()->position(), kSpatulaRest), kTol);
    EXPECT_TRUE(spatula()->getTouchEnble());
}

TEST_F(BakeMeatTest, ASpatulaLetGoBesideThePattyStaysWhereItWasDroppedAndCanBeTriedAgain) {
    spatulaReady();
    const lark::Vec2 beside(900, 300);
    carry(spatula(), beside);
    seconds(2);
    EXPECT_LT(distance(spatula()->position(), beside), kTol);
    EXPECT_EQ(spatula()->rotation(), 0) << "no flip";
    EXPECT_TRUE(shows(patty(), kRawLook));

    carry(spatula(), patty()->position() - kBladeSquareCentre);
    seconds(0.6);
    EXPECT_TRUE(shows(patty(), kCookedLook)) << "the second try flips";
}

TEST_F(BakeMeatTest, TheFingerDoesNotCountOnlyTheBladeSquare) {
    spatulaReady();
    // Grabbed by the handle's end, the finger ends right on the patty but the square is far off.
    lark::Vec2 grab(100, -120);
    carry(spatula(), patty()->position() - grab, grab);
    seconds(1);
    EXPECT_TRUE(shows(patty(), kRawLook));
    EXPECT_TRUE(spatula()->getTouchEnble());
}

TEST_F(BakeMeatTest, TheFlipTurnsTheSpatulaCooksThePattyAndSendsTheSpatulaAway) {
    flip();
    EXPECT_FALSE(spatula()->getTouchEnble());
    seconds(0.5);
    EXPECT_NEAR(spatula()->rotation(), 60, 0.5f);
    EXPECT_TRUE(shows(patty(), kCookedLook));
    TouchSprite* gone = spatula();
    seconds(1.6);
    EXPECT_EQ(spatula(), nullptr) << "the scene has forgotten the spatula";
    EXPECT_EQ(gone->parent(), nullptr) << "the spatula has left";
    EXPECT_FALSE(patty()->getTouchEnble());
    seconds(kUntilCooked - 2.1);
    EXPECT_TRUE(patty()->getTouchEnble()) << "after the second hop the patty can be served";
    EXPECT_LT(distance(patty()->position(), kStove), kTol);
}

TEST_F(BakeMeatTest, ServingPutsTheFireOutSilencesTheFryingAndBringsUpNext) {
    unsigned mark = effectMark();
    serve();
    EXPECT_LT(distance(patty()->position(), kPlateSpot), kTol);
    EXPECT_EQ(scene_->getFlame(), nullptr);
    EXPECT_EQ(scene_->getOilParticles(), nullptr);
    EXPECT_TRUE(shows(scene_->getOil(), kOilLook));
    EXPECT_EQ(scene_->getOil()->numberOfRunningActions(), 0u);
    EXPECT_EQ(SoundPlayer::getInstance()->getFryingEffectId(), 0u);
    EXPECT_EQ(traced("sound").back(), "sound/game_right.mp3") << "the served patty chimes";
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "the frying is silenced";
    EXPECT_TRUE(scene_->getNextButton()->isVisible());
    EXPECT_GT(scene_->getNextButton()->scale(), 0.5f);

    // The scene ignores touches now; the next button still answers.
    carry(patty(), kStove);
    EXPECT_LT(distance(patty()->position(), kPlateSpot), kTol);
    lark::Vec2 next = NextButton::place();
    tap(next.x, next.y);
    frames(1);
    EXPECT_EQ(runningName(), "CutTomato");
}

TEST_F(BakeMeatTest, FryingAcrossTheBackgroundComesBackWithExactlyOneLoopAndServingSilencesAll) {
    AppDelegate app;
    unsigned mark = effectMark();
    fry();
    unsigned loop = SoundPlayer::getInstance()->getFryingEffectId();
    app.applicationDidEnterBackground();
    EXPECT_EQ(soundingSince(mark), 0) << "silent in the background";
    EXPECT_TRUE(lark::AudioEngine::instance().isEffectPaused(loop));
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_EQ(soundingSince(mark), 1) << "one loop after coming back";
    EXPECT_TRUE(lark::AudioEngine::instance().isEffectPaused(loop)) << "the old loop stays paused";

    seconds(kUntilSpatula);
    carry(spatula(), patty()->position() - kBladeSquareCentre);
    seconds(kUntilCooked);
    carry(patty(), kPlateSpot);
    frames(1);
    EXPECT_EQ(traced("sound").back(), "sound/game_right.mp3") << "the served patty chimes";
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "every loop is silenced";
    EXPECT_FALSE(lark::AudioEngine::instance().isEffectPaused(loop)) << "the paused loop is gone too";
}

TEST_F(BakeMeatTest, GoingAwayMidDragDropsThePattyUntilTheSpatulaHasLeft) {
    AppDelegate app;
    seconds(kHopOver);
    lark::Vec2 from = patty()->position();
    down(from.x, from.y);
    move(kStove.x, kStove.y);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(20);
    EXPECT_EQ(patty()->tag(), BakeMeat::kFryingPattyTag) << "dropped on the flame as if lifted";
    up(kStove.x, kStove.y);

    seconds(kUntilSpatula);
    carry(spatula(), patty()->position() - kBladeSquareCentre);
    seconds(kUntilCooked);
    // The spatula is gone: nobody ends the drag now, the finger still holds the patty.
    down(kStove.x, kStove.y);
    move(kPlateSpot.x, kPlateSpot.y);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(20);
    EXPECT_FALSE(scene_->getNextButton()->isVisible());
    EXPECT_LT(distance(patty()->position(), kPlateSpot), kTol);
    up(kPlateSpot.x, kPlateSpot.y);
    frames(20);
    EXPECT_TRUE(scene_->getNextButton()->isVisible()) << "served when the finger lifts";
}

TEST_F(BakeMeatTest, LeavingMidFryStopsTheSizzleAndNoReturnFromTheBackgroundStartsItAgain) {
    AppDelegate app;
    unsigned mark = effectMark();
    fry();
    back();
    pressDialogButton(MyDialog::kYesButton);
    frames(2);
    ASSERT_EQ(runningName(), "MainMenu");
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "no sizzle in the main menu (the yes only clicks)";
    EXPECT_EQ(SoundPlayer::getInstance()->getFryingEffectId(), 0u);
    size_t seen = trace_.size();
    for (int trip = 0; trip < 3; ++trip) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        frames(1);
    }
    EXPECT_EQ(soundingSince(mark), 0);
    for (size_t i = seen; i < trace_.size(); ++i) EXPECT_NE(trace_[i], "sound sound/fry.m4a");
}

}  // namespace
