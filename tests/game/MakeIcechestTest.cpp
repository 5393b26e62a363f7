// Ice chest filling played headless: the basket drops in, each item is dragged to its spot
// (within 50 points in x and y) or glides home with the wrong sound, and the ninth brings the
// celebration and the next button, which opens the other things.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "AssetsOverlay.h"
#include "MakeHamburgerStage.h"
#include "kitchen/packing/MakeIcechest.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "shell/GameController.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {

constexpr float kTol = 0.01f;
constexpr double kEntry = 1.3;     // the drop-in takes 1.2 s
constexpr double kSettled = 0.7;   // placing takes 0.6 s, going home 0.3 s
const char* const kRight = "sound/game_right.mp3";
const char* const kWrong = "sound/game_wrong.mp3";
const char* const kApplause = "sound/applaud.mp3";

// The order is that of the entries in the spots file, from the grape at index 0 to the soda at
// index 8. The tests with short files rely on it: with three entries, the first three tags here
// are the ones that can be placed.
const int kAllTags[] = {MakeIcechest::kGrapeTag, MakeIcechest::kMilkTag,  MakeIcechest::kStrawberryTag,
                        MakeIcechest::kBananaTag, MakeIcechest::kOrangeTag, MakeIcechest::kAppleTag,
                        MakeIcechest::kJuiceTag, MakeIcechest::kColaTag,  MakeIcechest::kSodaTag};

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Turns a case's description into a name gtest accepts, with an underscore for everything but
// letters and digits: "banana 51 up" becomes banana_51_up. Two descriptions in one suite must not
// end up the same.
std::string caseName(const char* what) {
    std::string name = what;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class MakeIcechestTest : public burger::StationStage {
protected:
    void open() {
        // Creates the scene with the basket still above the screen. Screen size and spots file
        // have to be set up before this call if a test changes them.
        scene_ = show(MakeIcechest::create());
        ASSERT_NE(scene_, nullptr);
    }
    void openAndWait() {
        open();
        seconds(kEntry);
    }

    TouchSprite* item(int tag) const { return scene_->item(tag); }
    lark::Vec2 spot(int tag) const {
        lark::Vec2 world;
        // An item without a spot fails the test here instead of letting a default point pass as
        // its place. Tests that expect no spot call the scene's spotOf directly.
        EXPECT_TRUE(scene_->spotOf(tag, world)) << "no spot for " << tag;
        return world;
    }

    /// A point of the item that no item before it in the touch order covers, as a child
    /// would aim at the part of it that shows.
    lark::Vec2 grabPoint(int tag) const {
        TouchSprite* it = item(tag);
        lark::Rect box = it->boundingBox();
        // Tries 25 points, the centre first and then towards the edges. For a box from (100, 100)
        // of 200 x 100 it starts with (200, 150), then (160, 150). Items overlap at home, so the
        // centre alone could pick up a neighbour.
        for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
            for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
                lark::Vec2 p(box.minX() + box.size.width * fx, box.minY() + box.size.height * fy);
                if (takerAt(p) == it) return p;
            }
        // Records the failure but still returns a point, because a function with a return value
        // cannot use a fatal assertion.
        ADD_FAILURE() << "no free point on item " << tag;
        return it->position();
    }
    /// The first item in the touch order whose box holds the point.
    TouchSprite* takerAt(lark::Vec2 p) const {
        // The test's own copy of the order in which the scene offers a touch to its items. It has
        // to match the scene, or grabPoint would pick points where another item is taken.
        static const int order[] = {MakeIcechest::kAppleTag, MakeIcechest::kStrawberryTag,
                                    MakeIcechest::kGrapeTag, MakeIcechest::kOrangeTag,
                                    MakeIcechest::kBananaTag, MakeIcechest::kJuiceTag,
                                    MakeIcechest::kSodaTag,  MakeIcechest::kColaTag,
                                    MakeIcechest::kMilkTag};
        for (int tag : order) {
            TouchSprite* it = item(tag);
            // Items that no longer accept touches are skipped, so one already in the chest does
            // not count as covering those beneath it.
            if (it->getTouchEnble() && it->containsTouchLocation(p)) return it;
        }
        return nullptr;
    }

    /// Takes the item where it shows and moves it in one step so that its centre is exactly
    /// at `to`; the finger stays down.
    lark::Vec2 holdAt(int tag, lark::Vec2 to) {
        lark::Vec2 grab = grabPoint(tag);
        // The grip's offset from the item's centre is carried over to the target. An item at (600,
        // 170) gripped at (590, 160) and meant for (312, 418) needs the finger at (302, 408). The
        // finger's end point is returned so that the caller can lift there.
        lark::Vec2 finger = to + (grab - item(tag)->position());
        down(grab.x, grab.y);
        move(finger.x, finger.y);
        return finger;
    }
    /// As holdAt, then lifts.
    void dropAt(int tag, lark::Vec2 to) {
        // No time is played after the lift, so the caller can look at the immediate effect before
        // waiting for the item to settle.
        lark::Vec2 finger = holdAt(tag, to);
        up(finger.x, finger.y);
    }
    /// Drags the item along the way to its own spot, as a finger does.
    void fill(int tag) {
        // Uses the same grip offset as holdAt but moves over time, and then waits until the item
        // is at rest. When it returns, 0.7 s have passed since the drop, which tests timing later
        // events must add in.
        lark::Vec2 grab = grabPoint(tag);
        lark::Vec2 offset = grab - item(tag)->position();
        lark::Vec2 to = spot(tag) + offset;
        drag(grab.x, grab.y, to.x, to.y, 0.3);
        seconds(kSettled);
    }
    void fillAll() {
        for (int tag : kAllTags) fill(tag);
    }

    int count(const char* sound) const {
        int n = 0;
        // Counts how often the sound was played since the trace began, so a test can also tell one
        // play from two.
        for (const std::string& s : traced("sound")) n += s == sound;
        return n;
    }
    lark::LayerColor* dark() const {
        // Null both when nothing carries the tag and when the node that does is not a colour
        // layer.
        return dynamic_cast<lark::LayerColor*>(scene_->getChildByTag(MakeIcechest::kDarkTag));
    }

    MakeIcechest* scene_ = nullptr;
};

