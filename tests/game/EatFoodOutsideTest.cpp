// Eating outside played headless: what lies on the cloth for what was packed, the presses on
// the foods, drinks, cup and baby things, the things held at the character put back first,
// and the clothes table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "PicnicStage.h"
#include "keepsakes/ShareBar.h"
#include "keepsakes/UIActionSheetAdapter.h"
#include "nodes/Sprite.h"
#include "picnic/EatFoodOutside.h"
#include "shell/MyDialog.h"
#include "ui/MenuItem.h"
#include "ui/TableView.h"
#include "utils/SMMenu.h"

namespace {

using E = EatFoodOutside;
// Positions come out of float arithmetic, so they are compared within a hundredth of a point
// instead of exactly.
constexpr float kTol = 0.01f;
// Menus answer 1.5 s after the entry; everything is in place after 3 s.
constexpr double kMenusOn = 1.5 + 0.05;
// The default settling time of enter: a little more than the 3 s of the entry, so a test that uses
// it starts with the entry animations finished.
constexpr double kAllIn = 3.1;
// Foods and the napkin are expected with their centre on this point. The cup and the feeding
// bottle are expected half their height lower, so that their upper edge touches it.
const lark::Vec2 kMouth(714, 475);

// Not each of these names brings a button. The plates and the bowl add plain pictures, the cloth
// makes an item visible that is there anyway, and the cups bring three buttons and a second menu.
// The table of cases further down shows the effect of each thing except the cloth.
const std::initializer_list<const char*> kEverything = {"fork.png",  "rattle.png", "nipples.png",
                                                        "bottles.png", "tissuebox.png", "cups.png",
                                                        "plates.png", "bowl.png", "cloth.png"};

// Straight-line distance, so one comparison against a tolerance covers both coordinates.
float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A test calls enter first, since the other helpers read scene_ without a null check. It then
// presses buttons and moves the clock on by hand, so the times in the tests add up from the last
// press. Entering again replaces scene_, and buttons or menus fetched before that belong to the
// former scene and have to be fetched anew.
class EatFoodOutsideTest : public picnic::PicnicStage {
protected:
    // Packs, asks the controller for the scene, and lets settle seconds pass. A settle of 0 stops
    // after the first frame, for tests that look at the entry itself. The result may be null, so
    // callers assert on it before going on. Tests that enter several times clear the taken items
    // in between, so that one round's packing does not count in the next.
    E* enter(std::initializer_list<const char*> packed, double settle = kAllIn) {
        pack(packed);
        GameController::getInstance()->runEatFoodOutside();
        // The frame has to run before the scene is fetched, so that the scene just asked for is
        // the running one.
        frames(1);
        scene_ = runningAs<E>();
        if (settle > 0) seconds(settle);
        return scene_;
    }

    // Goes through a real tap on the item's place, so a disabled menu or a refusing button behaves
    // as it would under a finger. A missing button ends only this helper, not the calling test:
    // ASSERT_NE returns from the function it stands in.
    void press(int tag) {
        lark::MenuItemSprite* item = scene_->button(tag);
        ASSERT_NE(item, nullptr) << "no button " << tag;
        tapOn(item);
    }
    // The drinks menu exists only when cups were packed, and a missing one counts as enabled. With
    // cups both menus must be on, so a false result does not tell which of the two is off.
    bool menusOn() const {
        return scene_->getMainMenu()->isEnabled() &&
               (!scene_->getDrinksMenu() || scene_->getDrinksMenu()->isEnabled());
    }
    /// The layer's sprites showing the picture (the things flying about).
    int showing(const std::string& file) const {
        // Only direct children of the scene are looked at. Buttons sit inside the menus and are
        // not counted, so during a bite the result for the hamburger picture is 1 although the
        // button uses the same picture.
        int n = 0;
        for (lark::Node* child : scene_->children()) n += shows(child, file);
        return n;
    }

