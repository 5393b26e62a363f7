// Sausage cutting played headless: the opening, strokes judged by how deep the knife went,
// the pieces standing up, the knife leaving for good and what touches and trips to the
// background do afterwards.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "MakeHamburgerStage.h"
#include "kitchen/hotdog/CutSingle.h"
#include "nodes/Sprite.h"
#include "shell/AppDelegate.h"
#include "ui/MenuItem.h"
#include "utils/NextButton.h"

namespace {

constexpr float kTol = 0.01f;
const char* const kLyingLook = "hotdog_image/sausage2.png";
const char* const kStandingLook = "hotdog_image/sausage1.png";

// The design layout on a 1024 x 768 screen.
const lark::Vec2 kFirstPlace(562, 426);    // the knife at rest over the first cut
const lark::Vec2 kSecondPlace(781, 426);   // and over the second
constexpr float kReference = 426.5f;       // offsets are taken from this height
constexpr float kStandingY = 295.5f;       // the left and middle pieces' centres, standing

// Seconds from the entry: the whole sausage gives way to three pieces; the knife can be taken.
constexpr double kThreePieces = 2.6;
constexpr double kKnifeReady = 4.5;
// From a first cut until the knife can be taken again; from a cut until its pieces stand.
constexpr double kSecondReady = 2.4;
constexpr double kFirstPieceStands = 0.5 + 0.2 + 0.3 + 0.3 + 0.2 + 0.2;
constexpr double kLastPiecesStand = 0.6 + 0.2 + 0.3 + 0.3 + 0.2 + 0.2;
constexpr double kNextUp = 2.5 + 0.3;

class CutSingleTest : public burger::StationStage {
protected:
    void SetUp() override {
        StationStage::SetUp();
        scene_ = show(CutSingle::create());
        ASSERT_NE(scene_, nullptr);
    }

    TouchSprite* knife() const { return scene_->getKnife(); }

    /// The finger takes the knife where it rests, moves by each step in turn (one event each,
    /// so every offset on the way is seen) and lifts.
    static void stroke(lark::Vec2 from, const std::vector<lark::Vec2>& steps) {
        down(from.x, from.y);
        lark::Vec2 at = from;
        for (lark::Vec2 step : steps) {
            at = at + step;
            move(at.x, at.y);
        }
        up(at.x, at.y);
    }
    void ready() {
        seconds(kKnifeReady + 0.05);
        ASSERT_NE(knife(), nullptr);
        ASSERT_TRUE(knife()->getTouchEnble()) << "the knife is not ready";
    }
    void firstCut() {
        ready();
        stroke(kFirstPlace, {{0, -60}, {0, -60}});
        ASSERT_EQ(scene_->getCutStage(), CutSingle::kSecondCutStage);
    }
    void secondCut() {
        firstCut();
        seconds(kSecondReady + 0.05);
        ASSERT_TRUE(knife()->getTouchEnble());
        stroke(kSecondPlace, {{0, -60}, {0, -60}});
        ASSERT_EQ(knife(), nullptr) << "the knife is still there";
    }

    int played(const char* file) const {
        int n = 0;
        for (const std::string& sound : traced("sound")) n += sound == file;
        return n;
    }
    int cuts() const { return played("sound/cut.mp3"); }
    int hops() const { return played("sound/jump.mp3"); }

    CutSingle* scene_ = nullptr;
};

TEST_F(CutSingleTest, TheSausageGrowsTheFingersBlinkAndTheKnifeComesInAndShowsTheStroke) {
    EXPECT_EQ(runningName(), "CutSingle");
    ASSERT_NE(scene_->getWholeSausage(), nullptr);
    EXPECT_EQ(scene_->getWholeSausage()->scaleX(), 0) << "it grows out of zero width";
    EXPECT_EQ(scene_->getFirstFinger()->opacity(), 0);
    EXPECT_EQ(scene_->getLeftPiece()->opacity(), 0);
    EXPECT_NEAR(knife()->positionX(), 1024 + kFirstPlace.x, kTol) << "just off the right edge";
    EXPECT_FALSE(knife()->getTouchEnble());
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);

    seconds(0.55);
    EXPECT_NEAR(scene_->getWholeSausage()->scaleX(), 1, kTol);
    seconds(0.1);
    EXPECT_EQ(scene_->getFirstFinger()->opacity(), 255);
    EXPECT_EQ(scene_->getSecondFinger()->opacity(), 255);

