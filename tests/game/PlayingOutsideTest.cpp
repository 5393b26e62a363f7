// Playing outside as a child plays it: each toy tapped, what it does on screen, when the toys
// take taps again, and where the share bar leads.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "actions/Action.h"
#include "front/ChooseLevel.h"
#include "nodes/Sprite.h"
#include "picnic/PlayingOutside.h"
#include "render/TextureCache.h"
#include "shell/GameController.h"
#include "shell/MyDialog.h"
#include "utils/GameRandom.h"
#include "utils/KelVisibleRect.h"
#include "utils/SMMenu.h"

namespace {

using namespaceKel::KelVisibleRect;

// Slack for comparing positions, in points, to absorb float rounding.
constexpr float kTol = 0.01f;
// The tap sound that several toys share. Tests count it to tell whether a tap was taken.
const std::string kSelect = "sound/select.mp3";

// Starts the scene, taps toys by tag and steps time by hand, so a test can look at the screen
// between two moments of an animation. Tests that need the untouched first state call enter(), the
// others ready().
class PlayingOutsideTest : public sharetest::ShareStage {
protected:
    // The layer is expected to be the running scene's first child; a different first child would
    // give a null pointer here. The share bar gets the test's device before any tap can reach it.
    PlayingOutside* enter() {
        start(PlayingOutside::scene());
        scene_ = dynamic_cast<PlayingOutside*>(running()->children().front());
        scene_->shareBar().setDeviceServices(&device_);
        return scene_;
    }
    /// Entered, with the share bar in place and every toy waiting.
    PlayingOutside* ready() {
        // The bar waits half a second, then drops and bounces; the entry test finds it in place
        // after 1.55 s, so 1.6 s is just past that. Clearing the trace afterwards makes the sound
        // counts start at zero.
        enter();
        seconds(1.6);
        trace_.clear();
        return scene_;
    }
    lark::MenuItemSprite* toy(int tag) const { return scene_->getToy(tag); }
    // Not the opposite of toysRefuseTaps(): with one menu enabled and the other not, both are
    // false. So a test that expects either one also proves that the two menus switch together.
    bool toysTakeTaps() const { return scene_->getBallMenu()->isEnabled() && scene_->getToyMenu()->isEnabled(); }
    bool toysRefuseTaps() const { return !scene_->getBallMenu()->isEnabled() && !scene_->getToyMenu()->isEnabled(); }
    // Counts whole-name matches since the trace was last cleared.
    int heard(const std::string& file) const {
        std::vector<std::string> sounds = traced("sound");
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
    }
    // Compares texture pointers, which works because the cache hands out the same texture for the
    // same file. A null node, or one that is no sprite, gives false, since the cast then yields
    // null.
    static bool shows(const lark::Node* node, const char* file) {
        auto* sprite = dynamic_cast<const lark::Sprite*>(node);
        return sprite && sprite->texture() == lark::TextureCache::instance()->addImage(file);
    }
    // Both images must match, otherwise a toy would change its look while a finger is on it.
    static bool showsPicture(const lark::MenuItemSprite* item, const char* file) {
        return shows(item->normalImage(), file) && shows(item->selectedImage(), file);
    }
    /// Sprites of the layer showing `file` (the toys' stand-ins while they fly).
    std::vector<lark::Sprite*> spritesShowing(const char* file) const {
        std::vector<lark::Sprite*> found;
        for (lark::Node* child : scene_->children())
            if (shows(child, file)) found.push_back(static_cast<lark::Sprite*>(child));
        return found;
    }
    /// Seeds the game's random source so that the red ball's next launch speed is `speed`.
    static void seedForRedBall(int speed) {
        // Tries seeds from 1 upward until the first draw gives the wanted speed: for 650 the draw
        // must leave 50 when divided by 100. The loop has no other end, so the speed must lie
        // between 600 and 699.
        for (uint32_t seed = 1;; ++seed) {
            GameRandom::seed(seed);
            if (600 + GameRandom::next31() % 100 == speed) {
                // The trial draw has used up the number, so the same seed is set again for the tap
                // to draw it.
                GameRandom::seed(seed);
                return;
            }
        }
    }
    // Turns a point of the design into a point on the current screen, so expectations also hold on
    // a screen of another shape.
    static lark::Vec2 design(float x, float y) { return KelVisibleRect::getPosition(x, y); }

