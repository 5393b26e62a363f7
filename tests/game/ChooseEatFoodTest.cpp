// The picnic basket played headless: icons dragged from the toolbar onto their places on the
// cloth, the toolbar refilling from the top, the drop rules and the finale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PicnicStage.h"
#include "keepsakes/ShareBar.h"
#include "keepsakes/UIActionSheetAdapter.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "picnic/ChooseEatFood.h"
#include "picnic/EatFoodOutside.h"
#include "shell/MyDialog.h"
#include "ui/MenuItem.h"
#include "utils/SMMenu.h"
#include "utils/TouchSprite.h"

namespace {

// Slack for positions in points. Scales and counts are compared exactly or with a tolerance of
// their own.
constexpr float kTol = 0.01f;
// The toolbar's resting places on a 1024 x 768 screen, lowest first.
const float kSlotX = 115;
// The slots stand 120 apart, so an icon that closes a gap below it moves down by 120.
const float kSlotY[] = {168, 288, 408, 528};
// The packaged data's taken things, in order, and their places on the cloth.
const char* const kThings[] = {"hamburger.png", "hotdog.png", "grape.png", "strawberry.png", "cola.png", "water.png"};
// Indexed like kThings, so entry i is where thing i belongs: four in the upper row, then two in
// the lower.
const lark::Vec2 kPlaces[] = {{318, 530}, {492, 530}, {664, 530}, {836, 530}, {318, 400}, {492, 400}};

// Seconds: the icons can be picked once their entry has ended; a placement lets the next
// drag in once the refill has run; a refilled icon rests after its pop.
constexpr double kEntry = 1.85;
// The placed icon stays in the toolbar for 1.0 s after the drop; 0.3 s after it leaves, the next
// thing comes in and dragging is allowed again.
constexpr double kRefill = 1.0 + 0.3;
// Adds the 0.3 s pop and 0.05 s of slack: 1.65 s from the drop until the toolbar is at rest.
constexpr double kRefillRests = kRefill + 0.3 + 0.05;

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Enters the scene through the game controller and drives it by touches and simulated seconds.
// enter() has to run before the helpers that read scene_, which stays null until then.
class ChooseEatFoodTest : public picnic::PicnicStage {
protected:
    // The single frame lets the scene change take effect before the running scene is looked up.
    // With settle false the entry is still under way on return, so icons refuse the finger.
    ChooseEatFood* enter(bool settle = true) {
        GameController::getInstance()->runEatFood();
        frames(1);
        scene_ = runningAs<ChooseEatFood>();
        if (settle) seconds(kEntry);
        return scene_;
    }

    // Finds an icon by its thing's index, not by its slot: tags are kIconTagBase plus the index,
    // so icon(4) is the cola wherever it rests. Gives nullptr when that thing is not in the
    // toolbar, either not yet brought in or already placed.
    TouchSprite* icon(unsigned index) const {
        for (const SpriteItemInfo& slot : scene_->getSlots())
            if (slot.tag == ChooseEatFood::kIconTagBase + static_cast<int>(index)) return slot.sprite;
        return nullptr;
    }
    std::vector<int> slotTags() const {
        std::vector<int> tags;
        for (const SpriteItemInfo& slot : scene_->getSlots()) tags.push_back(slot.tag);
        return tags;
    }

    /// Down on the icon's centre, one move to `to`, up there: one exact delta.
    static void dropAt(const lark::Node* item, lark::Vec2 to) {
        // Pressing exactly on the centre makes the finger's offset zero, so the icon's centre ends
        // on `to` itself. The border cases at 25 points depend on this.
        lark::Vec2 from = item->position();
        down(from.x, from.y);
        move(to.x, to.y);
        up(to.x, to.y);
    }
    /// The lowest icon onto its place, and the refill that follows.
    void placeLowest() {
        // The toolbar must not be empty here, since front() needs an element. The tag gives the
        // thing's index: 2003 - 2001 = 2, the grape, which belongs at (664, 530). The reference is
        // not used after the drop, because the refill changes the slot list.
        const SpriteItemInfo& lowest = scene_->getSlots().front();
        dropAt(lowest.sprite, kPlaces[lowest.tag - ChooseEatFood::kIconTagBase]);
        seconds(kRefillRests);
    }