    seconds(kThreePieces - 0.6);
    EXPECT_EQ(scene_->getWholeSausage(), nullptr) << "now in three parts";
    for (lark::Sprite* piece : {scene_->getLeftPiece(), scene_->getMiddlePiece(), scene_->getRightPiece()}) {
        EXPECT_EQ(piece->opacity(), 255);
        EXPECT_TRUE(shows(piece, kLyingLook));
    }
    // The knife slides in and dips 100 once; it cannot be taken meanwhile.
    float lowest = 1000;
    for (int i = 0; i < 120; ++i) {
        frames(1);
        lowest = std::min(lowest, knife()->positionY());
        if (i == 60) {
            lark::Vec2 at = knife()->position();
            stroke(at, {{0, -100}});
            EXPECT_EQ(scene_->getCutStage(), CutSingle::kFirstCutStage) << "taken while it moves";
        }
    }
    EXPECT_NEAR(lowest, kFirstPlace.y - 100, 0.5f);
    EXPECT_NEAR(knife()->positionX(), kFirstPlace.x, kTol);
    EXPECT_NEAR(knife()->positionY(), kFirstPlace.y, kTol);
    EXPECT_TRUE(knife()->getTouchEnble());
}

// A stroke cuts when the knife went more than 70 below its reference height at any moment;
// where it is at the lift does not matter. The knife starts 0.5 under that height.
struct Stroke {
    const char* what;
    std::vector<lark::Vec2> steps;
    bool cuts;
};

class CutSingleStrokeTest : public CutSingleTest, public ::testing::WithParamInterface<Stroke> {};

TEST_P(CutSingleStrokeTest, OnlyAStrokeDeeperThan70Cuts) {
    ready();
    stroke(kFirstPlace, GetParam().steps);
    bool cut = GetParam().cuts;
    EXPECT_EQ(scene_->getCutStage(), cut ? CutSingle::kSecondCutStage : CutSingle::kFirstCutStage);
    EXPECT_EQ(cuts(), cut ? 1 : 0);
    EXPECT_EQ(knife()->getTouchEnble(), !cut);
    seconds(0.35);
    EXPECT_NEAR(knife()->positionY(), kReference, kTol) << "back at the reference height";
    EXPECT_NEAR(knife()->positionX(), kFirstPlace.x, kTol) << "still over the first place";
    seconds(kFirstPieceStands - 0.35);
    EXPECT_EQ(shows(scene_->getLeftPiece(), kStandingLook), cut);
    EXPECT_TRUE(shows(scene_->getMiddlePiece(), kLyingLook));
}