    // Not owned here; set by enter and null before the first call.
    E* scene_ = nullptr;
};

// Settles for 0 seconds, so the places are those of the very first frame, while the clothes frame
// is still outside and the menus are off.
TEST_F(EatFoodOutsideTest, EverythingPackedLiesOnTheClothAtItsPlaceAndDepth) {
    ASSERT_NE(enter(kEverything, 0), nullptr);
    EXPECT_EQ(runningName(), "EatFoodOutside");
    // The last column picks the menu in which the button must sit: the two drinks have a menu of
    // their own, and the rest share the main menu.
    const struct {
        int tag;
        const char* image;
        float x, y;
        bool drink;
    } buttons[] = {
        {E::kCupTag, "8eat/cup.png", 437, 219, false},
        {E::kColaTag, "8eat/cola.png", 443.5f, 371, true},
        {E::kWaterTag, "8eat/water.png", 335, 373, true},
        {E::kGrapeTag, "8eat/grape.png", 509, 283, false},
        {E::kFeedingBottleTag, "8eat/feeding_bottle1.png", 651.5f, 278.5f, false},
        {E::kSootherTag, "8eat/Soother.png", 420.5f, 134, false},
        {E::kToyTag, "8eat/toy.png", 835.5f, 134, false},
        {E::kHotdogTag, "8eat/hotdog.png", 558.5f, 229, false},
        {E::kHamburgerTag, "8eat/hamburg.png", 728.5f, 212, false},
        {E::kNapkinTag, "8eat/napkinpaper.png", 333, 250.5f, false},
        {E::kSpoonTag, "8eat/spoon.png", 624.5f, 138.5f, false},
        {E::kStrawberryBowlTag, "8eat/bowl_strawberry.png", 258, 142, false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.image);
        lark::MenuItemSprite* item = scene_->button(b.tag);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(shows(item->normalImage(), b.image));
        EXPECT_NEAR(distance(item->position(), {b.x, b.y}), 0, kTol);
        // The casts give both branches of the conditional one common type, the node type that
        // parent() is compared with.
        EXPECT_EQ(item->parent(), b.drink ? static_cast<lark::Node*>(scene_->getDrinksMenu())
                                          : static_cast<lark::Node*>(scene_->getMainMenu()));
    }
    EXPECT_EQ(scene_->getMainMenu()->zOrder(), E::kMainMenuZ);
    EXPECT_EQ(scene_->getDrinksMenu()->zOrder(), E::kDrinksMenuZ);
    EXPECT_EQ(scene_->getShareMenu()->zOrder(), E::kShareMenuZ);
    EXPECT_EQ(scene_->getBottlePicture()->zOrder(), 5);
    EXPECT_TRUE(shows(scene_->getBottlePicture(), "8eat/feeding_bottle.png"));
    EXPECT_TRUE(shows(scene_->getClothes(), "8eat/cloth/cloth0.png"));
    EXPECT_EQ(scene_->getClothes()->zOrder(), 2);
    EXPECT_NEAR(distance(scene_->getClothes()->position(), {530.5f, 176}), 0, kTol);
    EXPECT_TRUE(shows(scene_->getCharacter(), "8eat/eat_model.png"));
    EXPECT_NEAR(distance(scene_->getCharacter()->position(), {715, 434}), 0, kTol);
    EXPECT_EQ(showing("8eat/plate.png"), 2);
    EXPECT_EQ(showing("8eat/bowl.png"), 1);
    EXPECT_EQ(showing("8eat/bowl1.png"), 1);
    EXPECT_EQ(showing("8eat/basket_top.png"), 1);
    // The cloth item can be fetched like a button but is disabled, so a press on it does nothing.
    // Its opacity tells whether the cloth was packed: 255 here, 0 when it stayed at home.
    lark::MenuItemSprite* cloth = scene_->button(E::kClothItemTag);
    ASSERT_NE(cloth, nullptr);
    EXPECT_FALSE(cloth->isEnabled()) << "the cloth item never answers";
    EXPECT_EQ(cloth->opacity(), 255);
    // The wide tolerance accepts anything from -136 to -124. The frame later slides in and stands
    // at 0, which the test of the clothes table checks.
    EXPECT_NEAR(scene_->getCategoryFrame()->positionX(), -130, 6) << "out of sight to the left";
    EXPECT_EQ(scene_->getNextButton()->tag(), E::kNextTag);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_FALSE(menusOn());
}

// What stays home is not on the cloth.
TEST_F(EatFoodOutsideTest, ThingsNotTakenAreNotOnTheCloth) {
    // These buttons do not depend on the packing, so they are looked for in each case, even with
    // nothing packed.
    const std::vector<int> always = {E::kGrapeTag, E::kHotdogTag, E::kHamburgerTag, E::kStrawberryBowlTag,
                                     E::kClothItemTag};
    // One thing is packed per row, so whatever appears can be traced to it. The row for cups
    // expects three buttons and the drinks menu; the row for bottles expects a button and a
    // separate bottle picture. The bowls count is used for two pictures, bowl.png and bowl1.png,
    // which come together.
    const struct {
        const char* packed;
        std::vector<int> present;
        bool drinks, bottlePicture;
        int plates, bowls;
    } cases[] = {
        {nullptr, {}, false, false, 0, 0},
        {"fork.png", {E::kSpoonTag}, false, false, 0, 0},
        {"rattle.png", {E::kToyTag}, false, false, 0, 0},
        {"nipples.png", {E::kSootherTag}, false, false, 0, 0},
        {"bottles.png", {E::kFeedingBottleTag}, false, true, 0, 0},
        {"tissuebox.png", {E::kNapkinTag}, false, false, 0, 0},
        {"cups.png", {E::kCupTag, E::kColaTag, E::kWaterTag}, true, false, 0, 0},
        {"plates.png", {}, false, false, 2, 0},
        {"bowl.png", {}, false, false, 0, 1},
    };
    // Each row is checked against this whole list, so a button that appears without its thing
    // being packed fails as well as one that is missing.
    const int removable[] = {E::kSpoonTag, E::kToyTag, E::kSootherTag, E::kFeedingBottleTag,
                             E::kNapkinTag, E::kCupTag, E::kColaTag, E::kWaterTag};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed ? c.packed : "nothing packed");
        // Without this the things of the earlier rows would still count as taken, and their
        // buttons would turn up in later rows.
        GameController::getInstance()->clearTakenItems();
        // The first row has a null name. It must not be put into the list as an entry, so that row
        // enters with an empty list.
        if (c.packed)
            ASSERT_NE(enter({c.packed}, 0), nullptr);
        else
            ASSERT_NE(enter({}, 0), nullptr);
        for (int tag : always) EXPECT_NE(scene_->button(tag), nullptr) << tag;
        for (int tag : removable) {
            bool want = std::find(c.present.begin(), c.present.end(), tag) != c.present.end();
            EXPECT_EQ(scene_->button(tag) != nullptr, want) << tag;
        }
        EXPECT_EQ(scene_->getDrinksMenu() != nullptr, c.drinks);
        EXPECT_EQ(scene_->getBottlePicture() != nullptr, c.bottlePicture);
        EXPECT_EQ(showing("8eat/feeding_bottle.png"), c.bottlePicture ? 1 : 0);
        EXPECT_EQ(showing("8eat/plate.png"), c.plates);
        EXPECT_EQ(showing("8eat/bowl.png"), c.bowls);
        EXPECT_EQ(showing("8eat/bowl1.png"), c.bowls);
        // No row packs the cloth, so this holds for each of them: the item exists, but has neither
        // opacity nor a normal picture.
        lark::MenuItemSprite* cloth = scene_->button(E::kClothItemTag);
        EXPECT_EQ(cloth->opacity(), 0) << "the cloth stayed home: see-through, without pictures";
        EXPECT_EQ(cloth->normalImage(), nullptr);
    }
}