    // Set by enter() and null before it. The running scene owns the layer, so the pointer must not
    // be used after a change of scene.
    PlayingOutside* scene_ = nullptr;
};

// Checks x and y apart and does not stop the test, so one failure still shows the other value. The
// node must not be null.
void expectAt(const lark::Node* node, lark::Vec2 at, const char* what) {
    EXPECT_NEAR(node->position().x, at.x, kTol) << what;
    EXPECT_NEAR(node->position().y, at.y, kTol) << what;
}

// --- building and entry ---------------------------------------------------------------------

TEST_F(PlayingOutsideTest, EveryToyStandsInItsPlaceAndTheCastleIsNotBuiltYet) {
    // Uses enter() because the share bar must still be one screen up, which holds until its half
    // second of waiting is over.
    PlayingOutside* scene = enter();
    EXPECT_EQ(runningName(), "PlayingOutside");
    EXPECT_TRUE(shows(scene->getBgSprite(), "bg/bg_play_iPad.jpg"));
    EXPECT_TRUE(shows(scene->getCharacter(), "9play/play_model.png"));
    expectAt(scene->getCharacter(), {747, 357}, "character");
    EXPECT_TRUE(showsPicture(scene->getWheel(), "9play/pinwheel1.png"));
    expectAt(scene->getWheel(), {923, 283}, "pinwheel");
    // The stand is a plain sprite on the layer, apart from the wheel, which is a menu item and so
    // is not found by this search.
    EXPECT_EQ(spritesShowing("9play/pinwheel.png").size(), 1u) << "the pinwheel's stand";

    // The balls and the other toys live in two menus, and the parent check below pins which toy
    // belongs to which.
    const struct {
        int tag;
        const char* picture;
        lark::Vec2 at;
        SMMenu* menu;
    } toys[] = {
        {PlayingOutside::kRollingBallTag, "9play/ball01.png", {207.5f, 153.5f}, scene->getBallMenu()},
        {PlayingOutside::kRedBallTag, "9play/red ball.png", {160.5f, 245.5f}, scene->getBallMenu()},
        {PlayingOutside::kShovelTag, "9play/shovel1.png", {348, 200}, scene->getToyMenu()},
        {PlayingOutside::kBucketTag, "9play/bucket_empty.png", {480.5f, 211}, scene->getToyMenu()},
        {PlayingOutside::kRopeTag, "9play/rope.png", {760, 145}, scene->getToyMenu()},
        {PlayingOutside::kBalloonTag, "9play/balloon.png", {869, 491}, scene->getToyMenu()},
    };
    for (const auto& t : toys) {
        // Asserted before use, since the checks below read through the pointer.
        lark::MenuItemSprite* item = toy(t.tag);
        ASSERT_NE(item, nullptr) << t.tag;
        EXPECT_TRUE(showsPicture(item, t.picture)) << t.picture;
        expectAt(item, t.at, t.picture);
        EXPECT_EQ(item->parent(), t.menu) << t.picture;
        EXPECT_FLOAT_EQ(item->scale(), 1) << t.picture;
    }
    // The toy menu holds its items in the order bucket, shovel, rope, balloon.
    std::vector<int> order;
    for (lark::Node* child : scene->getToyMenu()->children()) order.push_back(child->tag());
    EXPECT_EQ(order, (std::vector<int>{PlayingOutside::kBucketTag, PlayingOutside::kShovelTag,
                                       PlayingOutside::kRopeTag, PlayingOutside::kBalloonTag}));
    // The z orders stack the scene: toys at 4, balls over them at 5, the castle at 19, its
    // tappable item at 20 and the share bar over them all at 100.
    EXPECT_EQ(scene->getBallMenu()->zOrder(), 5);
    EXPECT_EQ(scene->getToyMenu()->zOrder(), 4);

    EXPECT_TRUE(shows(scene->getCastle(), "9play/castle.png"));
    expectAt(scene->getCastle(), {601, 240}, "castle");
    EXPECT_EQ(scene->getCastle()->zOrder(), 19);
    // Scale 0 is what hides the castle and its item until sand is tipped out. The item is disabled
    // as well, so it takes no taps while hidden.
    EXPECT_EQ(scene->getCastle()->scale(), 0);
    EXPECT_EQ(scene->getCastleItem()->scale(), 0);
    EXPECT_FALSE(scene->getCastleItem()->isEnabled());
    EXPECT_EQ(scene->getCastleItem()->parent()->zOrder(), 20);

    EXPECT_EQ(scene->getShareMenu()->zOrder(), 100);
    expectAt(scene->getShareMenu(), {0, 768}, "share bar, one screen up");
    EXPECT_FALSE(scene->isBucketFull());
    EXPECT_EQ(scene->getRollCount(), 0);
}

// Steps through the entry at 0.45, 0.55, 1.05 and 1.55 s, just beside the moments when something
// changes.
TEST_F(PlayingOutsideTest, TheEntryAnimatesTheCharacterAndDropsTheShareBarAfterHalfASecond) {
    PlayingOutside* scene = enter();
    // The toys can be played with at once; they do not wait for the share bar.
    EXPECT_TRUE(toysTakeTaps());
    seconds(0.45);
    EXPECT_NEAR(scene->getShareMenu()->position().y, 768, kTol) << "still waiting";
    EXPECT_TRUE(shows(scene->getCharacter(), "9play/play_model.png"));
    // Now 0.55 s in, past the half second that the first picture stays.
    seconds(0.1);
    EXPECT_TRUE(shows(scene->getCharacter(), "9play/play_model1.png")) << "the second frame after 0.5 s";
    // At 1.05 s the second picture has had its half second too and the first is back, while the
    // bar is already on its way down.
    seconds(0.5);
    EXPECT_TRUE(shows(scene->getCharacter(), "9play/play_model.png"));
    EXPECT_LT(scene->getShareMenu()->position().y, 768);
    seconds(0.5);
    expectAt(scene->getShareMenu(), {0, 0}, "share bar in place after its drop and bounce");
    // The toys stand where they were built: the entry's shakes do not move them.
    expectAt(scene->getWheel(), design(923, 283), "pinwheel");
    expectAt(toy(PlayingOutside::kBucketTag), design(480.5f, 211), "bucket");
}

// --- the red ball ---------------------------------------------------------------------------

TEST_F(PlayingOutsideTest, TheRedBallHasFifteenTopsForEveryLaunchSpeedFrom600To699) {
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* ball = toy(PlayingOutside::kRedBallTag);
    // Asked from the scene's own function rather than written as a number, so the test and the
    // ball share one ground height.
    const float ground = PlayingOutside::redBallGround();
    EXPECT_NEAR(ball->positionY(), ground, kTol) << "the ball starts on its ground";
    // Runs through all hundred launch speeds on one scene, so each launch also starts from where
    // the one before came to rest.
    for (int speed = 600; speed <= 699; ++speed) {
        SCOPED_TRACE(testing::Message() << "launched at " << speed);
        // Must come before the tap, because the tap draws the launch speed.
        seedForRedBall(speed);
        tapOn(ball);
        EXPECT_TRUE(toysRefuseTaps());
        int tops = 0;
        // Follows the speed alongside the scene: three quarters are left at each top. From 600,
        // fourteen cuts leave about 10.7 and the fifteenth about 8.0; from 699 they leave about
        // 12.5 and 9.3. Both ends fall below 10 at the fifteenth, so the count is the same for
        // every speed.
        float expectedBounce = static_cast<float>(speed);
        float highest = ground, lowest = ground;
        int previousDirection = scene->getRedBallDirection();
        int frame = 0;
        // Polled frame by frame, as the last flight from 600 rises for barely more than one frame
        // and a coarser step would miss its top. The limit of 20 s makes a ball that never rests
        // fail rather than hang; the longest run should take about 9.2 s.
        for (; frame < 60 * 20 && !toysTakeTaps(); ++frame) {
            frames(1);
            highest = std::max(highest, ball->positionY());
            lowest = std::min(lowest, ball->positionY());
            int direction = scene->getRedBallDirection();
            // A top is read from the change of direction from -1 to 1, seen between two frames.
            if (previousDirection == -1 && direction == 1) {
                ++tops;
                expectedBounce *= 0.75f;
                EXPECT_FLOAT_EQ(scene->getRedBallBounceSpeed(), expectedBounce) << "at top " << tops;
            }
            previousDirection = direction;
        }
        EXPECT_EQ(tops, 15);
        EXPECT_LT(scene->getRedBallBounceSpeed(), 10);
        // Taking back the last cut gives the launch before it, which must still have been 10 or
        // more.
        EXPECT_GE(scene->getRedBallBounceSpeed() / 0.75f, 10) << "it stops at the first launch below 10";
        EXPECT_NEAR(ball->positionY(), ground, kTol) << "at rest on the ground";
        EXPECT_GE(lowest, ground - kTol) << "never below the ground";
        // The first flight is the highest: v^2 / 2g with g = 600.
        EXPECT_NEAR(highest - ground, speed * speed / 1200.0f, 8);
        // Bouncing lasts about the sum of the flights: 2v/g x (1 + 0.75 + 0.75^2 ...).
        EXPECT_NEAR(frame / 60.0, 2.0 * speed / 600 * (1 - std::pow(0.75, 15)) / 0.25, 0.5);
    }
    // One sound per launch and none for the bounces, since the trace is not cleared between the
    // hundred taps.
    EXPECT_EQ(heard("sound/ball.mp3"), 100);
    seconds(0.5);
    EXPECT_NEAR(ball->positionY(), ground, kTol) << "the ball stays put once it rests";
}

TEST_F(PlayingOutsideTest, TheRedBallBouncesOnItsGroundOnAWideScreenToo) {
    // The screen is set before the scene is entered, because the toys get their places while it is
    // built.
    fit(1280, 720);
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* ball = toy(PlayingOutside::kRedBallTag);
    EXPECT_NEAR(PlayingOutside::redBallGround(), design(160.5f, 245.5f).y, kTol);
    seedForRedBall(650);
    tapOn(ball);
    // From 650 the ball tops out after about 1.08 s at some 352 points, so after one second it is
    // close to its highest.
    seconds(1.0);
    EXPECT_GT(ball->positionY(), PlayingOutside::redBallGround() + 100) << "high up in its first flight";
    // Thirteen seconds in all, well past the roughly 8.6 s that bouncing from 650 takes.
    seconds(12);
    EXPECT_TRUE(toysTakeTaps());
    expectAt(ball, design(160.5f, 245.5f), "back at rest at home");
    EXPECT_EQ(scene->getRedBallDirection(), -1);
}

// --- the pinwheel ---------------------------------------------------------------------------

TEST_F(PlayingOutsideTest, ThePinwheelRefusesTapsWhileItSpinsAndStopsWhereItIsOnceATurnTakesOver8s) {
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* wheel = scene->getWheel();
    // The same seed is set twice: the first time to learn the period that the tap will draw, the
    // second time so that the tap really draws it.
    GameRandom::seed(11);
    const double period = 1 + GameRandom::unit();
    GameRandom::seed(11);

    tapOn(wheel);
    EXPECT_FALSE(wheel->isEnabled());
    // The speed action wraps the turning and is found by its tag. The test keeps the pointer to
    // read its factor and later to prove that a refused tap did not replace it.
    auto* spin = dynamic_cast<lark::Speed*>(wheel->getActionByTag(PlayingOutside::kWheelSpeedTag));
    ASSERT_NE(spin, nullptr);
    EXPECT_FLOAT_EQ(spin->speed(), 1.0f);
    EXPECT_EQ(scene->getWheelSteps(), 0);

    // The first slowing comes after half a period; two more frames make sure that the call has
    // happened.
    seconds(period * 0.5 + 2.0 / 60);
    EXPECT_EQ(scene->getWheelSteps(), 1);
    EXPECT_FLOAT_EQ(spin->speed(), 0.95f) << "5 % slower after half a turn";
    float angle = wheel->rotation();
    // Half a turn is 180 degrees; the lower bound leaves room for a late start of the spin.
    EXPECT_GT(angle, 150.0f);

    tapOn(wheel);   // refused: no new spin, the count goes on
    EXPECT_EQ(wheel->getActionByTag(PlayingOutside::kWheelSpeedTag), spin);
    EXPECT_EQ(scene->getWheelSteps(), 1);
    // A second spin laid over the first would show up here as another running action.
    EXPECT_EQ(wheel->numberOfRunningActions(), 1u);

    // At most one minute of frames, so a wheel that never stops fails the assert below instead of
    // hanging the test.
    int frame = 0;
    while (!wheel->isEnabled() && frame++ < 60 * 60) frames(1);
    ASSERT_TRUE(wheel->isEnabled()) << "the pinwheel stops within a minute";
    int n = scene->getWheelSteps();
    const double slack = 1.0 / 30;   // a call can come a frame late or early
    // Each step multiplies the speed by 0.95, so a turn takes period / 0.95^n. With a period of
    // 1.5 s, 32 steps give about 7.7 s and 33 give about 8.2 s, so it would stop at 33. This line
    // checks that the limit is passed, the next that it was not passed a step earlier.
    EXPECT_GT((period + slack) / std::pow(0.95, n), 8) << n << " steps from a period of " << period;
    EXPECT_LE((period - slack) / std::pow(0.95, n - 1), 8) << "it spun one step too long";
    EXPECT_EQ(wheel->numberOfRunningActions(), 0u);
    float stoppedAt = wheel->rotation();
    // It stops in the middle of a turn and is not set back to upright.
    EXPECT_NE(std::fmod(stoppedAt, 360.0f), 0.0f);
    seconds(2);
    EXPECT_FLOAT_EQ(wheel->rotation(), stoppedAt) << "it stays where it stopped";

    tapOn(wheel);   // taken again
    EXPECT_FALSE(wheel->isEnabled());
    // The count starts again from zero, so the new spin runs its full course.
    EXPECT_EQ(scene->getWheelSteps(), 0);
    seconds(0.3);
    // The new spin goes on from the angle where the wheel stood, not from zero.
    EXPECT_GT(wheel->rotation(), stoppedAt);
}

TEST_F(PlayingOutsideTest, ThePinwheelSpinsWhileTheOtherToysPlay) {
    PlayingOutside* scene = ready();
    // The rope keeps both toy menus closed while it plays, yet the pinwheel still takes a tap: its
    // own enabled state decides, not those two menus.
    tapOn(toy(PlayingOutside::kRopeTag));
    EXPECT_TRUE(toysRefuseTaps());
    tapOn(scene->getWheel());
    EXPECT_FALSE(scene->getWheel()->isEnabled()) << "the pinwheel took the tap and spins";
}

// --- the rolling ball and the balloon -------------------------------------------------------

TEST_F(PlayingOutsideTest, TheRollingBallComesBackWithEachOfItsFivePicturesInTurn) {
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* ball = toy(PlayingOutside::kRollingBallTag);
    // Home is measured in screen points, as the ball's position is.
    const lark::Vec2 home = design(207.5f, 153.5f);
    for (int roll = 1; roll <= 6; ++roll) {
        SCOPED_TRACE(testing::Message() << "roll " << roll);
        tapOn(ball);
        EXPECT_TRUE(toysRefuseTaps());
        // Just before the ball jumps from the right side to the left, which happens within the
        // next tenth of a second.
        seconds(0.95);
        EXPECT_GT(ball->positionX(), home.x + 900) << "rolled out to the right";
        EXPECT_TRUE(toysRefuseTaps());
        seconds(0.1);
        EXPECT_LT(ball->positionX(), home.x) << "coming back from the left";
        // Index 0 is the picture it starts with, so roll 1 shows index 1, roll 5 comes back to
        // index 0 and roll 6 shows index 1 again.
        const char* picture = PlayingOutside::kBallPictures[roll % 5];
        EXPECT_TRUE(showsPicture(ball, picture)) << "expected " << picture;
        seconds(0.8);
        expectAt(ball, home, "home again");
        // Compared within one turn, so it makes no difference whether the angle adds up over the
        // rolls.
        EXPECT_NEAR(std::fmod(ball->rotation(), 360.0f), 0, 0.01f) << "four whole turns";
        EXPECT_TRUE(toysTakeTaps());
        EXPECT_EQ(scene->getRollCount(), roll);
    }
    EXPECT_TRUE(showsPicture(ball, "9play/ball02.png")) << "the sixth roll starts the cycle again";
    EXPECT_EQ(heard(kSelect), 6);
}

TEST_F(PlayingOutsideTest, TheBalloonFliesAwayAndANewOnePopsUp) {
    ready();
    lark::MenuItemSprite* balloon = toy(PlayingOutside::kBalloonTag);
    tapOn(balloon);
    // The toy itself stays in its menu at scale 0 while a separate sprite flies off in its place.
    EXPECT_EQ(balloon->scale(), 0);
    EXPECT_EQ(heard("sound/ballon.mp3"), 1);
    // These pointers hold while the sprites fly. Once the balloon has gone they must not be read,
    // which is why the end of the test searches anew.
    std::vector<lark::Sprite*> flying = spritesShowing("9play/balloon.png");
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->zOrder(), 10);
    float startY = flying[0]->positionY();
    seconds(0.3);
    EXPECT_GT(flying[0]->positionY(), startY + 200) << "rising";
    EXPECT_TRUE(toysRefuseTaps());
    seconds(0.5);   // 0.82 s after the tap
    EXPECT_GT(balloon->scale(), 1.0f) << "popping up past full size";
    EXPECT_TRUE(toysRefuseTaps());
    // The toys come back together with the balloon at full size, not while it is still swelling.
    seconds(0.1);
    EXPECT_FLOAT_EQ(balloon->scale(), 1.0f);
    EXPECT_TRUE(toysTakeTaps());
    EXPECT_TRUE(spritesShowing("9play/balloon.png").empty()) << "the one that flew away is gone";
}