    ChooseEatFood* scene_ = nullptr;
};

TEST_F(ChooseEatFoodTest, TheEatFoodCardLeadsHereOnlyOnceEatingIsOpen) {
    GameController* game = GameController::getInstance();
    // The flag sits on the shared controller, so its value is saved here and put back after the
    // loop.
    bool was = game->getcanEatFood();
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "eating open" : "eating not open yet");
        game->setcanEatFood(open);
        game->runChooseLevel();
        frames(1);
        ASSERT_EQ(runningName(), "ChooseLevel");
        // The closed pass needs the swipe to bring the card under the tap point; in the open pass
        // the same tap reaches the card without it.
        if (!open) {
            // The eat food card comes to the front first.
            drag(700, 300, 500, 300, 0.2);
            seconds(0.6);
        }
        // The trace keeps growing over both passes, so notices are counted from here instead of
        // from zero.
        size_t notices = traced("dialog").size();
        tap(507, 384);
        frames(1);
        EXPECT_EQ(runningName(), open ? "ChooseEatFood" : "ChooseLevel");
        EXPECT_EQ(traced("dialog").size(), notices + (open ? 0 : 1)) << "only the closed card answers with a notice";
    }
    game->setcanEatFood(was);
}

TEST_F(ChooseEatFoodTest, TheToolbarShowsTheFirstFourThingsLowestFirstAndEveryThingHasItsPlace) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_EQ(runningName(), "ChooseEatFood");
    ASSERT_EQ(scene_->getItems().size(), 6u);
    for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(scene_->getItems()[i].name, kThings[i]);

    EXPECT_EQ(scene_->getIconCount(), ChooseEatFood::kMaxIcons);
    // Literal tags pin the numbering: thing 0 is 2001, and the list runs from the lowest slot
    // upwards.
    EXPECT_EQ(slotTags(), (std::vector<int>{2001, 2002, 2003, 2004}));
    for (unsigned i = 0; i < 4; ++i) {
        const SpriteItemInfo& slot = scene_->getSlots()[i];
        EXPECT_TRUE(shows(slot.sprite, std::string("7puzzle/icon/icon_") + kThings[i]));
        EXPECT_NEAR(slot.position.x, kSlotX, kTol);
        EXPECT_NEAR(slot.position.y, kSlotY[i], kTol);
        // slot.position is where the icon belongs, the sprite's own position is where it is now.
        // They agree only once the entry has ended.
        EXPECT_NEAR(distance(slot.sprite->position(), slot.position), 0, kTol) << "icon " << i << " rests";
        EXPECT_EQ(slot.sprite->opacity(), 255);
        EXPECT_EQ(slot.sprite->zOrder(), 3);
    }
    // Pictures and markers exist for all six things from the start, although the toolbar shows
    // four at a time.
    ASSERT_EQ(scene_->getPictures().size(), 6u);
    ASSERT_EQ(scene_->getMarkers().size(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        const HasTakenItems& picture = scene_->getPictures()[i];
        EXPECT_EQ(picture.name, kThings[i]);
        EXPECT_TRUE(shows(picture.sprite, std::string("7puzzle/") + kThings[i]));
        EXPECT_EQ(picture.sprite->scale(), 0) << "no picture lies on the cloth yet";
        EXPECT_NEAR(distance(picture.sprite->position(), kPlaces[i]), 0, kTol);
        lark::Sprite* marker = scene_->getMarkers()[i];
        EXPECT_TRUE(shows(marker, std::string("7puzzle/bgs/") + kThings[i]));
        EXPECT_FLOAT_EQ(marker->scale(), 0.5f);
        EXPECT_NEAR(distance(marker->position(), kPlaces[i]), 0, kTol);
    }
    EXPECT_TRUE(shows(scene_->getBasket(), "7puzzle/basket_open.png"));
    // Down 500, then hops of +50 −50 +20 −10: it settles 10 above where it was laid out.
    EXPECT_NEAR(scene_->getBasket()->positionY(), 768, kTol);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_EQ(scene_->getNextButton()->tag(), ChooseEatFood::kNextTag);
}