// The main menu has to come on whether or not there is a drinks menu beside it, so both situations
// are played with the same times.
TEST_F(EatFoodOutsideTest, WithoutCupsTheEntryEnablesTheMainMenuItself) {
    for (bool cups : {false, true}) {
        SCOPED_TRACE(cups ? "cups packed" : "no cups");
        GameController::getInstance()->clearTakenItems();
        if (cups)
            ASSERT_NE(enter({"cups.png"}, 0), nullptr);
        else
            ASSERT_NE(enter({"fork.png"}, 0), nullptr);
        // The first frame plus 1.45 s ends just short of the 1.5 s at which the menus come on; the
        // further 0.1 s goes past it. Together the two checks pin down the moment.
        seconds(1.45);
        EXPECT_FALSE(scene_->getMainMenu()->isEnabled());
        seconds(0.1);
        EXPECT_TRUE(menusOn());
        EXPECT_EQ(scene_->getDrinksMenu() != nullptr, cups);
    }
}

// Times from the press: at 0.3 s the copy is at the mouth, at 1.55 s it is gone and the menus
// answer, and at 1.85 s the button has its full size again.
TEST_F(EatFoodOutsideTest, AFoodGoesIntoTheMouthShrinksAwayAndPopsBackWithASmile) {
    ASSERT_NE(enter({}), nullptr);
    lark::MenuItemSprite* burger = scene_->button(E::kHamburgerTag);
    press(E::kHamburgerTag);
    // The button vanishes at the press itself, and a copy in the scene makes the flight in its
    // place.
    EXPECT_EQ(burger->scale(), 0);
    EXPECT_FALSE(menusOn());
    EXPECT_EQ(showing("8eat/hamburg.png"), 1);
    seconds(0.3);
    EXPECT_EQ(played("sound/eat.m4a"), 1);
    // The copy has no tag to fetch it by in this test, so it is found among the scene's children
    // by its picture.
    lark::Node* bite = nullptr;
    for (lark::Node* child : scene_->children())
        if (shows(child, "8eat/hamburg.png")) bite = child;
    ASSERT_NE(bite, nullptr);
    EXPECT_NEAR(distance(bite->position(), kMouth), 0, kTol);
    seconds(1.25);
    EXPECT_EQ(showing("8eat/hamburg.png"), 0);
    EXPECT_TRUE(menusOn());
    EXPECT_EQ(played("sound/smile.mp3"), 1);
    seconds(0.3);
    EXPECT_FLOAT_EQ(burger->scale(), 1.0f);
}