// --- the rope -------------------------------------------------------------------------------

TEST_F(PlayingOutsideTest, TheRopeMakesTheCharacterSkipAndTheBalloonComesBackSmiling) {
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* rope = toy(PlayingOutside::kRopeTag);
    lark::MenuItemSprite* balloon = toy(PlayingOutside::kBalloonTag);
    const lark::Vec2 home = design(747, 357);
    tapOn(rope);
    EXPECT_EQ(heard(kSelect), 1);
    // The rope is hidden by opacity and the balloon by scale, so each needs its own check when it
    // returns.
    EXPECT_EQ(rope->opacity(), 0);
    EXPECT_EQ(balloon->scale(), 0);
    EXPECT_EQ(spritesShowing("9play/balloon.png").size(), 1u) << "the balloon flies off";
    std::vector<lark::Sprite*> skipping = spritesShowing("9play/rope2.png");
    ASSERT_EQ(skipping.size(), 1u);
    expectAt(skipping[0], home, "the skipping picture over the character");

    float highest = home.y;
    bool ropeTurned = false;
    // Two seconds looked at frame by frame, since the top of a skip and the other rope picture
    // last too briefly for a single look.
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        highest = std::max(highest, scene->getCharacter()->positionY());
        ropeTurned = ropeTurned || !spritesShowing("9play/rope1.png").empty();
    }
    EXPECT_NEAR(highest, home.y + 20, 1) << "the character skips 20 points up";
    EXPECT_TRUE(ropeTurned) << "the rope turns through its two frames";
    EXPECT_TRUE(toysRefuseTaps());
    seconds(0.55);   // 2.5 s after the tap
    EXPECT_TRUE(toysTakeTaps());
    EXPECT_EQ(rope->opacity(), 255);
    EXPECT_TRUE(spritesShowing("9play/rope1.png").empty() && spritesShowing("9play/rope2.png").empty());
    expectAt(scene->getCharacter(), home, "the character back on its feet");
    // The smile belongs to the balloon's return, which comes after the toys take taps again.
    EXPECT_EQ(heard("sound/smile.mp3"), 0);
    // Three seconds after the tap, when the balloon has popped in.
    seconds(0.45);
    EXPECT_FLOAT_EQ(balloon->scale(), 1.0f);
    EXPECT_EQ(heard("sound/smile.mp3"), 1);
}