TEST_F(ChooseEatFoodTest, TheBasketAndToolbarComeDownAndIconsCannotBeTakenBeforeTheyRest) {
    // This scene is created but not run, so its actions do not advance and the starting layout can
    // be read as it was set up.
    ChooseEatFood* fresh = ChooseEatFood::create();
    ASSERT_NE(fresh, nullptr);
    // Laid out at 758 and lifted by 500, the basket starts at 1258. Coming down 500 and then
    // hopping a net +10 brings it to 768.
    EXPECT_NEAR(fresh->getBasket()->positionY(), 758 + 500, kTol);
    EXPECT_NEAR(fresh->getToolbarBox()->positionY(), 698 + 200, kTol);
    EXPECT_EQ(fresh->getToolbarBox()->opacity(), 0);
    EXPECT_EQ(fresh->getSlots().front().sprite->opacity(), 0);
    // The icons start 200 above their slots, the same lift as the toolbar box, so both come down
    // together.
    EXPECT_NEAR(fresh->getSlots().front().sprite->positionY(), kSlotY[0] + 200, kTol);
    EXPECT_NEAR(fresh->getShareMenu()->positionY(), 768, kTol);
    EXPECT_TRUE(shows(fresh->getBasket(), "7puzzle/basket_close.png"));

    ASSERT_NE(enter(false), nullptr);
    // One second in, the basket has already opened while the icons are still on their way, so an
    // open basket does not mean that dragging may begin.
    seconds(1.0);
    EXPECT_TRUE(shows(scene_->getBasket(), "7puzzle/basket_open.png"));
    TouchSprite* first = icon(0);
    dropAt(first, kPlaces[0]);
    EXPECT_EQ(scene_->getPlacedCount(), 0u) << "an icon still coming down refuses the finger";
    // Two seconds in all, past the 1.85 of kEntry; the same drop that was refused above now
    // counts.
    seconds(1.0);
    EXPECT_NEAR(scene_->getToolbarBox()->positionY(), 698, kTol);
    EXPECT_NEAR(distance(first->position(), {kSlotX, kSlotY[0]}), 0, kTol);
    EXPECT_EQ(first->opacity(), 255);
    dropAt(first, kPlaces[0]);
    EXPECT_EQ(scene_->getPlacedCount(), 1u);
}