// The menus come on before the button has finished popping back. In that gap a press reaches the
// button, and the button itself has to refuse it.
TEST_F(EatFoodOutsideTest, APressOnAButtonStillPoppingBackIsIgnored) {
    ASSERT_NE(enter({}), nullptr);
    press(E::kGrapeTag);
    seconds(1.5 + 0.1);
    lark::MenuItemSprite* grape = scene_->button(E::kGrapeTag);
    // This and the next check make sure that the press falls into the gap. Were the menus still
    // off, the press would be refused for another reason and the test would prove nothing.
    ASSERT_GT(grape->numberOfRunningActions(), 0u) << "popping back";
    ASSERT_TRUE(menusOn());
    // The first press has already played the sound, so the count is compared with its value now
    // and not with zero. An accepted press would also add a flying grape and switch the menus off.
    int selects = played("sound/select.mp3");
    press(E::kGrapeTag);
    EXPECT_EQ(played("sound/select.mp3"), selects);
    EXPECT_EQ(showing("8eat/grape.png"), 0);
    EXPECT_TRUE(menusOn());
}

// Times from the first press: the pouring sound has played by 0.4 s, the cup shows cola at 2.6 s
// with the menus still off, and at 2.75 s the menus answer and the cola is back.
TEST_F(EatFoodOutsideTest, ADrinkIsPouredIntoTheCupAndNoSecondOneWhileItIsFull) {
    ASSERT_NE(enter({"cups.png"}), nullptr);
    lark::MenuItemSprite* cola = scene_->button(E::kColaTag);
    press(E::kColaTag);
    // The cup counts as full from the press on, long before its picture changes.
    EXPECT_TRUE(scene_->isDrinkInCup());
    // A drink's button is hidden by its opacity, unlike a food's, which is scaled to 0.
    EXPECT_EQ(cola->opacity(), 0);
    EXPECT_EQ(showing("8eat/cola1.png"), 1);
    seconds(0.4);
    EXPECT_EQ(played("sound/addmilk.mp3"), 1);
    seconds(2.2);
    EXPECT_TRUE(shows(scene_->button(E::kCupTag)->normalImage(), "8eat/cup_cola.png"));
    EXPECT_FALSE(menusOn());
    seconds(0.15);
    EXPECT_TRUE(menusOn());
    EXPECT_EQ(cola->opacity(), 255);
    EXPECT_EQ(showing("8eat/cola1.png"), 0);

    press(E::kWaterTag);
    EXPECT_TRUE(menusOn()) << "nothing poured: the menus answer again at once";
    EXPECT_EQ(showing("8eat/water1.png"), 0);
    EXPECT_EQ(showing("8eat/water.png"), 0);
    // Longer than a whole pouring, which is over after 2.75 s, so a second one that started late
    // would be noticed too.
    seconds(3);
    EXPECT_EQ(played("sound/addmilk.mp3"), 1);
    EXPECT_TRUE(shows(scene_->button(E::kCupTag)->normalImage(), "8eat/cup_cola.png"));
    EXPECT_EQ(scene_->button(E::kWaterTag)->opacity(), 255);
}