TEST_F(PlayingOutsideTest, TheRopeOnlyGivesTheToysBackWhileTheBalloonIsStillPoppingIn) {
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* rope = toy(PlayingOutside::kRopeTag);
    lark::MenuItemSprite* balloon = toy(PlayingOutside::kBalloonTag);
    tapOn(rope);
    // This moment lies in a narrow gap: the toys take taps again but the balloon has not popped
    // in. The two asserts below confirm that the gap was hit; outside it the rest would test
    // nothing.
    seconds(2.52);   // the rope is back, the balloon still waits to pop in
    ASSERT_TRUE(toysTakeTaps());
    ASSERT_GT(balloon->numberOfRunningActions(), 0u);
    // A second skip would add sprites to the layer, so an unchanged count shows that none began.
    size_t children = scene->childrenCount();
    // Drops the first tap's select sound, so the zero expected below speaks for the second tap
    // alone.
    trace_.clear();

    tapOn(rope);
    EXPECT_TRUE(toysTakeTaps());
    EXPECT_EQ(scene->childrenCount(), children) << "no rope, no balloon flies";
    EXPECT_EQ(heard(kSelect), 0);
    EXPECT_EQ(rope->opacity(), 255);
    EXPECT_EQ(balloon->scale(), 0);
    seconds(0.4);
    EXPECT_FLOAT_EQ(balloon->scale(), 1.0f) << "the balloon pops in as before";
    // Exactly one smile: the second tap neither stopped the waiting balloon nor started another.
    EXPECT_EQ(heard("sound/smile.mp3"), 1);
}