// Drops around the first thing's place: its centre must be within 25 in x and in y.
TEST_F(ChooseEatFoodTest, AnIconIsPlacedWithinTwentyFiveOfItsPlaceBordersIncludedElseItGoesBackInThreeTenths) {
    // The reach is a square, not a circle: (25, 25) is about 35.4 from the place and still counts.
    // The failing cases miss in x alone, in y alone and in both.
    const struct {
        float dx, dy;
        bool placed;
    } cases[] = {
        {25, 25, true}, {-25, -25, true}, {0, 0, true}, {25.5f, 0, false}, {0, -26, false}, {-40, 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dropped at (" << c.dx << ", " << c.dy << ") from the place");
        // Each case enters a new scene, so an earlier placement cannot leave an icon missing or
        // dragging locked.
        ASSERT_NE(enter(), nullptr);
        TouchSprite* first = icon(0);
        // The sound trace runs on across the cases, hence the count taken before each drop.
        int rights = played("sound/game_right.mp3");
        dropAt(first, kPlaces[0] + lark::Vec2(c.dx, c.dy));
        EXPECT_EQ(scene_->getPlacedCount(), c.placed ? 1u : 0u);
        EXPECT_EQ(played("sound/game_right.mp3"), rights + (c.placed ? 1 : 0));
        if (c.placed) {
            // A placement lets go of the icon at once and locks dragging, so a second icon cannot
            // be taken while the slots are about to shift.
            EXPECT_EQ(scene_->getDraggedIcon(), nullptr);
            EXPECT_FALSE(scene_->isDragAllowed());
            seconds(0.2);
            EXPECT_NEAR(distance(first->position(), kPlaces[0]), 0, 0.5f) << "flown onto its place";
            // By 0.8 s the full-size picture has taken the icon's place on the cloth and the icon
            // has shrunk to nothing.
            seconds(0.5 + 0.1);
            EXPECT_FLOAT_EQ(scene_->getPictures()[0].sprite->scale(), 1.0f);
            EXPECT_FLOAT_EQ(first->scale(), 0);
        } else {
            EXPECT_EQ(scene_->getDraggedIcon(), first) << "stays the dragged icon until the next touch";
            // Still being on the way at 0.2 s tells this return from the quicker one for drops
            // inside the toolbar box.
            seconds(0.2);
            EXPECT_GT(distance(first->position(), {kSlotX, kSlotY[0]}), 1) << "still on its way back";
            // One frame beyond 0.3 s lets the return finish before the exact comparison.
            seconds(0.1 + 1.0 / 60);
            EXPECT_NEAR(distance(first->position(), {kSlotX, kSlotY[0]}), 0, kTol);
            EXPECT_EQ(scene_->getPictures()[0].sprite->scale(), 0);
        }
    }
}

TEST_F(ChooseEatFoodTest, AnIconDroppedInsideTheToolbarBoxGoesBackInTwoTenthsEvenOnItsPlace) {
    ASSERT_NE(enter(), nullptr);
    // The box moved over the first thing's place, so that a drop there is both.
    scene_->getToolbarBox()->setPosition(280, 700);
    // Guards the premise: if the moved box missed the place, the test would not show that the
    // toolbar rule wins over the placing rule. Moving the box leaves the icons' slots where they
    // were.
    ASSERT_TRUE(scene_->getToolbarBox()->boundingBox().containsPoint(kPlaces[0]));
    TouchSprite* first = icon(0);
    dropAt(first, kPlaces[0]);
    EXPECT_EQ(scene_->getPlacedCount(), 0u);
    seconds(0.2);
    EXPECT_NEAR(distance(first->position(), {kSlotX, kSlotY[0]}), 0, kTol);
    EXPECT_EQ(scene_->getPictures()[0].sprite->scale(), 0);
    EXPECT_EQ(played("sound/game_right.mp3"), 0);
}

TEST_F(ChooseEatFoodTest, EachPlacementClosesTheGapAndBringsTheNextThingInOnTop) {
    ASSERT_NE(enter(), nullptr);
    dropAt(icon(0), kPlaces[0]);
    // Falls between the icon leaving at 1.0 s and the refill at 1.3 s, when three icons are listed
    // and dragging is still locked.
    seconds(1.0 + 0.15);
    EXPECT_EQ(icon(0), nullptr) << "the placed icon has left the toolbar";
    EXPECT_FALSE(scene_->isDragAllowed()) << "no drag until the refill";
    seconds(0.15 + 1.0 / 60);
    EXPECT_TRUE(scene_->isDragAllowed());
    ASSERT_NE(icon(4), nullptr);
    EXPECT_LT(icon(4)->scale(), 1.0f) << "pops in";
    seconds(0.3);
    EXPECT_EQ(slotTags(), (std::vector<int>{2002, 2003, 2004, 2005}));
    for (unsigned i = 0; i < 4; ++i) {
        const SpriteItemInfo& slot = scene_->getSlots()[i];
        EXPECT_NEAR(slot.position.y, kSlotY[i], kTol) << "slot " << i;
        EXPECT_NEAR(distance(slot.sprite->position(), slot.position), 0, kTol) << "slot " << i;
    }
    EXPECT_FLOAT_EQ(icon(4)->scale(), 1.0f);

    // A middle one: only the icons above it move down.
    dropAt(icon(3), kPlaces[3]);
    seconds(kRefillRests);
    EXPECT_EQ(slotTags(), (std::vector<int>{2002, 2003, 2005, 2006}));
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_NEAR(distance(scene_->getSlots()[i].sprite->position(), {kSlotX, kSlotY[i]}), 0, kTol) << i;

    // No thing is left to come in: the toolbar only shrinks.
    dropAt(icon(1), kPlaces[1]);
    seconds(kRefillRests);
    EXPECT_EQ(slotTags(), (std::vector<int>{2003, 2005, 2006}));
    // Counts the icons brought in so far, not those on show: four at creation plus two refills,
    // though three remain in the toolbar.
    EXPECT_EQ(scene_->getIconCount(), 6u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_NEAR(distance(scene_->getSlots()[i].sprite->position(), {kSlotX, kSlotY[i]}), 0, kTol) << i;
}

TEST_F(ChooseEatFoodTest, ARefillIntoAnEmptyToolbarGoesWhereTheFirstIconRestedAtCreation) {
    ASSERT_NE(enter(), nullptr);
    EXPECT_NEAR(distance(scene_->getFirstSlot(), {kSlotX, kSlotY[0]}), 0, kTol);
    // The sprites are copied out first because updateItemPosition removes entries from the slot
    // list, which must not change while it is being walked.
    std::vector<TouchSprite*> shown;
    for (const SpriteItemInfo& slot : scene_->getSlots()) shown.push_back(slot.sprite);
    // Called directly, without a drag, so the 1.0 s before an icon leaves does not apply and the
    // wait below covers just the refill and its pop.
    for (TouchSprite* sprite : shown) scene_->updateItemPosition(sprite);
    EXPECT_TRUE(scene_->getSlots().empty());
    seconds(0.3 + 0.35);
    // Four icons leave but two things are left to come in. The first finds no icon to rest on top
    // of and takes the remembered first slot; the second goes 120 above it.
    EXPECT_EQ(slotTags(), (std::vector<int>{2005, 2006}));
    EXPECT_NEAR(distance(icon(4)->position(), {kSlotX, kSlotY[0]}), 0, kTol);
    EXPECT_NEAR(distance(icon(5)->position(), {kSlotX, kSlotY[1]}), 0, kTol);
}

TEST_F(ChooseEatFoodTest, TheLastPlacementDimsTheScreenUnderParticlesAndBringsTheNextButton) {
    ASSERT_NE(enter(), nullptr);
    for (int i = 0; i < 5; ++i) placeLowest();
    EXPECT_EQ(scene_->getPlacedCount(), 5u);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0) << "no next before the last thing lies";
    EXPECT_EQ(scene_->getChildByTag(ChooseEatFood::kDarkTag), nullptr);

    // Dropped without placeLowest, so that the finale can be followed in time from this moment.
    dropAt(icon(5), kPlaces[5]);
    EXPECT_EQ(scene_->getPlacedCount(), 6u);
    // At 1.05 s the dimming is complete but the particles, due by 1.25 s, have not come yet.
    seconds(1.0 + 0.05);
    EXPECT_TRUE(shows(scene_->getBasket(), "7puzzle/basket_close.png"));
    EXPECT_EQ(scene_->getToolbarBox()->opacity(), 0);
    auto* dark = dynamic_cast<lark::LayerColor*>(scene_->getChildByTag(ChooseEatFood::kDarkTag));
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->opacity(), 178);
    EXPECT_EQ(dark->zOrder(), 10);
    EXPECT_NEAR(dark->contentSize().width, 1024, kTol);
    EXPECT_NEAR(dark->contentSize().height, 768, kTol);
    EXPECT_FALSE(scene_->getShareMenu()->isEnabled()) << "the share bar stops answering";
    EXPECT_EQ(scene_->getChildByTag(ChooseEatFood::kParticlesTag), nullptr);
    seconds(0.2);
    lark::Node* particles = scene_->getChildByTag(ChooseEatFood::kParticlesTag);
    ASSERT_NE(dynamic_cast<lark::ParticleSystem*>(particles), nullptr);
    // One above the dark layer's 10, so the particles are drawn undimmed.
    EXPECT_EQ(particles->zOrder(), 11);
    EXPECT_NEAR(distance(particles->position(), {512, 384}), 0, kTol);
    EXPECT_EQ(played("sound/applaud.mp3"), 1);
    // Now 1.05 + 0.2 + 0.15 = 1.4 s after the drop. The button's growth runs from the drop itself,
    // so its scale is about 1.4 / 1.5 = 0.93.
    seconds(0.15);
    EXPECT_NEAR(scene_->getNextButton()->scale(), 1.4f / 1.5f, 0.02f) << "grows over 1.5 s";
    // At 1.9 s the 1.5 s growth is over, so a scale below 1 with an action running can only be the
    // pulse.
    seconds(0.5);
    EXPECT_LT(scene_->getNextButton()->scale(), 1.0f) << "then pulses";
    EXPECT_GT(scene_->getNextButton()->numberOfRunningActions(), 0u);

    lark::Vec2 next = scene_->getNextButton()->position();
    tap(next.x, next.y);
    frames(1);
    EXPECT_EQ(runningName(), "EatFoodOutside");
    EXPECT_EQ(played("sound/next.mp3"), 1);
}