TEST_F(EatFoodOutsideTest, TheFullCupIsDrunkAndComesBackEmpty) {
    ASSERT_NE(enter({"cups.png"}), nullptr);
    press(E::kWaterTag);
    // The pouring must be over, or the press on the cup would meet menus that are still off.
    seconds(2.8);
    lark::MenuItemSprite* cup = scene_->button(E::kCupTag);
    ASSERT_TRUE(shows(cup->normalImage(), "8eat/cup_water.png"));
    press(E::kCupTag);
    // The drink is gone from the scene's state at the press, while the flying cup still shows
    // water until it has been drunk.
    EXPECT_FALSE(scene_->isDrinkInCup());
    EXPECT_EQ(cup->scale(), 0);
    EXPECT_EQ(showing("8eat/cup_water.png"), 1);
    seconds(0.45);
    EXPECT_EQ(played("sound/drinking.mp3"), 1);
    // Takes half the cup's height off the mouth's y. A cup 100 high, for example, would stand at
    // (714, 425), with its upper edge at the mouth.
    lark::Vec2 atMouth = kMouth - lark::Vec2(0, cup->contentSize().height * 0.5f);
    bool sipping = false;
    for (lark::Node* child : scene_->children())
        sipping |= shows(child, "8eat/cup_water.png") && distance(child->position(), atMouth) < kTol;
    EXPECT_TRUE(sipping);
    // One second after the press the picture at the mouth has changed to the empty cup. The button
    // is checked later, at 1.8 s, and its full size at 2.15 s.
    seconds(0.55);
    EXPECT_EQ(showing("8eat/cup.png"), 1) << "drunk: the cup at the mouth is empty";
    seconds(0.8);
    EXPECT_TRUE(shows(cup->normalImage(), "8eat/cup.png"));
    EXPECT_TRUE(menusOn());
    seconds(0.35);
    EXPECT_FLOAT_EQ(cup->scale(), 1.0f);
}

// With no drink poured, a press on the cup moves the cup and the whole drinks menu for a moment
// and brings them back to where they were.
TEST_F(EatFoodOutsideTest, TheEmptyCupShakesWithTheDrinksAndPoursNothing) {
    ASSERT_NE(enter({"cups.png"}), nullptr);
    lark::MenuItemSprite* cup = scene_->button(E::kCupTag);
    lark::Vec2 home = cup->position();
    lark::Vec2 drinksHome = scene_->getDrinksMenu()->position();
    press(E::kCupTag);
    float cupMoved = 0, drinksMoved = 0;
    // A shake passes through its starting point, so a single look could find no movement. Sampling
    // each of 15 frames and keeping the largest distance avoids that, and the sideways limit of 3
    // points is checked in each sample.
    for (int i = 0; i < 15; ++i) {
        cupMoved = std::max(cupMoved, distance(cup->position(), home));
        drinksMoved = std::max(drinksMoved, distance(scene_->getDrinksMenu()->position(), drinksHome));
        EXPECT_LE(std::fabs(cup->positionX() - home.x), 3 + kTol);
        frames(1);
    }
    EXPECT_GT(cupMoved, 0.1f);
    EXPECT_GT(drinksMoved, 0.1f);
    seconds(0.1);
    EXPECT_NEAR(distance(cup->position(), home), 0, kTol);
    EXPECT_NEAR(distance(scene_->getDrinksMenu()->position(), drinksHome), 0, kTol);
    EXPECT_TRUE(menusOn());
    EXPECT_FALSE(scene_->isDrinkInCup());
    EXPECT_EQ(played("sound/drinking.mp3"), 0);
    EXPECT_FLOAT_EQ(cup->scale(), 1.0f);
}