// --- sand: shovel, bucket, castle -----------------------------------------------------------

TEST_F(PlayingOutsideTest, TheEmptyBucketGivesNoSandAndOnlyGivesTheToysBack) {
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* bucket = toy(PlayingOutside::kBucketTag);
    tapOn(bucket);
    // Nothing is played for an empty bucket, so the toys are back within a frame, though the tap
    // itself is heard.
    frames(1);
    EXPECT_TRUE(toysTakeTaps());
    EXPECT_EQ(heard(kSelect), 1);
    EXPECT_EQ(heard("sound/sand.mp3"), 0);
    // Longer than a full bucket needs to raise the castle, so sand or a castle started by mistake
    // would have shown by now.
    seconds(3.5);
    EXPECT_FALSE(scene->isBucketFull());
    EXPECT_TRUE(showsPicture(bucket, "9play/bucket_empty.png"));
    expectAt(bucket, design(480.5f, 211), "the bucket stays at home");
    EXPECT_EQ(bucket->opacity(), 255);
    EXPECT_EQ(scene->getCastle()->scale(), 0);
    EXPECT_EQ(scene->getCastleItem()->scale(), 0);
    EXPECT_FALSE(scene->getCastleItem()->isEnabled());
    EXPECT_EQ(heard("sound/sand.mp3"), 0);
}