INSTANTIATE_TEST_SUITE_P(
    Knife, CutSingleStrokeTest,
    ::testing::Values(Stroke{"down to exactly 70", {{0, -69.5f}}, false},
                      Stroke{"down by 30 only", {{0, -30}}, false},
                      Stroke{"just past 70", {{0, -70.0f}}, true},
                      Stroke{"deep and straight up again", {{0, -120}, {0, 115}}, true},
                      Stroke{"shallow twice", {{0, -60}, {0, 50}, {0, -55}}, false},
                      Stroke{"deep by a sideways diagonal", {{200, -80}}, true}),
    [](const ::testing::TestParamInfo<Stroke>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(CutSingleTest, TheKnifeMovesOnlyUpAndDownAndStopsAtTheEdges) {
    ready();
    down(kFirstPlace.x, kFirstPlace.y);
    move(kFirstPlace.x + 250, kFirstPlace.y + 10);
    EXPECT_NEAR(knife()->positionX(), kFirstPlace.x, kTol) << "no sideways motion";
    EXPECT_NEAR(knife()->positionY(), kFirstPlace.y + 10, kTol);
    move(kFirstPlace.x - 300, kFirstPlace.y + 500);
    EXPECT_NEAR(knife()->positionX(), kFirstPlace.x, kTol);
    EXPECT_NEAR(knife()->positionY(), 768, kTol) << "stopped at the top of the screen";
    move(kFirstPlace.x, -600);
    EXPECT_NEAR(knife()->positionY(), 0, kTol) << "stopped at the bottom of the design area";
    up(kFirstPlace.x, -600);
    EXPECT_EQ(scene_->getCutStage(), CutSingle::kSecondCutStage);
}

TEST_F(CutSingleTest, TheFirstCutStandsTheLeftPieceUpAndTheKnifeShowsTheSecondPlace) {
    firstCut();
    EXPECT_EQ(cuts(), 1);
    EXPECT_FALSE(knife()->getTouchEnble());
    seconds(kFirstPieceStands);
    lark::Sprite* left = scene_->getLeftPiece();
    EXPECT_TRUE(shows(left, kStandingLook));
    EXPECT_NEAR(left->rotation(), 90, kTol);
    EXPECT_NEAR(left->positionY(), kStandingY, kTol);
    EXPECT_EQ(hops(), 1);
    EXPECT_NEAR(knife()->positionX(), kSecondPlace.x, kTol);

    seconds(kSecondReady - kFirstPieceStands - 0.1);
    EXPECT_FALSE(knife()->getTouchEnble()) << "still showing the stroke";
    seconds(0.15);
    EXPECT_TRUE(knife()->getTouchEnble());
    EXPECT_NEAR(knife()->positionY(), kReference, kTol);
}

TEST_F(CutSingleTest, TheSecondCutStandsTheOtherPiecesUpAndTheKnifeLeavesForGood) {
    secondCut();
    EXPECT_EQ(cuts(), 2);
    seconds(kLastPiecesStand);
    EXPECT_TRUE(shows(scene_->getMiddlePiece(), kStandingLook));
    EXPECT_TRUE(shows(scene_->getRightPiece(), kStandingLook));
    EXPECT_NEAR(scene_->getMiddlePiece()->positionY(), kStandingY, kTol);
    EXPECT_NEAR(scene_->getRightPiece()->positionY(), kStandingY - 2, kTol);
    EXPECT_EQ(hops(), 2) << "the left and middle pieces hop with a sound, the right one silently";

    // Nothing answers a touch any more: not where the knife was, not anywhere.
    std::vector<lark::Vec2> before;
    for (lark::Sprite* piece : {scene_->getLeftPiece(), scene_->getMiddlePiece(), scene_->getRightPiece()})
        before.push_back(piece->position());
    stroke(kSecondPlace, {{0, -150}});
    stroke({512, 300}, {{0, -150}});
    EXPECT_EQ(cuts(), 2);
    EXPECT_EQ(scene_->getLeftPiece()->position(), before[0]);

    seconds(kNextUp - kLastPiecesStand);
    ASSERT_GT(scene_->getNextButton()->scale(), 0.7f);
    lark::Vec2 next = NextButton::place();
    tap(next.x, next.y);
    frames(1);
    EXPECT_EQ(runningName(), "BakeHotdog");
}

TEST_F(CutSingleTest, GoingAwayMidStrokeCutsAsIfLiftedAndTheLiftAfterwardsDoesNothingMore) {
    AppDelegate app;
    ready();
    down(kFirstPlace.x, kFirstPlace.y);
    move(kFirstPlace.x, kFirstPlace.y - 90);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(scene_->getCutStage(), CutSingle::kSecondCutStage) << "cut as if the finger had lifted";
    // The finger is still down and moves on: the interrupted drag is over.
    move(kFirstPlace.x, kFirstPlace.y - 150);
    up(kFirstPlace.x, kFirstPlace.y - 150);
    EXPECT_EQ(cuts(), 1);
    // A trip to the background while the knife moves to the second place cuts nothing either.
    seconds(1);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    seconds(2);
    EXPECT_EQ(cuts(), 1);
    EXPECT_NE(knife(), nullptr);
    EXPECT_TRUE(shows(scene_->getMiddlePiece(), kLyingLook));
}

TEST_F(CutSingleTest, TripsToTheBackgroundAfterTheSecondCutReachNoKnife) {
    AppDelegate app;
    secondCut();
    // While the knife leaves, and once it is gone.
    for (double wait : {0.1, 0.6, 2.0}) {
        seconds(wait);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        tap(kSecondPlace.x, kSecondPlace.y);
    }
    EXPECT_EQ(cuts(), 2);
    EXPECT_EQ(knife(), nullptr);
    seconds(1);
    EXPECT_GT(scene_->getNextButton()->scale(), 0.7f);
}

}  // namespace