// Holding the soother, the rattle or the bottle, another press puts it back first.
TEST_F(EatFoodOutsideTest, TheHeldThingIsPutBackBeforeTheNextPress) {
    // Each thing is held in a scene entered afresh, so what the round before left behind does not
    // matter.
    for (int held : {E::kSootherTag, E::kToyTag, E::kFeedingBottleTag}) {
        SCOPED_TRACE(held);
        ASSERT_NE(enter({"nipples.png", "rattle.png", "bottles.png"}), nullptr);
        lark::MenuItemSprite* item = scene_->button(held);
        press(held);
        seconds(1.0);
        // The same tag names the button in the menu, the picture held at the character, and the
        // thing in use; 0 means that nothing is held.
        EXPECT_EQ(scene_->getItemInUse(), held);
        EXPECT_EQ(item->scale(), 0);
        ASSERT_NE(scene_->getChildByTag(held), nullptr) << "held at the character";
        ASSERT_TRUE(menusOn());
        // The bottle has a second picture on the cloth besides its button, and that one has to
        // disappear as well while the bottle is held.
        if (held == E::kFeedingBottleTag) {
            lark::Vec2 bottleAt = kMouth - lark::Vec2(0, scene_->getChildByTag(held)->contentSize().height * 0.5f);
            EXPECT_NEAR(distance(scene_->getChildByTag(held)->position(), bottleAt), 0, kTol);
            EXPECT_EQ(scene_->getBottlePicture()->scale(), 0);
        }

        // Putting back happens within this press: the held picture is removed and the state
        // cleared before any time passes. Only the popping back of the button takes time.
        press(E::kStrawberryBowlTag);
        EXPECT_EQ(scene_->getChildByTag(held), nullptr);
        EXPECT_EQ(scene_->getItemInUse(), 0);
        seconds(0.2);
        // The two bottle parts come back one after the other. At 0.2 s the picture is larger than
        // its final size and the button still at 0; at 0.35 s both stand at 1.
        if (held == E::kFeedingBottleTag) {
            EXPECT_EQ(item->scale(), 0) << "the bottle button waits";
            EXPECT_GT(scene_->getBottlePicture()->scale(), 1.0f) << "the bottle picture pops back";
            seconds(0.15);
            EXPECT_FLOAT_EQ(scene_->getBottlePicture()->scale(), 1.0f);
        } else {
            // Brings the soother and the rattle to the same 0.35 s as the bottle, so the check
            // after it fits all three.
            seconds(0.15);
        }
        EXPECT_FLOAT_EQ(item->scale(), 1.0f);
        GameController::getInstance()->clearTakenItems();
    }
}

TEST_F(EatFoodOutsideTest, PuttingBackAThingWhosePictureIsGoneTouchesOnlyTheButton) {
    ASSERT_NE(enter({"nipples.png"}), nullptr);
    press(E::kSootherTag);
    seconds(1.0);
    ASSERT_EQ(scene_->getItemInUse(), E::kSootherTag);
    // Takes the picture away behind the scene's back while the scene still counts the soother as
    // in use. Putting it back then has to cope with a missing child.
    scene_->removeChildByTag(E::kSootherTag);
    // Counted after the removal, so the next press may add exactly one child.
    size_t children = scene_->childrenCount();
    press(E::kGrapeTag);
    EXPECT_EQ(scene_->getItemInUse(), 0);
    EXPECT_EQ(scene_->childrenCount(), children + 1) << "only the grape's flight was added";
    seconds(0.35);
    EXPECT_FLOAT_EQ(scene_->button(E::kSootherTag)->scale(), 1.0f);
}