TEST_F(MakeIcechestTest, TheBasketDropsInWithTheNineItemsAndTheirSpotsComeFromTheFile) {
    open();
    EXPECT_EQ(runningName(), "MakeIcechest");
    ASSERT_EQ(scene_->getSpots().size(), 9u);
    EXPECT_FLOAT_EQ(scene_->getSpots()[0].x, 312);
    EXPECT_FLOAT_EQ(scene_->getSpots()[8].y, 552);
    for (int tag : kAllTags) EXPECT_GT(item(tag)->positionY(), 768 + 100) << tag << " starts above";
    EXPECT_GT(scene_->getBasket()->positionY(), 768);
    // Half of the 1.2 s drop-in, so the items are surely still moving when one is tried.
    seconds(0.6);
    EXPECT_TRUE(scene_->item(MakeIcechest::kAppleTag)->numberOfRunningActions() > 0);
    lark::Vec2 onTheWay = grabPoint(MakeIcechest::kAppleTag);
    drag(onTheWay.x, onTheWay.y, 300, 300, 0.1);
    EXPECT_EQ(scene_->getCurrentItem(), nullptr) << "an item still dropping in is not taken";
    seconds(0.7);
    // Two homes and the basket's place are given as plain numbers to pin the layout. The loop
    // below compares with the scene's own homeOf, which by itself would not notice if all the
    // homes had moved.
    EXPECT_LT(distance(item(MakeIcechest::kGrapeTag)->position(), {602.94f, 171.34f}), kTol);
    EXPECT_LT(distance(item(MakeIcechest::kMilkTag)->position(), {395.73f, 220.09f}), kTol);
    EXPECT_LT(distance(scene_->getBasket()->position(), {508.5f, 103}), kTol);
    EXPECT_LT(distance(scene_->getBasketTop()->position(), {508.5f, 103}), kTol);
    for (int tag : kAllTags) {
        EXPECT_LT(distance(item(tag)->position(), scene_->homeOf(item(tag))), kTol) << tag;
        // At 8 the waiting items are drawn over the chest's front at 5. Once placed they go to 4,
        // which puts them behind it.
        EXPECT_EQ(item(tag)->zOrder(), 8);
    }
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_EQ(scene_->getChestFront()->zOrder(), 5);
}

// The square is 100 x 100 around the item's own spot, edges included: exactly 50 away in x
// or y still counts.
struct Drop {
    const char* what;
    int tag;
    // Offset of the item's centre from its own spot when it is let go, with y pointing up as
    // everywhere in the scene.
    lark::Vec2 fromSpot;
    bool placed;
};