TEST_F(PlayingOutsideTest, TheSandGoesRoundFromTheShovelToTheCastleAndBackToTheEmptyBucket) {
    PlayingOutside* scene = ready();
    lark::MenuItemSprite* shovel = toy(PlayingOutside::kShovelTag);
    lark::MenuItemSprite* bucket = toy(PlayingOutside::kBucketTag);
    lark::MenuItemSprite* castleItem = scene->getCastleItem();

    // The second round proves that the first put everything back: the shovel, the empty bucket and
    // a fresh castle that can grow and sink again.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(testing::Message() << "cycle " << cycle);
        // Cleared in each round, so the counts of 1 below hold for both.
        trace_.clear();
        // The shovel digs and fills the bucket.
        tapOn(shovel);
        // The shovel toy is hidden and a sprite on the layer does the digging.
        EXPECT_EQ(shovel->scale(), 0);
        EXPECT_EQ(heard("sound/shovel.mp3"), 1);
        EXPECT_TRUE(toysRefuseTaps());
        seconds(0.55);
        std::vector<lark::Sprite*> digging = spritesShowing("9play/shovel.png");
        ASSERT_EQ(digging.size(), 1u) << "one shovel digs, whatever the round";
        // This place is given as a point of the background picture and converted, because the
        // shovel must meet the painted sand.
        expectAt(digging.back(), scene->backgroundPoint({451, 278}), "the shovel over the sand");
        seconds(1.75);
        EXPECT_TRUE(scene->isBucketFull());
        EXPECT_TRUE(showsPicture(bucket, "9play/bucket_full.png"));
        EXPECT_EQ(digging.back()->opacity(), 0);
        EXPECT_TRUE(toysTakeTaps());
        // The shovel returns when the castle has sunk, so a full bucket cannot be filled again.
        EXPECT_EQ(shovel->scale(), 0) << "the shovel stays away while there is sand";

        // The full bucket is tipped out and the castle stands.
        tapOn(bucket);
        seconds(0.35);
        expectAt(bucket, design(548, 318), "tipped over the sand");
        EXPECT_NEAR(bucket->rotation(), 53, kTol);
        EXPECT_TRUE(toysRefuseTaps());
        seconds(1.75);   // 2.1 s after the tap
        EXPECT_TRUE(toysTakeTaps());
        // The bucket is invisible now but still tipped over the sand; the tap further down relies
        // on that place.
        EXPECT_EQ(bucket->opacity(), 0);
        EXPECT_EQ(heard("sound/sand.mp3"), 1);
        EXPECT_GT(castleItem->scale(), 0) << "the castle grows in";
        tapOn(castleItem);   // not built yet: refused
        seconds(0.6);
        EXPECT_FLOAT_EQ(castleItem->scale(), 1.0f);
        // The item reaches full size before the castle behind it does, and it must stay closed
        // until both stand.
        tapOn(castleItem);   // grown, but the castle does not stand yet: refused too
        EXPECT_EQ(scene->getCastleCut(), 0);
        EXPECT_FLOAT_EQ(castleItem->scale(), 1.0f);
        seconds(0.35);   // 3.1 s after the tap
        EXPECT_FLOAT_EQ(scene->getCastle()->scale(), 1.0f);
        EXPECT_FLOAT_EQ(castleItem->scale(), 1.0f);
        EXPECT_TRUE(castleItem->isEnabled());
        // The bucket counts as full until the sinking is over, even though its sand is already
        // out.
        EXPECT_TRUE(scene->isBucketFull());

        // A tap where the tipped bucket was sinks the castle: the empty bucket is out of play.
        tap(548, 318);
        // The item vanishes and closes at once, so a second tap cannot start another sinking.
        EXPECT_EQ(castleItem->scale(), 0);
        EXPECT_FALSE(castleItem->isEnabled());
        lark::Sprite* castle = scene->getCastle();
        // The position is the sprite's middle, so the bottom edge lies half a height below it. It
        // is noted before the first cut as the line that must not move.
        const float bottom = castle->positionY() - castle->contentSize().height * 0.5f;
        seconds(0.1);
        // Each tenth of a second cuts 4 points: after one call 170 - 4 = 166 are left.
        EXPECT_EQ(scene->getCastleCut(), 4);
        EXPECT_NEAR(castle->contentSize().height, 166, kTol);
        seconds(1.2);   // 13 sinkings
        // 13 calls of 4 points make 52, which leaves a height of 118. For the bottom edge to stay,
        // the middle has to move down by half of each cut, 26 points so far.
        EXPECT_EQ(scene->getCastleCut(), 52);
        EXPECT_NEAR(castle->contentSize().height, 170 - 52, kTol);
        EXPECT_NEAR(castle->positionY() - castle->contentSize().height * 0.5f, bottom, kTol)
            << "it sinks into the ground: its bottom edge stays";
        EXPECT_EQ(castle->textureRect().origin.y, 0) << "the picture's top stays, its bottom is cut off";
        seconds(1.2);   // 25 sinkings
        EXPECT_EQ(scene->getCastleCut(), 100);
        EXPECT_NEAR(castle->contentSize().height, 70, kTol);
        // The same sprite has shrunk all along; it is replaced at the end and not between the
        // steps.
        EXPECT_EQ(castle, scene->getCastle());
        seconds(0.1);   // the 26th call ends the sinking

        EXPECT_EQ(scene->getCastleCut(), 0);
        // The old castle may be gone by now, so its pointer is compared and no longer read.
        EXPECT_NE(scene->getCastle(), castle) << "a fresh castle waits";
        // The fresh castle lies at z order 0 and not at 19 like the first one, so the second round
        // plays with it there.
        EXPECT_EQ(scene->getCastle()->zOrder(), 0);
        EXPECT_EQ(scene->getCastle()->scale(), 0);
        EXPECT_NEAR(scene->getCastle()->contentSize().height, 170, kTol);
        EXPECT_EQ(spritesShowing("9play/castle.png").size(), 1u) << "the sunk castle is gone";
        EXPECT_FLOAT_EQ(shovel->scale(), 1.0f);
        EXPECT_FALSE(scene->isBucketFull());
        EXPECT_TRUE(showsPicture(bucket, "9play/bucket_empty.png"));
        expectAt(bucket, design(480.5f, 211), "the bucket back at home");
        EXPECT_EQ(bucket->rotation(), 0);
        EXPECT_EQ(bucket->opacity(), 255);
        // Time for several more calls: a sinking still scheduled would cut into the fresh castle.
        seconds(0.5);
        EXPECT_EQ(scene->getCastleCut(), 0) << "the sinking has stopped";
    }
}