TEST_F(ChooseEatFoodTest, WithNothingTakenNoIconShowsAndTheFinaleNeverComes) {
    // The one item is not marked as taken, so the scene starts with an empty list and zero placed
    // out of zero.
    readFoodPositions(R"({"items": [{"id": "hamburger.png", "x": 318, "y": 530, "hasTaken": false}]})");
    ASSERT_NE(enter(), nullptr);
    EXPECT_TRUE(scene_->getItems().empty());
    EXPECT_TRUE(scene_->getSlots().empty());
    EXPECT_TRUE(scene_->getPictures().empty());
    drag(115, 168, 318, 530, 0.3);
    // Going to the background judges the drag even when nothing is held. Zero of zero must not
    // pass for a finished picnic, and five seconds would be ample for the finale to show.
    goToBackground();
    seconds(5);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_EQ(scene_->getChildByTag(ChooseEatFood::kDarkTag), nullptr);
    EXPECT_TRUE(scene_->getShareMenu()->isEnabled()) << "only the share bar leads away";
    EXPECT_EQ(runningName(), "ChooseEatFood");
}

TEST_F(ChooseEatFoodTest, GoingToTheBackgroundMidDragJudgesTheIconWhereItStands) {
    ASSERT_NE(enter(), nullptr);
    // The counter is static and outlives a scene, so the test compares with its value on entry.
    int before = ChooseEatFood::interruptCount();
    goToBackground();   // nothing dragged
    EXPECT_EQ(ChooseEatFood::interruptCount(), before + 1);
    EXPECT_EQ(scene_->getPlacedCount(), 0u);

    TouchSprite* first = icon(0);
    down(first->positionX(), first->positionY());
    // Ten off in x and in y is within the reach of 25, so judging the icon where it stands places
    // it.
    move(kPlaces[0].x + 10, kPlaces[0].y - 10);
    goToBackground();
    EXPECT_EQ(scene_->getPlacedCount(), 1u) << "placed without the finger lifting";
    // The finger lifts after the icon has already been placed; this late touch must not count it a
    // second time.
    up(kPlaces[0].x + 10, kPlaces[0].y - 10);
    goToBackground();   // just after a placement
    EXPECT_EQ(scene_->getPlacedCount(), 1u);
    seconds(kRefillRests);

    TouchSprite* second = icon(1);
    // With the first icon gone, the second has moved down to the lowest slot, which is the home
    // checked below.
    ASSERT_EQ(second, scene_->getSlots().front().sprite);
    down(second->positionX(), second->positionY());
    // Far from the icon's place at (492, 530), so the interruption sends it back in the usual 0.3
    // s.
    move(700, 200);
    goToBackground();
    seconds(0.3 + 1.0 / 60);
    EXPECT_NEAR(distance(second->position(), {kSlotX, kSlotY[0]}), 0, kTol) << "sent back home";
    EXPECT_EQ(ChooseEatFood::interruptCount(), before + 4);
}

