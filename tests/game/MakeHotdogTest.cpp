// Hot dog assembly played headless: the opening and the food level it opens, the sideways
// knife and its cut, the sausage lifted and laid in the bun, the mustard line that only grows,
// the finish with the share bar, and what later trips to the background leave alone. The
// line's pixels and its texture memory are checked with real drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "kitchen/hotdog/MakeHotdog.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "shell/AppDelegate.h"
#include "shell/GameController.h"
#include "support/Settings.h"
#include "utils/NextButton.h"
#include "utils/SMMenu.h"

namespace {

// Positions built up from many float moves can be off by rounding alone, so places are compared
// within a hundredth of a point instead of exactly.
constexpr float kTol = 0.01f;

// The design layout on a 1024 x 768 screen.
const lark::Vec2 kPlateCentre(144.5f, 335.5f);
// Works out to (144.5, 355.5). The tests use it both as the point to grab the sausage by and as
// the home it has to return to.
const lark::Vec2 kSausageOnPlate = kPlateCentre + lark::Vec2(0, 20);
const lark::Vec2 kKnifeRest(769.5f, 182);
// This is also the centre of kDropArea: 474.5 + 85 = 559.5 and 233 + 54 = 287. A sausage dropped
// here is as far from every edge of the opening as it can be.
const lark::Vec2 kInBun(559.5f, 287);
const lark::Vec2 kSweepStart(445, 409);
const lark::Rect kDropArea(474.5f, 233, 170, 108);   // from the bun's own point (151, 43)

// Seconds: from the entry until the knife can be taken; from the cut until the sausage can;
// from the drop until the bottle can; from the finish until the bar has dropped in.
constexpr double kKnifeReady = 3.0;
constexpr double kSausageReady = 1.1;
constexpr double kBottleReady = 2.0;
constexpr double kBarIn = 1.3 + 0.6 + 0.4;

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The drawing stage is a parameter so that the same steps run both without drawing and with it.
// Because the base depends on the template argument, inherited helpers have to be reached through
// this-> or Stage::.
template <class Stage>
class HotdogStage : public Stage {
protected:
    // Starts a fresh scene and points scene_ at its first child; the cast gives null if that child
    // is not a MakeHotdog. Pointers taken from a previous scene must not be used after calling
    // this again.
    MakeHotdog* enter() {
        this->start(MakeHotdog::scene());
        scene_ = dynamic_cast<MakeHotdog*>(this->running()->children().front());
        return scene_;
    }
    /// Down on `from`, one move by each step in turn, up.
    static void fingerSteps(lark::Vec2 from, const std::vector<lark::Vec2>& steps, bool lift = true) {
        // The steps are offsets that add up, not absolute points: from x 769.5, two steps of -150
        // move the finger to 619.5 and then 469.5. With lift false the finger stays down at the
        // last point, and the caller has to send the matching up itself.
        Stage::down(from.x, from.y);
        lark::Vec2 at = from;
        for (lark::Vec2 step : steps) {
            at = at + step;
            Stage::move(at.x, at.y);
        }
        if (lift) Stage::up(at.x, at.y);
    }
    // The helpers knifeReady, cut and inBun build on each other, each playing the scene from its
    // entry up to one stage. They return void because a fatal gtest assertion can only be used in
    // a function without a return value.
    void knifeReady() {
        enter();
        Stage::seconds(kKnifeReady + 0.05);
        ASSERT_TRUE(scene_->getKnife()->getTouchEnble());
    }
    void cut() {
        knifeReady();
        // 300 points in two moves, 50 more than the cut needs. The knife is already null right
        // after the slide with no time played, so the cut happens during the touch events and not
        // in a later frame.
        fingerSteps(kKnifeRest, {{-150, 0}, {-150, 0}});
        ASSERT_EQ(scene_->getKnife(), nullptr) << "the bun was not cut";
        Stage::seconds(kSausageReady + 0.05);
        ASSERT_TRUE(scene_->getSausage()->getTouchEnble());
    }
    void inBun() {
        cut();
        // The sausage is gripped exactly at its own position, so the finger and the sausage end at
        // the same point, the middle of the opening.
        fingerSteps(kSausageOnPlate, {kInBun - kSausageOnPlate});
        Stage::seconds(kBottleReady + 0.05);
        ASSERT_NE(scene_->getBottle(), nullptr);
        ASSERT_TRUE(scene_->getBottle()->getTouchEnble()) << "the bottle is not ready";
    }
    /// The bottle, taken where it stands, swept by `dx` in steps of at most 20.
    void sweep(float dx, bool lift = true) {
        // Starts from the bottle's present position, so successive sweeps continue from each
        // other: sweep(200) followed by sweep(-120) leaves the bottle 80 to the right of where it
        // began.
        lark::Vec2 from = scene_->getBottle()->position();
        std::vector<lark::Vec2> steps;
        for (float done = 0; std::fabs(done) < std::fabs(dx);) {
            // The clamp works for both directions and lets the last step take what is left: 50
            // becomes 20, 20 and 10, and -120 becomes six steps of -20. The sum therefore lands on
            // dx, which matters where one point decides the outcome.
            float step = std::clamp(dx - done, -20.0f, 20.0f);
            steps.push_back({step, 0});
            done += step;
        }
        fingerSteps(from, steps, lift);
    }