// --- share bar and routes -------------------------------------------------------------------

TEST_F(PlayingOutsideTest, HomeAsksToStartOverAndYesReturnsToTheMainMenu) {
    // Goes through the dialog twice, to show that No leaves the game where it is and the question
    // can be asked again.
    PlayingOutside* scene = ready();
    tapOn(scene->getShareMenu()->getChildByTag(ShareBar::kHomeTag));
    // The whole list is compared, so a second dialog opened by the same tap would fail too.
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{"Are you sure you want to start over?"});
    pressDialogButton(MyDialog::kNoButton);
    EXPECT_EQ(runningName(), "PlayingOutside");
    tapOn(scene->getShareMenu()->getChildByTag(ShareBar::kHomeTag));
    pressDialogButton(MyDialog::kYesButton);
    // The change of scene takes effect with the next frame.
    frames(1);
    EXPECT_EQ(runningName(), "MainMenu");
}

TEST_F(PlayingOutsideTest, ThePlayCardOfTheSceneSelectionLeadsHere) {
    // The controller keeps its state between tests, so the permission is set before the selection
    // is built.
    GameController::getInstance()->setcanEatFood(false);
    start(ChooseLevel::scene());
    seconds(2);   // the arrows have blinked
    tap(994, 384);
    // Lets the row come to rest before the next tap; two taps on the arrow bring the play card to
    // where the third tap lands.
    seconds(0.5);
    tap(994, 384);
    seconds(0.5);
    tap(762, 384);
    frames(1);
    EXPECT_EQ(runningName(), "PlayingOutside");
    EXPECT_EQ(traced("scene").back(), "PlayingOutside");
}