TEST_F(ChooseEatFoodTest, TheShareBarHasThePicnicSubjectAndKeepsTheFinaleOutOfItsPhotos) {
    ASSERT_NE(enter(), nullptr);
    // The test's own device services receive the mail, so its subject can be read back below.
    scene_->getShareBar().setDeviceServices(&device_);
    const ShareBar::Config& bar = scene_->getShareBar().config();
    EXPECT_EQ(scene_->getShareMenu()->zOrder(), ChooseEatFood::kShareMenuZ);
    EXPECT_EQ(bar.photoFit, ShareBar::Config::PhotoFit::Width);
    EXPECT_FLOAT_EQ(bar.frameSize.width, 530);
    EXPECT_FLOAT_EQ(bar.frameSize.height, 378);
    // The share bar starts a screen height up at 768 and has to be down before its buttons can be
    // tapped where they belong.
    seconds(1.5);
    EXPECT_NEAR(scene_->getShareMenu()->positionY(), 0, kTol) << "dropped in";
    tapOn(scene_->getShareMenu()->getChildByTag(ShareBar::kShareTag));
    sheetAnswer(SHEET_SEND_EMAIL);
    passGate();
    seconds(0.6);
    photosWritten();
    ASSERT_EQ(device_.mails.size(), 1u);
    EXPECT_EQ(device_.mails[0].subject, "I just made this picnic food in the application!");

    for (int i = 0; i < 6; ++i) placeLowest();
    seconds(1.5);
    // Asked for only after the finale, because the dark layer and the particles do not exist
    // before it. The list has to be built on request rather than fixed when the bar is set up.
    std::vector<lark::Node*> hidden = bar.hiddenInPhotos();
    auto hides = [&](lark::Node* node) { return std::find(hidden.begin(), hidden.end(), node) != hidden.end(); };
    EXPECT_TRUE(hides(scene_->getNextButton()));
    EXPECT_TRUE(hides(scene_->getChildByTag(ChooseEatFood::kDarkTag)));
    EXPECT_TRUE(hides(scene_->getChildByTag(ChooseEatFood::kParticlesTag)));
    // Called directly because the finale has disabled the share bar. What was hidden for the photo
    // must be visible again afterwards.
    scene_->takePhotoForAlumb();
    EXPECT_TRUE(scene_->getNextButton()->isVisible());
    EXPECT_TRUE(scene_->getChildByTag(ChooseEatFood::kDarkTag)->isVisible());
}

TEST_F(ChooseEatFoodTest, HomeThenYesStartsOver) {
    ASSERT_NE(enter(), nullptr);
    // Waits for the share bar to drop in; until then the home button is not at its resting place.
    seconds(1.5);
    tapOn(scene_->getShareMenu()->getChildByTag(ShareBar::kHomeTag));
    pressDialogButton(MyDialog::kYesButton);
    frames(1);
    EXPECT_EQ(runningName(), "MainMenu");
}

}  // namespace