// Taps a fixed place instead of using press, which needs an existing button. The round with
// bottles shows that the place does hit the bottle, so the silence in the other round means
// something.
TEST_F(EatFoodOutsideTest, APressWhereARemovedButtonStoodNeverReachesIt) {
    for (bool bottles : {true, false}) {
        SCOPED_TRACE(bottles ? "bottles packed" : "no bottles");
        GameController::getInstance()->clearTakenItems();
        if (bottles)
            ASSERT_NE(enter({"bottles.png"}), nullptr);
        else
            ASSERT_NE(enter({}), nullptr);
        EXPECT_EQ(scene_->button(E::kFeedingBottleTag) != nullptr, bottles);
        int selects = played("sound/select.mp3");
        tap(651.5f, 300);   // the bottle's upper part, clear of every other thing
        seconds(1.0);
        EXPECT_EQ(scene_->getChildByTag(E::kFeedingBottleTag) != nullptr, bottles);
        EXPECT_EQ(scene_->getItemInUse(), bottles ? E::kFeedingBottleTag : 0);
        EXPECT_EQ(played("sound/select.mp3"), selects + (bottles ? 1 : 0));
        EXPECT_TRUE(menusOn());
    }
}

// Times from the press: wiping at 0.75 s, menus still off at 1.9 s, and on again at 2.0 s with the
// napkin's picture removed.
TEST_F(EatFoodOutsideTest, TheNapkinWipesTheMouthAndStaysOnTheCloth) {
    ASSERT_NE(enter({"tissuebox.png"}), nullptr);
    press(E::kNapkinTag);
    EXPECT_FLOAT_EQ(scene_->button(E::kNapkinTag)->scale(), 1.0f);
    seconds(0.7 + 0.05);
    EXPECT_EQ(showing("8eat/napkinpaper1.png"), 1);
    lark::Node* wipe = nullptr;
    for (lark::Node* child : scene_->children())
        if (shows(child, "8eat/napkinpaper1.png")) wipe = child;
    ASSERT_NE(wipe, nullptr);
    // A whole point is allowed here instead of the usual hundredth.
    EXPECT_NEAR(distance(wipe->position(), kMouth), 0, 1) << "at the mouth";
    seconds(1.15);
    EXPECT_FALSE(menusOn());
    seconds(0.1);
    EXPECT_TRUE(menusOn());
    EXPECT_EQ(showing("8eat/napkinpaper1.png"), 0);
}

// Times from the press: jittering at 0.25 s, back in place at 0.95 s with the menus still off, and
// menus on at 1.05 s.
TEST_F(EatFoodOutsideTest, TheSpoonJittersAndTheMenusAnswerAfterASecond) {
    ASSERT_NE(enter({"fork.png"}), nullptr);
    lark::MenuItemSprite* spoon = scene_->button(E::kSpoonTag);
    lark::Vec2 home = spoon->position();
    press(E::kSpoonTag);
    seconds(0.25);
    EXPECT_GT(distance(spoon->position(), home), 0.0f);
    seconds(0.7);
    EXPECT_NEAR(distance(spoon->position(), home), 0, kTol);
    EXPECT_FALSE(menusOn());
    seconds(0.1);
    EXPECT_TRUE(menusOn());
}

TEST_F(EatFoodOutsideTest, TheClothesTableScrollsItsTwentyIconsInAndATouchDressesTheCharacter) {
    ASSERT_NE(enter({}, 0), nullptr);
    lark::TableView* table = scene_->getTable();
    EXPECT_EQ(table->cellCount(), E::kClothes);
    EXPECT_NEAR(table->viewSize().width, 84, kTol);
    EXPECT_NEAR(table->viewSize().height, 575, kTol);
    EXPECT_NEAR(table->contentSize().height, 20 * 122, kTol);
    // 65 - 42 = 23: the table, 84 wide, is centred in the 130 points of the frame.
    EXPECT_NEAR(table->positionX(), 130 * 0.5f - 42, kTol);
    EXPECT_NEAR(table->positionY(), 143, kTol);
    EXPECT_NEAR(table->contentOffset().y, 0, kTol) << "the last cells show first";
    EXPECT_NE(table->cellAtIndex(19), nullptr);
    seconds(0.5 + 1.0 + 0.05);
    // 575 - 20 * 122 = -1865, the view's height less the content's. At this offset the upper end
    // with cell 0 is in view, while offset 0 shows the lower end with cell 19.
    EXPECT_NEAR(table->contentOffset().y, -1865, kTol);
    EXPECT_NEAR(scene_->getCategoryFrame()->positionX(), 0, kTol);
    ASSERT_NE(table->cellAtIndex(0), nullptr);

    for (unsigned i = 0; i < E::kClothes; ++i) {
        SCOPED_TRACE(i);
        lark::Vec2 corner = table->offsetFromIndex(i);
        // Scrolls the cell to 200 above the view's lower edge where the range allows it. Cell 10
        // has its corner at 1098 and gets -898; cell 0, at 2318, would need -2118 and is held at
        // -1865; cell 19, at 0, is held at 0.
        float offset = std::clamp(200 - corner.y, -1865.0f, 0.0f);
        table->setContentOffset({0, offset});
        lark::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        ASSERT_FALSE(cell->children().empty());
        lark::Node* icon = cell->children().front();
        EXPECT_TRUE(shows(icon, "8eat/cloth/icon/icon_cloth" + std::to_string(i) + ".png"));
        // The middle of a cell 84 wide and 122 high, turned into world coordinates because the tap
        // is given in those.
        lark::Vec2 at = cell->convertToWorldSpace({42, 61});
        tap(at.x, at.y);
        EXPECT_EQ(icon->color().r, 166) << "tinted for a moment";
        seconds(0.12);
        EXPECT_EQ(icon->color().r, 255);
        EXPECT_TRUE(shows(scene_->getClothes(), "8eat/cloth/cloth" + std::to_string(i) + ".png"));
    }
}

