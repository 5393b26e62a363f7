// Sausage frying played headless: the grip by the tongs' grip point, the drop into the oil by
// the sausage's centre, the spatula's turn by its tip, the fire put out at the grip in the
// pan, serving, and the frying loop across the background and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "MakeHamburgerStage.h"
#include "audio/AudioEngine.h"
#include "kitchen/hotdog/BakeHotdog.h"
#include "nodes/ParticleSystem.h"
#include "shell/AppDelegate.h"
#include "shell/SoundPlayer.h"
#include "ui/MenuItem.h"
#include "utils/NextButton.h"

namespace {

constexpr float kTol = 0.01f;
const char* const kRawLook = "hotdog_image/sausage.png";
const char* const kBrownLook = "hotdog_image/sausage 2.png";

// The design layout on a 1024 x 768 screen.
const lark::Vec2 kPlate(174, 621.5f);        // the plate at rest, and its 150-point square
const lark::Vec2 kTongsRest(512, 384);       // the tongs once they have come in
const lark::Vec2 kGripAtRest(362 + 60, 284 + 139);
const lark::Vec2 kOil(573, 373);             // the oil: 230 x 230 around it
// Where the grip point is when the sausage lies in the oil, and where the tongs come back to.
const lark::Vec2 kGripInOil = kOil - lark::Vec2(0, 47);
const lark::Vec2 kSpatulaRest(793.5f, 231);
const lark::Vec2 kTipAtRest(668.5f + 80, 89.5f + 222);
constexpr float kGripAngle = 37.4f;

// Seconds: from the entry until the tongs can be taken; from the drop into the oil until the
// spatula can be taken; from the turn until the tongs can be taken again.
constexpr double kTongsReady = 2.3;
constexpr double kSpatulaReady = 4.7;
constexpr double kTongsBack = 3.0;

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class BakeHotdogTest : public burger::StationStage {
protected:
    void SetUp() override {
        StationStage::SetUp();
        scene_ = show(BakeHotdog::create());
        ASSERT_NE(scene_, nullptr);
    }

    lark::Sprite* sausage() const { return scene_->getSausage(); }
    TouchSprite* tongs() const { return scene_->getTongs(); }

    /// The finger takes the tongs by their centre and moves them in one step so that the grip
    /// point arrives at `to`; it stays down unless `lift`.
    void gripPointTo(lark::Vec2 to, bool lift = true) {
        lark::Vec2 from = tongs()->position();
        lark::Vec2 at = from + (to - scene_->gripPoint());
        down(from.x, from.y);
        move(at.x, at.y);
        if (lift) up(at.x, at.y);
    }
    /// The tongs, holding the sausage, bring its centre to `to` and let go.
    void sausageTo(lark::Vec2 to) { gripPointTo(to - lark::Vec2(0, 47)); }

    void ready() {
        seconds(kTongsReady + 0.05);
        ASSERT_TRUE(tongs()->getTouchEnble()) << "the tongs are not ready";
    }
    void gripped() {
        ready();
        gripPointTo(kPlate);
        ASSERT_NEAR(sausage()->rotation(), kGripAngle, kTol) << "not gripped";
    }
    void frying() {
        gripped();
        sausageTo(kOil);
        ASSERT_EQ(tongs()->tag(), BakeHotdog::kTongsFromPanTag) << "not in the oil";
    }
    void spatulaReady() {
        frying();
        seconds(kSpatulaReady + 0.05);
        ASSERT_TRUE(scene_->getSpatula()->getTouchEnble());
    }
    /// The spatula dropped with its tip at `tip`.
    void tipTo(lark::Vec2 tip) {
        TouchSprite* spatula = scene_->getSpatula();
        lark::Vec2 from = spatula->position();
        lark::Vec2 at = from + (tip - kTipAtRest);
        down(from.x, from.y);
        move(at.x, at.y);
        up(at.x, at.y);
    }
    void turned() {
        spatulaReady();
        tipTo(kOil);
        seconds(kTongsBack + 0.05);
        ASSERT_TRUE(tongs()->getTouchEnble());
    }
    void takenOut() {
        turned();
        gripPointTo(kGripInOil + lark::Vec2(0, 5), false);
        ASSERT_EQ(scene_->getFire(), nullptr) << "the grip in the pan did not put the fire out";
    }



    BakeHotdog* scene_ = nullptr;
};

TEST_F(BakeHotdogTest, ThePlateDropsInTheSausagePopsUpAndTheTongsComeIn) {
    EXPECT_EQ(runningName(), "BakeHotdog");
    EXPECT_EQ(sausage()->scale(), 0);
    EXPECT_LT(distance(sausage()->position(), kPlate), kTol) << "on the plate's resting place";
    EXPECT_NEAR(scene_->getPlate()->positionX(), kPlate.x, kTol);
    EXPECT_GT(scene_->getPlate()->positionY(), kPlate.y + 480) << "500 up, just starting to drop";
    EXPECT_NEAR(tongs()->positionX(), 1.5f * 1024, kTol);
    EXPECT_LT(distance(scene_->getSpatula()->position(), kSpatulaRest + lark::Vec2(1024, 0)), kTol);
    EXPECT_LT(distance(scene_->getSpatulaTipAtRest(), kTipAtRest), kTol);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    ASSERT_NE(scene_->getFire(), nullptr);
    EXPECT_GT(scene_->getFire()->numberOfRunningActions(), 0u) << "the fire flickers";
    ASSERT_NE(scene_->getOilBubbles(), nullptr);
    EXPECT_TRUE(scene_->getOilBubbles()->isActive());

    seconds(kTongsReady - 0.1);
    EXPECT_FALSE(tongs()->getTouchEnble());
    seconds(0.15);
    EXPECT_TRUE(tongs()->getTouchEnble());
    EXPECT_LT(distance(tongs()->position(), kTongsRest), kTol);
    EXPECT_LT(distance(scene_->getPlate()->position(), kPlate), kTol);
    EXPECT_EQ(sausage()->scale(), 1);
}

// The tongs grip when their grip point (60 in from the left, 139 up from the bottom of their
// box) comes into the 150 x 150 square around the plate's centre, while the sausage lies flat.
struct Grip {
    const char* what;
    lark::Vec2 gripTo;
    float turnedBefore;   // the sausage's rotation before the move
    bool grips;
};

class BakeHotdogGripTest : public BakeHotdogTest, public ::testing::WithParamInterface<Grip> {};

TEST_P(BakeHotdogGripTest, TheTongsGripTheFlatSausageOnlyInTheSquare) {
    const Grip& grip = GetParam();
    ready();
    sausage()->setRotation(grip.turnedBefore);
    lark::Vec2 before = sausage()->position();
    gripPointTo(grip.gripTo, false);
    if (grip.grips) {
        EXPECT_NEAR(sausage()->rotation(), kGripAngle, kTol);
        EXPECT_LT(distance(sausage()->position(), scene_->gripPoint() + lark::Vec2(0, 47)), kTol);
    } else {
        EXPECT_NEAR(sausage()->rotation(), grip.turnedBefore, kTol);
        lark::Vec2 moved = grip.turnedBefore > 10 ? grip.gripTo - kGripAtRest : lark::Vec2(0, 0);
        EXPECT_LT(distance(sausage()->position(), before + moved), kTol) << "held only when turned";
    }
    up(tongs()->positionX(), tongs()->positionY());
}

INSTANTIATE_TEST_SUITE_P(
    Tongs, BakeHotdogGripTest,
    ::testing::Values(Grip{"on the plate centre", kPlate, 0, true},
                      Grip{"on the square's right edge", kPlate + lark::Vec2(75, 0), 0, true},
                      Grip{"just right of the square", kPlate + lark::Vec2(76, 0), 0, false},
                      Grip{"just below the square", kPlate + lark::Vec2(0, -76), 0, false},
                      Grip{"turned by 10", kPlate, 10, true},
                      Grip{"turned by 11", kPlate, 11, false}),
    [](const ::testing::TestParamInfo<Grip>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(BakeHotdogTest, TheGrippedSausageFollowsTheTongsAlsoAfterALiftOutsideThePan) {
    gripped();
    lark::Vec2 offset = sausage()->position() - scene_->gripPoint();
    gripPointTo({300, 600});
    EXPECT_EQ(tongs()->tag(), BakeHotdog::kTongsToPanTag) << "let go beside the pan: nothing happens";
    EXPECT_LT(distance(sausage()->position() - scene_->gripPoint(), offset), kTol);
    gripPointTo({250, 450});
    EXPECT_LT(distance(sausage()->position() - scene_->gripPoint(), offset), kTol) << "still held";
    EXPECT_NEAR(sausage()->rotation(), kGripAngle, kTol);
}

TEST_F(BakeHotdogTest, TongsLetGoOverTheOilWithoutTheSausageStartNothing) {
    unsigned mark = effectMark();
    ready();
    gripPointTo(kOil);
    lark::Vec2 left = tongs()->position();
    seconds(1);
    EXPECT_EQ(tongs()->tag(), BakeHotdog::kTongsToPanTag);
    EXPECT_LT(distance(tongs()->position(), left), kTol) << "the tongs stay where they were let go";
    EXPECT_LT(distance(sausage()->position(), kPlate), kTol);
    EXPECT_EQ(soundingSince(mark), 0);
    for (const std::string& sound : traced("sound")) EXPECT_NE(sound, "sound/fry.m4a");
}

TEST_F(BakeHotdogTest, InTheOilTheSausageFriesSwellsAndTheSpatulaShowsTheTurnTwice) {
    unsigned mark = effectMark();
    frying();
    EXPECT_EQ(loopsSoundingSince(mark), 1) << "the frying loop sizzles";
    auto sounds = traced("sound");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound/select.mp3"), sounds.end()) << "the grip clicks";
    EXPECT_FALSE(tongs()->getTouchEnble());
    seconds(0.65);
    EXPECT_NEAR(sausage()->rotation(), 0, kTol);
    EXPECT_LT(distance(sausage()->position(), kOil), kTol);
    EXPECT_GT(tongs()->positionX(), 1024) << "the tongs have left";
    seconds(2.4);
    EXPECT_NEAR(sausage()->scale(), 1.2181818f, 1e-4f);

    // The tip dips to the oil's centre twice and the spatula comes back to rest.
    TouchSprite* spatula = scene_->getSpatula();
    int dips = 0;
    bool touching = false;
    for (int i = 0; i < static_cast<int>((kSpatulaReady - 0.1 - 3.05) * 60); ++i) {
        frames(1);
        lark::Vec2 tip = kTipAtRest + (spatula->position() - kSpatulaRest);
        bool now = distance(tip, kOil) < 0.5f;
        if (now && !touching) ++dips;
        touching = now;
    }
    EXPECT_EQ(dips, 2);
    EXPECT_FALSE(spatula->getTouchEnble()) << "not before 4.7 s";
    seconds(0.15);
    EXPECT_TRUE(spatula->getTouchEnble());
    EXPECT_LT(distance(spatula->position(), kSpatulaRest), kTol);
}

TEST_F(BakeHotdogTest, ASpatulaMissGoesBackToRestAndDoesNotBrownTheSausage) {
    spatulaReady();
    tipTo(kOil + lark::Vec2(0, 60));   // above the swollen sausage's box (85 high)
    EXPECT_FALSE(shows(sausage(), kBrownLook));
    seconds(0.35);
    EXPECT_LT(distance(scene_->getSpatula()->position(), kSpatulaRest), kTol);
    EXPECT_EQ(scene_->getSpatula()->rotation(), 0);
    seconds(2);
    EXPECT_TRUE(shows(sausage(), kRawLook));
    EXPECT_TRUE(scene_->getSpatula()->getTouchEnble()) << "it can be tried again";
    tipTo(kOil);
    seconds(0.35);
    EXPECT_TRUE(shows(sausage(), kBrownLook));
}

TEST_F(BakeHotdogTest, AHitTurnsAndBrownsTheSausageAtTheEndOfTheFirstTurnThenTheTongsComeBack) {
    spatulaReady();
    TouchSprite* spatula = scene_->getSpatula();
    spatula->retain();   // looked at after it has left
    tipTo(kOil + lark::Vec2(100, -30));   // near the right end of the sausage
    frames(15);
    EXPECT_TRUE(shows(sausage(), kRawLook)) << "still turning";
    frames(4);
    EXPECT_TRUE(shows(sausage(), kBrownLook));
    EXPECT_GT(spatula->rotation(), 55);
    EXPECT_EQ(scene_->getSpatula(), nullptr) << "forgotten: it is on its way out";
    seconds(1.6);
    EXPECT_EQ(spatula->parent(), nullptr) << "the spatula has left";
    spatula->release();
    seconds(kTongsBack - 20 / 60.0 - 1.6 - 0.1);
    EXPECT_FALSE(tongs()->getTouchEnble());
    seconds(0.15);
    EXPECT_TRUE(tongs()->getTouchEnble());
    EXPECT_LT(distance(scene_->gripPoint(), kGripInOil), kTol) << "back where they left";
}

TEST_F(BakeHotdogTest, GrippingTheSausageInTheOilPutsOutTheFireAndSilencesTheFrying) {
    unsigned mark = effectMark();
    takenOut();
    EXPECT_EQ(scene_->getOilBubbles(), nullptr);
    EXPECT_EQ(SoundPlayer::getInstance()->getFryingEffectId(), 0u);
    EXPECT_EQ(traced("sound").back(), "sound/select.mp3") << "the grip clicks";
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "the frying is silenced";
    EXPECT_NEAR(sausage()->rotation(), kGripAngle, kTol);
    // Moving about over the oil again reaches no fire.
    move(kTongsRest.x, kTongsRest.y);
    move(kTongsRest.x + 30, kTongsRest.y - 20);
    up(kTongsRest.x + 30, kTongsRest.y - 20);
    EXPECT_EQ(scene_->getFire(), nullptr);

    // Let go beside the plate, it stays in the tongs; over the plate it is served.
    sausageTo({600, 650});
    seconds(0.5);
    EXPECT_NEAR(sausage()->rotation(), kGripAngle, kTol);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    sausageTo(kPlate + lark::Vec2(100, 0));
    seconds(0.65);
    EXPECT_NEAR(sausage()->rotation(), 0, kTol);
    EXPECT_LT(distance(sausage()->position(), kPlate), kTol);
    EXPECT_TRUE(shows(sausage(), kBrownLook));
    EXPECT_GT(tongs()->positionX(), 1024);
    seconds(1.0);
    ASSERT_GT(scene_->getNextButton()->scale(), 0.7f);
    lark::Vec2 next = NextButton::place();
    tap(next.x, next.y);
    frames(1);
    EXPECT_EQ(runningName(), "MakeHotdog");
}

TEST_F(BakeHotdogTest, FryingAcrossTheBackgroundComesBackWithOneLoopAndTheGripSilencesIt) {
    AppDelegate app;
    unsigned mark = effectMark();
    frying();
    unsigned loop = SoundPlayer::getInstance()->getFryingEffectId();
    ASSERT_NE(loop, 0u);
    app.applicationDidEnterBackground();
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "silent in the background";
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_EQ(loopsSoundingSince(mark), 1) << "exactly one loop after coming back";
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_EQ(loopsSoundingSince(mark), 1) << "and still one after a second trip";

    seconds(kSpatulaReady + 0.05);
    tipTo(kOil);
    seconds(kTongsBack + 0.05);
    gripPointTo(kGripInOil + lark::Vec2(0, 5));
    frames(1);
    EXPECT_EQ(traced("sound").back(), "sound/select.mp3") << "the grip clicks";
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "silence after the grip";
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_EQ(loopsSoundingSince(mark), 0) << "the frying does not come back";
}

TEST_F(BakeHotdogTest, TripsToTheBackgroundAfterTheFireIsOutOrTheSausageServedChangeNothing) {
    AppDelegate app;
    takenOut();
    // Mid-drag with the sausage in the tongs: a lift, and the sausage is not over the plate.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    up(kTongsRest.x, kTongsRest.y);
    EXPECT_EQ(scene_->getFire(), nullptr);
    EXPECT_NEAR(sausage()->rotation(), kGripAngle, kTol);

    sausageTo(kPlate);
    seconds(0.7);
    for (int trip = 0; trip < 3; ++trip) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        frames(10);
    }
    seconds(1);
    EXPECT_NEAR(sausage()->rotation(), 0, kTol) << "served once, not turned again";
    EXPECT_LT(distance(sausage()->position(), kPlate), kTol);
    EXPECT_GT(scene_->getNextButton()->scale(), 0.7f);
}

}  // namespace