TEST_F(PlayingOutsideTest, TheControllerRunsPlayingOutside) {
    // Starts from an empty scene, so the name found below can come from nowhere but the
    // controller's call.
    start(lark::Scene::create());
    GameController::getInstance()->runPlayOutside();
    frames(1);
    EXPECT_EQ(runningName(), "PlayingOutside");
}

// Sits on the drawing stage instead of PlayingOutsideTest, because the test ends with a picture
// file on disk. That is why it repeats the steps of enter() itself.
class PlayingOutsideMailTest : public sharetest::DrawingShareStage {};

TEST_F(PlayingOutsideMailTest, TheMailInvitesToPlayTogetherWithAPhotoOfTheScene) {
    start(PlayingOutside::scene());
    auto* scene = dynamic_cast<PlayingOutside*>(running()->children().front());
    // Has to be in place before the share tap, since the mail is read back from this device.
    scene->shareBar().setDeviceServices(&device_);
    seconds(1.6);
    tapOn(scene->getShareMenu()->getChildByTag(ShareBar::kShareTag));
    // The answers follow the order of the questions: first the sheet that the tap opened, then the
    // gate.
    sheetAnswer(SHEET_SEND_EMAIL);
    passGate();
    seconds(0.6);
    // The photo must be written before the mail and its file are checked.
    photosWritten();
    // Asserted, because the checks below read the first mail.
    ASSERT_EQ(device_.mails.size(), 1u);
    EXPECT_EQ(device_.mails[0].subject, "I just made this yummy zimbly food in the application!");
    EXPECT_EQ(device_.mails[0].body, "let's play together! \n");
    EXPECT_EQ(device_.mails[0].path, storage() + "/temp.png");
    EXPECT_TRUE(sharetest::isFile(storage() + "/temp.png"));
    EXPECT_TRUE(scene->getShareMenu()->isVisible()) << "shown again after the photo";
}

}  // namespace