TEST_F(EatFoodOutsideTest, TheNextButtonComesUpAndLeads) {
    ASSERT_NE(enter({}, 0), nullptr);
    // Just short of 2 s after the entry, when the button has not begun to grow.
    seconds(1.95);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    seconds(0.4);
    // The button keeps changing its size, so a lower bound is checked and not an exact scale.
    EXPECT_GT(scene_->getNextButton()->scale(), 0.7f);
    EXPECT_GT(scene_->getNextButton()->numberOfRunningActions(), 0u) << "pulses";
    tapOn(scene_->getNextButton());
    frames(1);
    EXPECT_EQ(played("sound/next.mp3"), 1);
}

TEST_F(EatFoodOutsideTest, TheShareBarKeepsTheTableOutOfPhotosOnlyWhileItShows) {
    ASSERT_NE(enter({}), nullptr);
    scene_->getShareBar().setDeviceServices(&device_);
    EXPECT_NEAR(scene_->getShareMenu()->positionY(), 0, kTol);
    const ShareBar::Config& bar = scene_->getShareBar().config();
    EXPECT_EQ(bar.photoFit, ShareBar::Config::PhotoFit::Height);
    // The list is built on each call from what is visible at that moment, so it has to be asked
    // for again after the table is hidden. The clothes frame then drops out of it, while the next
    // button stays in.
    std::vector<lark::Node*> hidden = bar.hiddenInPhotos();
    auto hides = [&](lark::Node* node) { return std::find(hidden.begin(), hidden.end(), node) != hidden.end(); };
    EXPECT_TRUE(hides(scene_->getNextButton()));
    EXPECT_TRUE(hides(scene_->getCategoryFrame()));
    EXPECT_TRUE(hides(scene_->getTable()));
    scene_->getTable()->setVisible(false);
    hidden = bar.hiddenInPhotos();
    EXPECT_FALSE(hides(scene_->getCategoryFrame()));
    EXPECT_TRUE(hides(scene_->getNextButton()));
    // Back to the normal state before the photo, so that the frame and the next button are hidden
    // for it and must both be visible again afterwards.
    scene_->getTable()->setVisible(true);

    scene_->takePhotoForAlumb();
    EXPECT_TRUE(scene_->getCategoryFrame()->isVisible() && scene_->getNextButton()->isVisible());
    // The mail is looked for only at the end of the whole chain: share button, choice of e-mail,
    // gate, waiting time and the written photo.
    tapOn(scene_->getShareMenu()->getChildByTag(ShareBar::kShareTag));
    sheetAnswer(SHEET_SEND_EMAIL);
    passGate();
    seconds(0.6);
    photosWritten();
    ASSERT_EQ(device_.mails.size(), 1u);
    EXPECT_EQ(device_.mails[0].subject, "I just made this picnic food in the application!");

    tapOn(scene_->getShareMenu()->getChildByTag(ShareBar::kHomeTag));
    pressDialogButton(MyDialog::kYesButton);
    frames(1);
    EXPECT_EQ(runningName(), "MainMenu");
}

}  // namespace