class MakeIcechestDropTest : public MakeIcechestTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(MakeIcechestDropTest, AnItemIsPlacedOnlyWithin50PointsOfItsSpotInBothAxes) {
    openAndWait();
    const Drop& d = GetParam();
    lark::Vec2 target = spot(d.tag) + d.fromSpot;
    lark::Vec2 finger = holdAt(d.tag, target);
    // Exact equality is wanted here and not kTol: at an offset of exactly 50 a tiny rounding error
    // would put the item outside the square, and the case would fail for the wrong reason.
    ASSERT_EQ(item(d.tag)->position().x, target.x) << "let go exactly there";
    ASSERT_EQ(item(d.tag)->position().y, target.y);
    up(finger.x, finger.y);
    seconds(kSettled);
    TouchSprite* it = item(d.tag);
    if (d.placed) {
        EXPECT_LT(distance(it->position(), spot(d.tag)), kTol) << "snapped onto its spot";
        EXPECT_EQ(it->zOrder(), 4) << "under the chest's front";
        EXPECT_FALSE(it->getTouchEnble());
        // Position, layer, touch, count and sounds are checked together in both branches, so an
        // item cannot be half accepted, for example snapped into place but still movable.
        EXPECT_EQ(scene_->getPlacedCount(), 1);
        EXPECT_EQ(count(kRight), 1);
        EXPECT_EQ(count(kWrong), 0);
    } else {
        EXPECT_LT(distance(it->position(), scene_->homeOf(it)), kTol) << "went home";
        EXPECT_EQ(it->zOrder(), 8);
        EXPECT_TRUE(it->getTouchEnble());
        EXPECT_EQ(scene_->getPlacedCount(), 0);
        EXPECT_EQ(count(kRight), 0);
        EXPECT_EQ(count(kWrong), 1);
    }
}

// Each of the four directions is refused at 51. The banana at (-50, 50) is about 70.7 from its
// spot in a straight line and is still placed, which shows a square and not a circle.
INSTANTIATE_TEST_SUITE_P(
    Square, MakeIcechestDropTest,
    ::testing::Values(Drop{"strawberry on its spot", MakeIcechest::kStrawberryTag, {0, 0}, true},
                      Drop{"strawberry 50 right", MakeIcechest::kStrawberryTag, {50, 0}, true},
                      Drop{"strawberry 51 right", MakeIcechest::kStrawberryTag, {51, 0}, false},
                      Drop{"strawberry 50 below", MakeIcechest::kStrawberryTag, {0, -50}, true},
                      Drop{"strawberry 51 below", MakeIcechest::kStrawberryTag, {0, -51}, false},
                      Drop{"banana 50 left and 50 up", MakeIcechest::kBananaTag, {-50, 50}, true},
                      Drop{"banana 51 up", MakeIcechest::kBananaTag, {0, 51}, false},
                      Drop{"banana 51 left", MakeIcechest::kBananaTag, {-51, 0}, false}),
    [](const ::testing::TestParamInfo<Drop>& info) { return caseName(info.param.what); });

TEST_F(MakeIcechestTest, AnItemDroppedOnAnotherItemsSpotGoesHomeWithTheWrongSound) {
    openAndWait();
    dropAt(MakeIcechest::kOrangeTag, spot(MakeIcechest::kAppleTag));
    seconds(kSettled);
    TouchSprite* orange = item(MakeIcechest::kOrangeTag);
    EXPECT_LT(distance(orange->position(), scene_->homeOf(orange)), kTol);
    EXPECT_TRUE(orange->getTouchEnble());
    EXPECT_EQ(scene_->getPlacedCount(), 0);
    // The whole list of sounds is compared, so neither picking the item up nor its way home may
    // play anything else.
    EXPECT_EQ(traced("sound"), std::vector<std::string>{kWrong});
    // And it can be carried to its own spot afterwards.
    fill(MakeIcechest::kOrangeTag);
    EXPECT_EQ(scene_->getPlacedCount(), 1);
    EXPECT_EQ(count(kRight), 1);
}

