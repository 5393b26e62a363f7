// Tomato slicing played headless: the tomato onto the board by its centre, two cuts by the
// knife's centre in the 200 x 200 square, the knife's disappearance and serving.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "MakeHamburgerStage.h"
#include "kitchen/burger/CutTomato.h"
#include "shell/AppDelegate.h"
#include "ui/MenuItem.h"
#include "utils/NextButton.h"

namespace {

constexpr float kTol = 0.01f;
const char* const kWholeLook = "hamburger_images/tomato.png";
const char* const kCutOnceLook = "hamburger_images/tomato1.png";
const char* const kSlicedLook = "hamburger_images/tomato2.png";
const char* const kServedLook = "hamburger_images/tomato3.png";

// The design layout on a 1024 x 768 screen.
const lark::Vec2 kPlateCentre(527, 614);
const lark::Vec2 kBoardSpot(504.5f, 332.5f);
const lark::Vec2 kKnifeHome(690.5f, 323);

// Seconds: the tomato can be taken after the entry; the knife after the tomato is laid down;
// the sliced tomato after the second cut.
constexpr double kEntry = 1.9;
constexpr double kKnifeReady = 0.3 + 0.5 + 0.1;
constexpr double kCutDone = 0.3 + 0.1;
constexpr double kSlicedReady = 0.3 + 0.8 + 0.1;

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class CutTomatoTest : public burger::StationStage {
protected:
    void SetUp() override {
        StationStage::SetUp();
        scene_ = show(CutTomato::create());
        ASSERT_NE(scene_, nullptr);
    }

    TouchSprite* tomato() const { return scene_->getTomato(); }
    TouchSprite* knife() const { return scene_->getKnife(); }

    void onBoard() {
        seconds(kEntry);
        carry(tomato(), kBoardSpot);
        seconds(kKnifeReady);
        ASSERT_TRUE(knife()->getTouchEnble()) << "the knife is not ready";
    }
    void cut() {
        jump(knife(), tomato()->position());
        seconds(kCutDone);
    }
    void sliced() {
        onBoard();
        cut();
        cut();
        seconds(kSlicedReady);
        ASSERT_EQ(tomato()->tag(), CutTomato::kSlicedTag);
    }

    /// Cutting sounds played so far.
    int cuts() const {
        int n = 0;
        for (const std::string& file : traced("sound")) n += file == "sound/cut.mp3";
        return n;
    }

    CutTomato* scene_ = nullptr;
};

TEST_F(CutTomatoTest, ThePlateDropsInWithTheTomatoAndTheBoardAndKnifeSlideIn) {
    EXPECT_EQ(runningName(), "CutTomato");
    EXPECT_GT(tomato()->positionY(), 768) << "the tomato starts above the screen";
    EXPECT_GT(knife()->positionX(), 1024) << "the knife starts right of the screen";
    seconds(1.5);
    carry(tomato(), kBoardSpot);
    EXPECT_EQ(tomato()->tag(), CutTomato::kWholeTomatoTag);
    EXPECT_TRUE(scene_->isPickable(tomato())) << "not taken before it is ready";
    seconds(0.5);
    EXPECT_LT(distance(tomato()->position(), kPlateCentre), kTol);
    EXPECT_NEAR(tomato()->scale(), 0.8f, 1e-6f);
    EXPECT_LT(distance(scene_->getBoard()->position(), {527.5f, 311}), kTol);
    EXPECT_LT(distance(knife()->position(), kKnifeHome), kTol);
    EXPECT_TRUE(tomato()->getTouchEnble());
    EXPECT_FALSE(knife()->getTouchEnble()) << "the knife waits for the tomato on the board";
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
}

// Drops judged by the tomato's centre: grabbed 60 points above or below its centre, the
// finger and the centre end up on different sides of the target's edge.
struct Drop {
    const char* what;
    bool sliced;           // the sliced tomato onto the plate, else the whole one onto the board
    lark::Vec2 centreTo;
    lark::Vec2 grab;
    bool lands;
};

class CutTomatoDropTest : public CutTomatoTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(CutTomatoDropTest, ADropCountsByTheTomatosCentreNotByTheFinger) {
    const Drop& drop = GetParam();
    if (drop.sliced)
        sliced();
    else
        seconds(kEntry);
    carry(tomato(), drop.centreTo, drop.grab);
    seconds(0.4);
    lark::Vec2 want = drop.lands == drop.sliced ? kPlateCentre : kBoardSpot;
    EXPECT_LT(distance(tomato()->position(), want), kTol)
        << "at " << tomato()->positionX() << ", " << tomato()->positionY();
    EXPECT_EQ(scene_->isPickable(tomato()), !drop.lands);
    if (drop.sliced) {
        EXPECT_EQ(shows(tomato(), kServedLook), drop.lands);
    }
}

// The board's box (580 x 340 around 527.5, 311) ends at y 481; the plate's (220 x 150
// around 527, 614) starts at y 539.
INSTANTIATE_TEST_SUITE_P(
    Tomato, CutTomatoDropTest,
    ::testing::Values(
        Drop{"centre just on the board, finger above it", false, {527, 476}, {0, 60}, true},
        Drop{"finger on the board, centre above it", false, {527, 486}, {0, -60}, false},
        Drop{"centre just on the plate, finger below it", true, {527, 544}, {0, -60}, true},
        Drop{"finger on the plate, centre below it", true, {527, 534}, {0, 60}, false}),
    [](const ::testing::TestParamInfo<Drop>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The knife cuts when its centre lies in the 200 x 200 square around the tomato's centre,
// edges included; it goes home either way.
struct Knife {
    const char* what;
    lark::Vec2 fromTomato;   // the knife's centre when let go, from the tomato's centre
    bool cuts;
};

class CutTomatoKnifeTest : public CutTomatoTest, public ::testing::WithParamInterface<Knife> {};

TEST_P(CutTomatoKnifeTest, TheKnifeCutsOnlyInsideTheSquare) {
    onBoard();
    jump(knife(), tomato()->position() + GetParam().fromTomato);
    seconds(kCutDone);
    EXPECT_LT(distance(knife()->position(), kKnifeHome), kTol) << "the knife goes home";
    bool cut = GetParam().cuts;
    EXPECT_EQ(tomato()->tag(), cut ? CutTomato::kCutOnceTag : CutTomato::kWholeTomatoTag);
    EXPECT_TRUE(shows(tomato(), cut ? kCutOnceLook : kWholeLook));
    EXPECT_EQ(cuts(), cut ? 1 : 0) << "one cutting sound per cut";
}

INSTANTIATE_TEST_SUITE_P(
    Square, CutTomatoKnifeTest,
    ::testing::Values(Knife{"on the centre", {0, 0}, true},
                      Knife{"on the right edge", {100, 0}, true},
                      Knife{"just right of it", {101, 0}, false},
                      Knife{"on the top edge", {0, 100}, true},
                      Knife{"just above it", {0, 101}, false},
                      Knife{"on the lower left corner", {-100, -100}, true},
                      Knife{"far off", {150, 150}, false}),
    [](const ::testing::TestParamInfo<Knife>& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(CutTomatoTest, TheTomatoOnTheBoardCannotBeTakenButTheKnifeCan) {
    onBoard();
    EXPECT_FALSE(scene_->isPickable(tomato()));
    // The tomato's left half lies clear of the knife: a touch there takes nothing.
    lark::Vec2 left = tomato()->position() - lark::Vec2(50, 0);
    drag(left.x, left.y, 300, 600);
    EXPECT_EQ(scene_->getCurrentItem(), nullptr);
    EXPECT_LT(distance(tomato()->position(), kBoardSpot), kTol);
}

TEST_F(CutTomatoTest, TheSecondCutSlicesTheTomatoAndTheKnifeVanishesForGood) {
    onBoard();
    cut();
    EXPECT_TRUE(knife()->getTouchEnble()) << "ready for the second cut";
    TouchSprite* blade = knife();
    cut();
    EXPECT_EQ(tomato()->tag(), CutTomato::kSlicedTag);
    EXPECT_TRUE(shows(tomato(), kSlicedLook));
    EXPECT_EQ(knife(), nullptr) << "the scene has forgotten the knife";
    EXPECT_EQ(blade->parent(), nullptr) << "the knife has vanished";
    EXPECT_FALSE(blade->getTouchEnble());
    EXPECT_TRUE(scene_->isPickable(blade)) << "still listed, refusing every touch";
    EXPECT_EQ(cuts(), 2);

    carry(tomato(), kPlateCentre);
    EXPECT_TRUE(scene_->isPickable(tomato())) << "not taken before its little wait";
    seconds(kSlicedReady);
    carry(tomato(), kPlateCentre);
    seconds(0.4);
    EXPECT_TRUE(shows(tomato(), kServedLook));
    EXPECT_FALSE(scene_->isPickable(tomato()));
    seconds(0.3);
    ASSERT_TRUE(scene_->getNextButton()->isVisible());
    lark::Vec2 next = NextButton::place();
    tap(next.x, next.y);
    frames(1);
    EXPECT_EQ(runningName(), "MakeHamburger");
}

TEST_F(CutTomatoTest, GoingAwayMidDragDropsTheTomatoUntilTheKnifeHasVanished) {
    AppDelegate app;
    seconds(kEntry);
    lark::Vec2 from = tomato()->position();
    down(from.x, from.y);
    move(kBoardSpot.x, kBoardSpot.y + 20);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    up(kBoardSpot.x, kBoardSpot.y + 20);
    seconds(0.4);
    EXPECT_LT(distance(tomato()->position(), kBoardSpot), kTol) << "laid down as if lifted";

    seconds(kKnifeReady);
    cut();
    cut();
    seconds(kSlicedReady);
    down(kBoardSpot.x, kBoardSpot.y);
    move(kPlateCentre.x, kPlateCentre.y);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    seconds(0.4);
    EXPECT_TRUE(scene_->isPickable(tomato())) << "nobody ends the drag once the knife is gone";
    up(kPlateCentre.x, kPlateCentre.y);
    seconds(0.4);
    EXPECT_FALSE(scene_->isPickable(tomato())) << "served when the finger lifts";
}

TEST_F(CutTomatoTest, OneStrokeInterruptedByTheBackgroundMakesOneCut) {
    AppDelegate app;
    onBoard();
    lark::Vec2 from = centreOf(knife());
    lark::Vec2 to = tomato()->position();
    down(from.x, from.y);
    move(to.x, to.y);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    up(to.x, to.y);   // the finger lifts at once, the knife still over the tomato
    seconds(kCutDone);
    EXPECT_EQ(cuts(), 1);
    EXPECT_EQ(tomato()->tag(), CutTomato::kCutOnceTag);
    EXPECT_LT(distance(knife()->position(), scene_->homeOf(knife())), kTol) << "the knife went home";
    EXPECT_LT(distance(knife()->position(), kKnifeHome), kTol);
}

}  // namespace