    static bool shows(const lark::Node* node, const char* file) {
        // Compares texture identity, not pixels: true when the sprite uses the very texture the
        // cache returns for this file. A null node or one that is not a sprite gives false.
        auto* sprite = dynamic_cast<const lark::Sprite*>(node);
        return sprite && sprite->texture() == lark::TextureCache::instance()->addImage(file);
    }

    MakeHotdog* scene_ = nullptr;
};

using MakeHotdogTest = HotdogStage<sharetest::ShareStage>;

TEST_F(MakeHotdogTest, TheBunTheSausageTheBottleAndTheKnifeComeInAndTheKnifeShowsItsStroke) {
    enter();
    EXPECT_EQ(runningName(), "MakeHotdog");
    EXPECT_EQ(scene_->getBun()->scale(), 0);
    EXPECT_EQ(scene_->getSausage()->scale(), 0);
    EXPECT_EQ(scene_->getKnife()->scale(), 0);
    EXPECT_GT(scene_->getBoardPlate()->positionY(), 768) << "the board plate waits above";
    EXPECT_LT(scene_->getServingPlate()->positionX(), 0) << "the serving plate waits to the left";
    EXPECT_GT(scene_->getBottle()->positionX(), 1024) << "the bottle waits to the right";
    EXPECT_EQ(scene_->getMustardLine(), nullptr);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_NEAR(scene_->getShareMenu()->positionY(), 768, kTol) << "the bar waits one screen up";
    EXPECT_EQ(scene_->getShareMenu()->zOrder(), MakeHotdog::kShareMenuZ);

    // The readiness time is bracketed: still refused at 2.9 s, accepted at 3.05 s. A change to the
    // opening's timing has to be matched in kKnifeReady, or one of the two checks fails.
    seconds(kKnifeReady - 0.1);
    EXPECT_FALSE(scene_->getKnife()->getTouchEnble()) << "still showing the stroke";
    seconds(0.15);
    EXPECT_TRUE(scene_->getKnife()->getTouchEnble());
    EXPECT_LT(distance(scene_->getKnife()->position(), kKnifeRest), kTol);
    EXPECT_LT(distance(scene_->getBoardPlate()->position(), {558.5f, 253.5f}), kTol);
    EXPECT_LT(distance(scene_->getServingPlate()->position(), kPlateCentre), kTol);
    EXPECT_LT(distance(scene_->getBottle()->position(), {969.5f, 339.5f}), kTol);
    EXPECT_LT(distance(scene_->getSausage()->position(), kSausageOnPlate), kTol);
    // The scale on the plate after the opening is not the one the sausage takes when it returns
    // from a failed drop, which another test expects to be 0.4545454. The tight tolerance keeps
    // the two apart.
    EXPECT_NEAR(scene_->getSausage()->scale(), 0.4761905f, 1e-5f);
    EXPECT_EQ(scene_->getBun()->scale(), 1);
    lark::Rect area = scene_->dropArea();
    EXPECT_LT(distance(area.origin, kDropArea.origin), kTol);
    EXPECT_EQ(area.size, kDropArea.size);

    // Before the cut only the knife moves: the sausage and the bottle refuse touches.
    fingerSteps(kSausageOnPlate, {{300, 0}});
    fingerSteps(scene_->getBottle()->position(), {{-300, 0}});
    EXPECT_LT(distance(scene_->getSausage()->position(), kSausageOnPlate), kTol);
    EXPECT_NEAR(scene_->getSausage()->scale(), 0.4761905f, 1e-5f);
    EXPECT_LT(distance(scene_->getBottle()->position(), {969.5f, 339.5f}), kTol);
}

TEST_F(MakeHotdogTest, EnteringOpensTheIceChestAndNeverLowersTheLevel) {
    const struct {
        int before, after;
        bool written;
    } cases[] = {{1, 3, true}, {2, 3, true}, {3, 3, false}, {4, 4, false}};
    for (const auto& c : cases) {
        // The level is set before the trace is cleared, so whatever the preparation records cannot
        // be mistaken for a write made by entering the scene.
        GameController::getInstance()->setFoodlevel(c.before);
        trace_.clear();
        enter();
        EXPECT_EQ(GameController::getInstance()->getFoodLevel(), c.after) << "from " << c.before;
        // The stored value is read as well as the controller's, with -1 as the default, which
        // matches none of the expected levels if nothing was stored.
        EXPECT_EQ(lark::Settings::instance()->getInt("foodLevel", -1), c.after) << "from " << c.before;
        std::vector<std::string> settings = traced("setting");
        // Looks for the exact entry rather than the final value, because starting at 3 the value
        // is right either way; only the trace tells that nothing was written again.
        bool wrote = std::find(settings.begin(), settings.end(), "foodLevel 3") != settings.end();
        EXPECT_EQ(wrote, c.written) << "from " << c.before;
    }
}

// The knife slides sideways only, inside x 380 to 800; it cuts once it is more than 250
// from where it rests (x 769.5).
struct Slide {
    const char* what;
    std::vector<lark::Vec2> steps;
    // Compared only for slides that do not cut. The rows that cut carry 0 here as a filler.
    float knifeX;   // where it stands after the slide (when it did not cut)
    bool cuts;
};

class MakeHotdogKnifeTest : public MakeHotdogTest, public ::testing::WithParamInterface<Slide> {};

TEST_P(MakeHotdogKnifeTest, TheKnifeCutsOnlyWhenSlidMoreThan250) {
    const Slide& slide = GetParam();
    knifeReady();
    TouchSprite* knife = scene_->getKnife();
    // Once the knife cuts, the scene lets go of it, and the checks below would read a dead object
    // without this reference. The checks up to the matching release are all non-fatal, so the
    // release is always reached.
    knife->retain();   // looked at after it has left
    fingerSteps(kKnifeRest, slide.steps);
    EXPECT_EQ(scene_->getKnife() == nullptr, slide.cuts);
    EXPECT_NEAR(knife->positionY(), kKnifeRest.y, kTol) << "it never moves up or down";
    // Holds for the cutting slides too. The left limit is 769.5 - 380 = 389.5 from the rest
    // position, so the mark at 250 is well within the knife's reach even when a slide of 700 is
    // cut short.
    EXPECT_GE(knife->positionX(), 380);
    EXPECT_LE(knife->positionX(), 800);
    if (!slide.cuts) {
        EXPECT_NEAR(knife->positionX(), slide.knifeX, kTol);
    }
    // Gives the cut knife time to fade and the bun time to change its picture. For the other
    // slides it shows that nothing happens later either.
    seconds(0.3);
    EXPECT_EQ(knife->parent() == nullptr, slide.cuts) << "a cut knife fades and is gone";
    EXPECT_EQ(shows(scene_->getBun(), "hotdog_image/bun.png"), slide.cuts);
    knife->release();
}

// The rows sit on both sides of the mark: 250 left stops at 519.5 and does not cut, 250.5 does.
// The last row goes to 799.5, then 599.5, then 499.5, which is 270 from rest, so it cuts on its
// third move. The vertical parts of the steps must have no effect.
INSTANTIATE_TEST_SUITE_P(
    Band, MakeHotdogKnifeTest,
    ::testing::Values(Slide{"right as far as it goes", {{200, 0}}, 800, false},
                      Slide{"up and down", {{0, 150}, {0, -300}}, 769.5f, false},
                      Slide{"left by 250", {{-250, 40}}, 519.5f, false},
                      Slide{"left by a little more", {{-250.5f, 0}}, 0, true},
                      Slide{"far left at once", {{-700, 0}}, 0, true},
                      Slide{"right, then left past the mark", {{30, 0}, {-200, 0}, {-100, 0}}, 0, true}),
    [](const ::testing::TestParamInfo<Slide>& info) {
        // gtest accepts only letters, digits and underscores in a parameter name, so "left by 250"
        // becomes left_by_250. The cast matters because isalnum is undefined for negative char
        // values.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(MakeHotdogTest, AKnifeLetGoBeforeTheCutStaysWhereItIs) {
    knifeReady();
    fingerSteps(kKnifeRest, {{-100, 0}});
    seconds(1);
    EXPECT_NEAR(scene_->getKnife()->positionX(), kKnifeRest.x - 100, kTol);
    // This slide is only 200 long, yet it cuts: the knife ends at 469.5, 300 from its rest
    // position. The distance is measured from the rest position and not from where the finger took
    // hold.
    fingerSteps({kKnifeRest.x - 100, kKnifeRest.y}, {{-200, 0}});
    EXPECT_EQ(scene_->getKnife(), nullptr) << "the second slide goes past the mark";
}

TEST_F(MakeHotdogTest, TheCutOpensTheBunAndTheSausageCanBeTakenALittleLater) {
    knifeReady();
    fingerSteps(kKnifeRest, {{-300, 0}});
    // The bun's picture does not change in the instant of the cut; it is checked again 0.3 s
    // later, when it must have changed.
    EXPECT_FALSE(shows(scene_->getBun(), "hotdog_image/bun.png"));
    seconds(0.3);
    EXPECT_TRUE(shows(scene_->getBun(), "hotdog_image/bun.png"));
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/cut.mp3"});
    // Played time since the cut is now 0.3 + 0.7 = 1.0 s, just short of the 1.1 s the sausage
    // needs; the next 0.15 s takes it past.
    seconds(kSausageReady - 0.4);
    EXPECT_FALSE(scene_->getSausage()->getTouchEnble());
    seconds(0.15);
    EXPECT_TRUE(scene_->getSausage()->getTouchEnble());
}

TEST_F(MakeHotdogTest, LiftedTheSausageIsFullSizeAndLetGoBesideTheBunItGoesBackSmall) {
    cut();
    TouchSprite* sausage = scene_->getSausage();
    down(kSausageOnPlate.x, kSausageOnPlate.y);
    EXPECT_EQ(sausage->scale(), 1) << "full size at once";
    // The sausage ends at (344.5, 505.5), outside the opening in both x and y.
    move(kSausageOnPlate.x + 200, kSausageOnPlate.y + 150);
    up(kSausageOnPlate.x + 200, kSausageOnPlate.y + 150);
    seconds(0.35);
    EXPECT_LT(distance(sausage->position(), kSausageOnPlate), kTol);
    EXPECT_NEAR(sausage->scale(), 0.4545454f, 1e-5f);
    EXPECT_NE(scene_->getServingPlate(), nullptr);

    // Just outside the opening, then just inside it.
    fingerSteps(kSausageOnPlate, {lark::Vec2(kDropArea.minX() - 1, kInBun.y) - kSausageOnPlate});
    seconds(0.35);
    EXPECT_LT(distance(sausage->position(), kSausageOnPlate), kTol);
    fingerSteps(kSausageOnPlate, {lark::Vec2(kDropArea.minX() + 1, kDropArea.maxY() - 1) - kSausageOnPlate});
    seconds(0.35);
    EXPECT_LT(distance(sausage->position(), kInBun), kTol) << "laid in the bun";
    EXPECT_FALSE(sausage->getTouchEnble());
    seconds(0.3);
    EXPECT_EQ(scene_->getServingPlate(), nullptr) << "the empty plate has gone";
    // Since the drop 0.35 + 0.3 = 0.65 s have passed; this brings it to 1.9 s, and the 0.15 s
    // after it to 2.05 s, on either side of the 2 s the bottle needs.
    seconds(kBottleReady - 0.65 - 0.1);
    EXPECT_FALSE(scene_->getBottle()->getTouchEnble()) << "still showing the sweep";
    seconds(0.15);
    EXPECT_TRUE(scene_->getBottle()->getTouchEnble());
    EXPECT_LT(distance(scene_->getBottle()->position(), kSweepStart), kTol);
    EXPECT_NEAR(scene_->getBottle()->rotation(), -150, kTol) << "upside down over the bun";
}

TEST_F(MakeHotdogTest, TheMustardLineOnlyGrowsWithANewLongestSweep) {
    inBun();
    EXPECT_EQ(scene_->getMustardLine(), nullptr);
    sweep(200);
    // The pointer is kept because a rebuilt line is a new node. Comparing pointers below shows
    // whether a sweep redrew anything, which the length alone would not.
    lark::Node* line = scene_->getMustardLine();
    ASSERT_NE(line, nullptr);
    EXPECT_NEAR(scene_->getMustardLength(), 200, kTol);
    EXPECT_LT(distance(line->position(), {549.5f, 285}), kTol);
    EXPECT_EQ(line->zOrder(), 15);

    // Back over the drawn part, and left of the start: nothing is shortened or redrawn.
    sweep(-120);
    EXPECT_NEAR(scene_->getMustardLength(), 200, kTol);
    EXPECT_EQ(scene_->getMustardLine(), line);
    sweep(-200);
    EXPECT_LT(scene_->getBottle()->positionX(), kSweepStart.x);
    EXPECT_NEAR(scene_->getMustardLength(), 200, kTol);
    EXPECT_EQ(scene_->getMustardLine(), line);
    // Forward again over the drawn part: still nothing until the line is passed.
    sweep(300);
    EXPECT_EQ(scene_->getMustardLine(), line);
    sweep(50);
    EXPECT_NEAR(scene_->getMustardLength(), 230, kTol);
    EXPECT_NE(scene_->getMustardLine(), line);
    int lines = 0;
    // Adds one for each child carrying the mustard tag, so an old line left in the scene would
    // show as 2.
    for (lark::Node* child : scene_->children()) lines += child->tag() == MakeHotdog::kMustardTag;
    EXPECT_EQ(lines, 1) << "the new line replaces the old one";
}

TEST_F(MakeHotdogTest, ALineOf356LeavesTheSceneWaitingAndOneOf357FinishesIt) {
    inBun();
    sweep(356);
    // Long enough for the bottle to have left if this length had finished the scene; that takes
    // less than 0.85 s, as the second half shows.
    seconds(1.5);
    EXPECT_NEAR(scene_->getMustardLength(), 356, kTol);
    ASSERT_NE(scene_->getBottle(), nullptr);
    EXPECT_NEAR(scene_->getBottle()->positionX(), kSweepStart.x + 356, kTol) << "stays where let go";
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_NEAR(scene_->getShareMenu()->positionY(), 768, kTol);

    TouchSprite* bottle = scene_->getBottle();
    bottle->retain();   // looked at after it has left
    // The bottle is taken again at x 801 and moved one point. The length counts from the sweep's
    // start, so separate sweeps together can reach the finishing length.
    sweep(1);
    EXPECT_NEAR(scene_->getMustardLength(), 357, kTol);
    EXPECT_EQ(scene_->getBottle(), nullptr) << "finished: the bottle is on its way out";
    seconds(0.35);
    EXPECT_NEAR(bottle->rotation(), 0, kTol) << "upright again";
    seconds(0.5);
    EXPECT_EQ(bottle->parent(), nullptr);
    bottle->release();
    // Brings the time since the finish to 2.35 s, just past the 2.3 s of kBarIn. The waits above
    // are subtracted here, so changing one of them means changing the 0.85 as well.
    seconds(kBarIn - 0.85 + 0.05);
    EXPECT_GT(scene_->getNextButton()->scale(), 0.7f);
    EXPECT_NEAR(scene_->getShareMenu()->positionY(), 0, kTol) << "the bar has dropped in";
    EXPECT_NE(scene_->getMustardLine(), nullptr);

    lark::Vec2 next = NextButton::place();
    tap(next.x, next.y);
    frames(1);
    EXPECT_EQ(runningName(), "ChooseFood");
}

TEST_F(MakeHotdogTest, TripsToTheBackgroundAfterTheDropAndAfterTheLineChangeNothing) {
    // The real application callbacks are used, so the test covers the whole way from the app's
    // pause to the scene's handling of a held item.
    AppDelegate app;
    cut();
    // Mid-drag over the bun: laid in as if the finger had lifted.
    fingerSteps(kSausageOnPlate, {kInBun - kSausageOnPlate}, false);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // The finger lifts only after the interruption has already ended the drag. This late lift must
    // not judge the drop a second time, which the count of select sounds at the end would reveal.
    up(kInBun.x, kInBun.y);
    // While the serving plate leaves, and once it is gone.
    for (double wait : {0.2, 0.6, 1.0}) {
        seconds(wait);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    }
    EXPECT_EQ(scene_->getServingPlate(), nullptr);
    EXPECT_LT(distance(scene_->getSausage()->position(), kInBun), kTol);
    seconds(kBottleReady - 1.8 + 0.05);
    ASSERT_TRUE(scene_->getBottle()->getTouchEnble());

    // Mid-sweep past the finishing length: finished as if lifted.
    sweep(380, false);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(scene_->getBottle(), nullptr);
    up(kSweepStart.x + 380, kSweepStart.y);
    // Trips at 0.5, 1.0 and 1.5 s fall while the bottle leaves and before the bar is in. With the
    // last second the total is 2.5 s, past kBarIn.
    for (int trip = 0; trip < 3; ++trip) {
        seconds(0.5);
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    }
    seconds(1);
    EXPECT_LT(distance(scene_->getSausage()->position(), kInBun), kTol);
    EXPECT_NEAR(scene_->getShareMenu()->positionY(), 0, kTol) << "dropped in once";
    EXPECT_GT(scene_->getNextButton()->scale(), 0.7f);
    int selects = 0;
    for (const std::string& sound : traced("sound")) selects += sound == "sound/select.mp3";
    EXPECT_EQ(selects, 2) << "one for the sausage in the bun, one for the finished line";
}

TEST_F(MakeHotdogTest, HomeAsksFirstAndYesStartsOver) {
    inBun();
    // 360 is past the finishing length of 357, so the scene has finished before home is pressed.
    sweep(360);
    seconds(kBarIn + 0.1);
    lark::Vec2 home(1024 - 60, 768 - 60);
    tap(home.x, home.y);
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{"Are you sure you want to start over?"});
    pressDialogButton(MyDialog::kYesButton);
    frames(1);
    EXPECT_EQ(runningName(), "MainMenu");
}

TEST_F(MakeHotdogTest, ThePhotosLeaveOutTheNextButtonAndTheBar) {
    enter();
    auto hidden = scene_->getShareBar().config().hiddenInPhotos();
    // The list is compared whole, so adding another node to what the photos hide fails here. The
    // bar is not in it; it is checked as the share bar's own menu instead.
    EXPECT_EQ(hidden, std::vector<lark::Node*>{scene_->getNextButton()});
    EXPECT_EQ(scene_->getShareBar().getMenu(), scene_->getShareMenu());
}

// With real drawing: the line shows only as far as the sweep went, and rebuilding it at every
// sweep event keeps no texture memory behind.
using MakeHotdogDrawingTest = HotdogStage<sharetest::DrawingShareStage>;

/// The largest alpha in each column of the line's drawn texture.
std::vector<int> columnAlpha(lark::Node* line) {
    lark::RenderTexture* drawn = nullptr;
    for (lark::Node* child : line->children())
        if ((drawn = dynamic_cast<lark::RenderTexture*>(child))) break;
    std::vector<int> alpha;
    if (!drawn) return alpha;
    // The image is handed over with a reference that belongs to this function, hence the release
    // before returning.
    lark::Image* image = drawn->newImage(true);
    if (!image) return alpha;
    alpha.assign(static_cast<size_t>(image->width()), 0);
    for (int x = 0; x < image->width(); ++x)
        for (int y = 0; y < image->height(); ++y)
            alpha[static_cast<size_t>(x)] = std::max<int>(alpha[static_cast<size_t>(x)], image->pixelAt(x, y).a);
    image->release();
    return alpha;
}

TEST_F(MakeHotdogDrawingTest, TheLineShowsFromItsLeftEndAsFarAsTheSweepWent) {
    inBun();
    sweep(150);
    std::vector<int> alpha = columnAlpha(scene_->getMustardLine());
    // The texture is 400 wide however short the sweep was; only the filled part changes. The size
    // check also stops the test before it indexes an empty list.
    ASSERT_EQ(alpha.size(), 400u);
    // Columns 0 to 9 and 145 to 151 are left unchecked, which gives the line's two ends room for
    // soft or rounded edges around the 150 mark.
    for (int x = 10; x < 145; ++x) EXPECT_GT(alpha[static_cast<size_t>(x)], 128) << "column " << x;
    for (int x = 152; x < 400; ++x) EXPECT_EQ(alpha[static_cast<size_t>(x)], 0) << "column " << x;
}

TEST_F(MakeHotdogDrawingTest, ThreeHundredSweepEventsHoldNoMoreTextureThanTen) {
    inBun();
    lark::Vec2 at = scene_->getBottle()->position();
    down(at.x, at.y);
    size_t afterTen = 0;
    for (int event = 1; event <= 300; ++event) {
        at.x += 1;
        move(at.x, at.y);   // a new longest sweep every time: the line is rebuilt each event
        // The tenth event is the baseline, by which time the line has already been rebuilt several
        // times. If each rebuild kept its texture, the total after 300 events would be far above
        // it.
        if (event == 10) afterTen = lark::TextureCache::instance()->totalBytes();
    }
    frames(2);
    EXPECT_NEAR(scene_->getMustardLength(), 300, kTol);
    // Without this, a stage that counted no texture bytes at all would pass the next check with
    // zero equal to zero.
    EXPECT_GT(afterTen, 0u);
    EXPECT_EQ(lark::TextureCache::instance()->totalBytes(), afterTen);
    up(at.x, at.y);
}

}  // namespace