TEST_F(MakeIcechestTest, APlacedItemTakesNoTouchAndTheTouchGoesToTheItemBeneathOrToNothing) {
    openAndWait();
    fill(MakeIcechest::kAppleTag);
    TouchSprite* apple = item(MakeIcechest::kAppleTag);
    ASSERT_FALSE(apple->getTouchEnble());
    lark::Vec2 placed = apple->position();
    // Touches the apple in the chest and tries to pull it out. Had any item been taken and let go
    // at (600, 300), its drop would have been judged, so the silent wrong sound shows that none
    // was.
    drag(placed.x, placed.y, 600, 300, 0.2);
    EXPECT_LT(distance(apple->position(), placed), kTol) << "it stays in the chest";
    EXPECT_EQ(count(kWrong), 0) << "nothing was taken, nothing was judged";

    // The strawberry's spot is next to the apple's: fill it, then touch where the strawberry
    // lies at home again, over the banana: the banana is taken now.
    fill(MakeIcechest::kStrawberryTag);
    lark::Vec2 home = scene_->homeOf(item(MakeIcechest::kStrawberryTag));
    // The strawberry comes before the banana in the touch order but lies in the chest by now. The
    // point is 20 off the strawberry's old centre, and the next line makes sure that the banana
    // really covers it.
    lark::Vec2 onBanana(home.x + 20, home.y + 20);
    ASSERT_TRUE(item(MakeIcechest::kBananaTag)->containsTouchLocation(onBanana));
    down(onBanana.x, onBanana.y);
    // Asked while the finger is down, since the current item is the one being held.
    EXPECT_EQ(scene_->getCurrentItem(), item(MakeIcechest::kBananaTag));
    up(onBanana.x, onBanana.y);
}

TEST_F(MakeIcechestTest, TheNextButtonStaysHiddenUntilTheNinthAndTheCelebrationFollows) {
    openAndWait();
    // The first eight tags, which is every item but the soda.
    for (int i = 0; i < 8; ++i) fill(kAllTags[i]);
    EXPECT_EQ(scene_->getPlacedCount(), 8);
    // Longer than the whole celebration takes to bring up the button, so a celebration started one
    // item too early would be visible by now.
    seconds(3);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0) << "hidden with eight in";
    EXPECT_NE(scene_->getBasket(), nullptr);
    EXPECT_EQ(dark(), nullptr);

    fill(kAllTags[8]);   // the ninth; 0.7 s pass after the drop
    EXPECT_EQ(scene_->getPlacedCount(), 9);
    EXPECT_EQ(count(kRight), 9);
    EXPECT_EQ(count(kApplause), 0);
    // One second after the ninth drop, counting the 0.7 s that fill has already waited.
    seconds(0.3);        // the basket has left after 0.9 s, then the dark layer
    EXPECT_EQ(scene_->getBasket(), nullptr) << "the basket has left";
    EXPECT_EQ(scene_->getBasketTop(), nullptr);
    ASSERT_NE(dark(), nullptr);
    EXPECT_EQ(dark()->opacity(), 178);
    EXPECT_EQ(dark()->zOrder(), 10);
    seconds(0.2);
    EXPECT_EQ(count(kApplause), 1);
    // By now 1.2 s have passed since the ninth drop. The stars lie one layer above the dark one at
    // 10, so they are not dimmed by it.
    auto* stars = dynamic_cast<lark::ParticleSystem*>(scene_->getChildByTag(MakeIcechest::kStarsTag));
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->zOrder(), 11);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0) << "the button waits 1.6 s";
    // Brings the time since the ninth drop to 2.6 s, when the button must have appeared.
    seconds(1.4);
    // The button keeps pulsing, so its scale is not one fixed number; anything from 0.75 to 1.25
    // is accepted.
    EXPECT_NEAR(scene_->getNextButton()->scale(), 1, 0.25) << "grown, pulsing";
    EXPECT_TRUE(scene_->getNextButton()->isVisible());
}

struct Level {
    int before;
    int after;
};

class MakeIcechestNextTest : public MakeIcechestTest, public ::testing::WithParamInterface<Level> {};

TEST_P(MakeIcechestNextTest, NextRaisesTheFoodLevelTo4OnlyWhenItIsLowerAndReturnsToTheFoodSelection) {
    // Set before the scene opens, so the level is already in force for everything the scene does.
    GameController::getInstance()->setFoodlevel(GetParam().before);
    openAndWait();
    fillAll();
    seconds(2.5);
    // The centre of the button's own content, turned into world coordinates, so the tap hits
    // wherever the button is and whatever its scale is at that moment.
    lark::Vec2 next = scene_->getNextButton()->convertToWorldSpace(
        {scene_->getNextButton()->contentSize().width / 2, scene_->getNextButton()->contentSize().height / 2});
    // Setting the level in the preparation may leave entries of its own. Their number is
    // remembered here and cut off below, which leaves only what the tap on the button wrote.
    size_t settingsBefore = traced("setting").size();
    tap(next.x, next.y);
    seconds(0.2);
    EXPECT_EQ(runningName(), "ChooseFood");
    EXPECT_EQ(GameController::getInstance()->getFoodLevel(), GetParam().after);
    EXPECT_EQ(lark::Settings::instance()->getInt("foodLevel", 0), GetParam().after);
    std::vector<std::string> settings = traced("setting");
    settings.erase(settings.begin(), settings.begin() + settingsBefore);
    // From 4 upwards the list must be empty: an equal level is not written again, and 5 is not
    // brought down to 4.
    EXPECT_EQ(settings, GetParam().before < 4 ? std::vector<std::string>{"foodLevel 4"} : std::vector<std::string>{});
    EXPECT_EQ(count("sound/next.mp3"), 1);
}

// 1 and 3 are below the new level, 4 is equal to it and 5 is above, so both sides of the
// comparison and its edge are covered.
INSTANTIATE_TEST_SUITE_P(Levels, MakeIcechestNextTest,
                         ::testing::Values(Level{1, 4}, Level{3, 4}, Level{4, 4}, Level{5, 5}),
                         [](const ::testing::TestParamInfo<Level>& info) {
                             return "from" + std::to_string(info.param.before);
                         });

TEST_F(MakeIcechestTest, GoingToTheBackgroundMidDragJudgesTheDropOnceWhereTheItemIs) {
    openAndWait();
    TouchSprite* grape = item(MakeIcechest::kGrapeTag);
    lark::Vec2 grab = grabPoint(MakeIcechest::kGrapeTag);
    lark::Vec2 to = spot(MakeIcechest::kGrapeTag) + (grab - grape->position());
    down(grab.x, grab.y);
    move(to.x, to.y);
    goToBackground();
    frames(1);
    // Lifted 300 points away from the spot on purpose. If this lift were still judged, the grape
    // would be off its spot and the wrong sound would play.
    up(to.x + 300, to.y);
    seconds(kSettled);
    EXPECT_EQ(scene_->getPlacedCount(), 1);
    EXPECT_LT(distance(grape->position(), spot(MakeIcechest::kGrapeTag)), kTol);
    EXPECT_EQ(count(kRight), 1);
    EXPECT_EQ(count(kWrong), 0) << "the lift after the interruption judges nothing";
}

// On a wide and a tall screen the chest is scaled and moved with the background: the spots
// are where its shadows are drawn, and a placed item takes the chest's scale.
class MakeIcechestScreenTest : public MakeIcechestTest, public ::testing::WithParamInterface<lark::Size> {};

TEST_P(MakeIcechestScreenTest, TheSpotsFollowTheBackgroundOnAnyScreen) {
    // The screen is set before the scene is made, because the scene takes its layout from it.
    fit(GetParam().width, GetParam().height);
    openAndWait();
    lark::Sprite* bg = scene_->getBgSprite();
    const IcechestItem& grapeSpot = scene_->getSpots()[0];
    lark::Vec2 want = bg->convertToWorldSpace({grapeSpot.x, grapeSpot.y});
    lark::Vec2 got = spot(MakeIcechest::kGrapeTag);
    EXPECT_LT(distance(got, want), kTol);
    // The picture is centred on the design centre and scaled by the real design scale.
    float scale = KelVisibleRect::getRealDesignScale();
    lark::Vec2 centre = KelVisibleRect::getPosition(512, 384);
    // A second way to the same point that does not go through the background node. The spot (312,
    // 418) is 200 left of and 34 above the design centre (512, 384); at a scale of 1.5 that would
    // be 300 left and 51 up from the centre on screen.
    EXPECT_NEAR(got.x, centre.x + (grapeSpot.x - 512) * scale, 0.01f);
    EXPECT_NEAR(got.y, centre.y + (grapeSpot.y - 384) * scale, 0.01f);
    fill(MakeIcechest::kGrapeTag);
    EXPECT_EQ(scene_->getPlacedCount(), 1);
    EXPECT_NEAR(item(MakeIcechest::kGrapeTag)->scale(), scale, 1e-5f);
    EXPECT_NEAR(scene_->getChestFront()->scale(), scale, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, MakeIcechestScreenTest,
                         ::testing::Values(lark::Size(1920, 1080), lark::Size(1280, 1024)),
                         [](const ::testing::TestParamInfo<lark::Size>& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

// A spots file with fewer than nine entries, or none at all, leaves items without a spot:
// they cannot be placed, the scene goes on, and the log names what is missing.
struct Spots {
    const char* what;
    const char* text;   // null: no file
    // How many spots the scene should read from this text, and so how many items, counted from the
    // start of kAllTags, can be placed.
    size_t count;
};

class MakeIcechestShortSpotsTest : public MakeIcechestTest, public ::testing::WithParamInterface<Spots> {};

TEST_P(MakeIcechestShortSpotsTest, AnItemWithoutASpotGoesHomeAndTheRestCanStillBePlaced) {
    // Has to be in place before the scene is opened, and stays for the length of the test.
    AssetsOverlay assets;
    if (GetParam().text)
        assets.write(MakeIcechest::kSpotsFile, GetParam().text);
    else
        assets.remove(MakeIcechest::kSpotsFile);
    openAndWait();
    ASSERT_EQ(scene_->getSpots().size(), GetParam().count);

    // The soda (the ninth) has no spot in any of these files: dropped where its spot would
    // be, it goes home.
    lark::Vec2 nowhere;
    // Tells the caller through its result that there is no spot.
    EXPECT_FALSE(scene_->spotOf(MakeIcechest::kSodaTag, nowhere));
    // Only the drop itself is captured, without the opening before it, so the message has to come
    // from judging the soda and not from loading the file.
    testing::internal::CaptureStderr();
    dropAt(MakeIcechest::kSodaTag, {700, 552});
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the soda has no spot"), std::string::npos) << log;
    seconds(kSettled);
    TouchSprite* soda = item(MakeIcechest::kSodaTag);
    EXPECT_LT(distance(soda->position(), scene_->homeOf(soda)), kTol);
    EXPECT_EQ(count(kWrong), 1);
    EXPECT_EQ(scene_->getPlacedCount(), 0);

    // The items that have a spot are placed as usual.
    for (size_t i = 0; i < GetParam().count; ++i) fill(kAllTags[i]);
    EXPECT_EQ(scene_->getPlacedCount(), static_cast<int>(GetParam().count));
    // With fewer than nine spots the ninth placement cannot happen. The wait is long enough for a
    // celebration to show, and the button must still be hidden.
    seconds(3);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_EQ(runningName(), "MakeIcechest");
}

// Entries count across groups in their order in the file, so two groups of four give eight spots.
// The text that breaks off inside its first entry gives none at all, not a half-read one.
INSTANTIATE_TEST_SUITE_P(
    Files, MakeIcechestShortSpotsTest,
    ::testing::Values(
        Spots{"three entries", R"({"items": [{"x": 312, "y": 418}, {"x": 300, "y": 548}, {"x": 430, "y": 410}]})", 3},
        Spots{"eight entries in two groups",
              R"({"a": [{"x": 312, "y": 418}, {"x": 300, "y": 548}, {"x": 430, "y": 410}, {"x": 548, "y": 418}],
                  "b": [{"x": 676, "y": 412}, {"x": 806, "y": 414}, {"x": 440, "y": 552}, {"x": 570, "y": 552}]})",
              8},
        Spots{"empty", "", 0}, Spots{"not JSON", "{\"items\": [{\"x\": 3", 0}, Spots{"missing", nullptr, 0}),
    [](const ::testing::TestParamInfo<Spots>& info) { return caseName(info.param.what); });

TEST_F(MakeIcechestTest, EntriesBeyondTheNinthAreIgnored) {
    AssetsOverlay assets;
    std::string text = R"({"items": [)";
    const float spots[9][2] = {{312, 418}, {300, 548}, {430, 410}, {548, 418}, {676, 412},
                               {806, 414}, {440, 552}, {570, 552}, {700, 552}};
    // Each of the nine entries ends with a comma, and the two added afterwards close the list, so
    // the text stays valid JSON.
    for (const auto& s : spots)
        text += "{\"x\": " + std::to_string(s[0]) + ", \"y\": " + std::to_string(s[1]) + "},";
    text += R"({"x": 1, "y": 1}, {"x": 2, "y": 2}]})";
    assets.write(MakeIcechest::kSpotsFile, text);
    openAndWait();
    // All eleven entries are kept in the list, so its size is not the number of items. The scene
    // still celebrates at nine, and the two at (1, 1) and (2, 2) move no item's spot.
    EXPECT_EQ(scene_->getSpots().size(), 11u);
    fillAll();
    EXPECT_EQ(scene_->getPlacedCount(), 9);
    seconds(2.5);
    EXPECT_NEAR(scene_->getNextButton()->scale(), 1, 0.25);
}

}  // namespace
