// Other things packing played headless: taps send the things along their curves into the
// basket, each packed once, in tap order; the next button comes after the first, and next
// hands what was packed to the picnic data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AssetsOverlay.h"
#include "MakeHamburgerStage.h"
#include "data/DataManager.h"
#include "kitchen/packing/MakeOtherPoint.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "shell/GameController.h"
#include "support/Settings.h"
#include "ui/MenuItem.h"

namespace {

constexpr float kTol = 0.01f;
constexpr double kOpening = 1.1;   // the lid has closed after 1.0 s
// A spot in the background image's own space. Tests convert it through the background sprite, so
// one constant gives the right world point for each screen shape.
const lark::Vec2 kBasketPixel(76, 280);

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

class MakeOtherPointTest : public burger::StationStage {
protected:
    // The taken list and the picnic data live in singletons that outlast a test, so things packed
    // by one test would show up in the next. Both are reset here before any scene is built.
    void SetUp() override {
        StationStage::SetUp();
        GameController::getInstance()->clearTakenItems();
        DataManager::getInstance()->readAlldatas();
    }
    // Resets the singletons again for whichever test follows. A test's local AssetsOverlay is
    // already destroyed when this runs, so the reload happens without it.
    void TearDown() override {
        GameController::getInstance()->clearTakenItems();
        DataManager::getInstance()->readAlldatas();
        StationStage::TearDown();
    }

    // Replaces scene_ on each call, so pointers and indices taken from an earlier visit must be
    // fetched again. A failed ASSERT leaves only this helper; the calling test carries on.
    void open() {
        scene_ = show(MakeOtherPoint::create());
        ASSERT_NE(scene_, nullptr);
    }
    void openAndWait() {
        open();
        seconds(kOpening);
    }

    // The index returned fits getThings() and getThingItem() alike. An unknown name records a
    // failure and yields 0, which lets the test run on with the first thing.
    int indexOf(const std::string& name) const {
        const auto& things = scene_->getThings();
        for (size_t i = 0; i < things.size(); ++i)
            if (things[i].name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no thing " << name;
        return 0;
    }
    /// A tap on the thing where it stands now (it may be flying).
    void tapThing(int index) {
        // The item becomes null once its thing has gone into the basket, so callers that may be
        // late have to check first.
        lark::MenuItemSprite* thing = scene_->getThingItem(index);
        ASSERT_NE(thing, nullptr) << "thing " << index << " is gone";
        lark::Size size = thing->contentSize();
        // The middle is taken in the item's local space and then converted, so the tap hits its
        // visible centre even while it is turned or shrunk in flight.
        lark::Vec2 at = thing->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(at.x, at.y);
    }
    void tapNext() {
        lark::MenuItemSprite* next = scene_->getNextButton();
        lark::Size size = next->contentSize();
        lark::Vec2 at = next->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(at.x, at.y);
    }
    static std::vector<std::string> takenNames() {
        std::vector<std::string> names;
        for (const ThingsDataItem& t : GameController::getInstance()->gethasTakenItems())
            names.push_back(t.name);
        return names;
    }
    // The texture cache hands back the same texture for the same file, so comparing pointers tells
    // which picture the lid wears.
    bool lidShows(const char* file) const {
        return scene_->getBasketTop()->texture() == lark::TextureCache::instance()->addImage(file);
    }

    // Set by open() and not retained here, so it should not be used once next has led to another
    // scene.
    MakeOtherPoint* scene_ = nullptr;
};

TEST_F(MakeOtherPointTest, TheThingsStandOnTheShelvesAndTheBasketSlidesInAndCloses) {
    open();
    EXPECT_EQ(runningName(), "MakeOtherPoint");
    const auto& things = scene_->getThings();
    ASSERT_EQ(things.size(), DataManager::getInstance()->returnOtherPoointDatas().size());
    // An empty list would let the loop over the things pass without checking anything.
    ASSERT_FALSE(things.empty());
    lark::Sprite* bg = scene_->getBgSprite();
    // The basket's resting point. At 60 frames a second the 0.3 s slide takes 18 frames, so the
    // first covers 300 / 18 = 16.7 points and leaves the basket about 283.3 short of this point.
    lark::Vec2 basket = bg->convertToWorldSpace({1.5f, 295});
    // One frame of its 0.3 s slide from 300 to the left has run.
    EXPECT_NEAR(scene_->getBasket()->positionX(), basket.x - 300 + 300 / 18.0f, 0.05f);
    EXPECT_NEAR(scene_->getBasket()->positionY(), basket.y, kTol);
    EXPECT_TRUE(lidShows("6choose_cloth/basket_top.png")) << "open while it slides in";
    for (size_t i = 0; i < things.size(); ++i) {
        lark::MenuItemSprite* item = scene_->getThingItem(static_cast<int>(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tag(), 411 + static_cast<int>(i));
        EXPECT_LT(distance(item->position(), things[i].position), kTol);
    }
    seconds(kOpening);
    EXPECT_LT(distance(scene_->getBasket()->position(), basket), kTol);
    EXPECT_LT(distance(scene_->getBasketTop()->position(), basket), kTol);
    EXPECT_TRUE(lidShows("6choose_cloth/basket_close.png"));
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
}

// Every thing flies to the one point over the basket, on a wide and a tall screen too.
class MakeOtherPointScreenTest : public MakeOtherPointTest, public ::testing::WithParamInterface<lark::Size> {};

TEST_P(MakeOtherPointScreenTest, EveryThingsFlightEndsAtTheSamePointOverTheBasket) {
    fit(GetParam().width, GetParam().height);
    openAndWait();
    lark::Vec2 end = scene_->getBgSprite()->convertToWorldSpace(kBasketPixel);
    int n = static_cast<int>(scene_->getThings().size());
    for (int i = 0; i < n; ++i) {
        // Fetched before the tap because the checks in flight read it directly. After the last
        // wait the item is gone and only getThingItem() may be asked.
        lark::MenuItemSprite* thing = scene_->getThingItem(i);
        ASSERT_NE(thing, nullptr);
        EXPECT_LT(distance(scene_->getThings()[i].path.end, end), kTol);
        tapThing(i);
        EXPECT_FALSE(thing->isEnabled()) << "no second tap in flight";
        EXPECT_TRUE(scene_->isLidOpen()) << "the lid opens for it";
        // By now the flight is over but the shrinking into the basket has just begun, which is why
        // the scale gets a wider tolerance than the position.
        seconds(0.6);
        EXPECT_LT(distance(thing->position(), end), kTol) << scene_->getThings()[i].name;
        EXPECT_NEAR(thing->scale(), 0.5f, 0.03f) << "at half size, a frame into its shrink";
        EXPECT_NEAR(std::fmod(thing->rotation(), 360.0f), 0, 0.01f) << "one full turn";
        seconds(0.35);
        EXPECT_EQ(scene_->getThingItem(i), nullptr) << "gone into the basket";
        EXPECT_FALSE(scene_->isLidOpen()) << "the lid has closed after it";
    }
    EXPECT_EQ(scene_->getPackedCount(), n);
}

INSTANTIATE_TEST_SUITE_P(Screens, MakeOtherPointScreenTest,
                         ::testing::Values(lark::Size(1024, 768), lark::Size(2340, 1080),
                                           lark::Size(1280, 1024)),
                         [](const ::testing::TestParamInfo<lark::Size>& info) {
                             // Gives names such as 1024x768. Without the casts to int the floats
                             // would print with a decimal point, which a test name may not
                             // contain.
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

TEST_F(MakeOtherPointTest, EachTappedThingIsTakenOnceInTapOrderAndTheNextButtonComesOnce) {
    openAndWait();
    int cups = indexOf("cups.png"), fork = indexOf("fork.png"), rattle = indexOf("rattle.png");
    tapThing(cups);
    // A child taps the flying cups again and again: still one record.
    for (int i = 0; i < 3; ++i) {
        frames(6);
        // tapThing() asserts that the item exists, so the guard keeps a cup already in the basket
        // from failing the test.
        if (scene_->getThingItem(cups)) tapThing(cups);
    }
    EXPECT_EQ(takenNames(), std::vector<std::string>{"cups.png"});
    EXPECT_EQ(scene_->getPackedCount(), 1);
    seconds(0.9);
    EXPECT_EQ(scene_->getThingItem(cups), nullptr);
    lark::MenuItemSprite* next = scene_->getNextButton();
    // The tolerance is wide because the button is already pulsing around its full size.
    EXPECT_NEAR(next->scale(), 1, 0.25) << "up 0.8 s after the first tap and grown";

    ASSERT_EQ(next->numberOfRunningActions(), 1u) << "pulsing";
    tapThing(fork);
    tapThing(rattle);
    EXPECT_EQ(next->numberOfRunningActions(), 1u) << "the button is not brought in a second time";
    // Longer than the 0.8 s the button waits after the first tap, so a second entrance started by
    // the fork or the rattle would show in the action count by now.
    seconds(1.5);
    EXPECT_EQ(next->numberOfRunningActions(), 1u);
    EXPECT_EQ(takenNames(), (std::vector<std::string>{"cups.png", "fork.png", "rattle.png"}));
    int selects = 0;
    // Each comparison adds 0 or 1. The repeated taps on the flying cups must add nothing, hence
    // three sounds in all.
    for (const std::string& s : traced("sound")) selects += s == "sound/select.mp3";
    EXPECT_EQ(selects, 3) << "one sound per packed thing";

    // The record is the scene's copy, in world points.
    ThingsDataItem taken = GameController::getInstance()->gethasTakenItems()[1];
    // Entry 1 is the fork, the second thing tapped after the cups.
    EXPECT_LT(distance(taken.path.end, scene_->getThings()[fork].path.end), kTol);
    EXPECT_LT(distance(taken.position, scene_->getThings()[fork].position), kTol);
}

TEST_F(MakeOtherPointTest, ANewVisitEmptiesTheTakenThings) {
    openAndWait();
    tapThing(indexOf("bowl.png"));
    tapThing(indexOf("plates.png"));
    // Checked without waiting for the flights: a thing is recorded when it is tapped, not when it
    // lands.
    ASSERT_EQ(takenNames().size(), 2u);
    open();
    EXPECT_TRUE(takenNames().empty());
    seconds(kOpening);
    tapThing(indexOf("plates.png"));
    EXPECT_EQ(takenNames(), std::vector<std::string>{"plates.png"});
}

TEST_F(MakeOtherPointTest, NextOpensEatingAndThePicnicDataMarkThePackedThingsAndTheSpoonWithTheFork) {
    openAndWait();
    tapThing(indexOf("fork.png"));
    tapThing(indexOf("cups.png"));
    seconds(1.2);
    // The first press leads on to the picnic basket; a second one lands where next stood.
    lark::MenuItemSprite* next = scene_->getNextButton();
    // Worked out before the first press, since the button may be gone with its scene when the
    // second one comes.
    lark::Vec2 at = next->convertToWorldSpace({next->contentSize().width / 2, next->contentSize().height / 2});
    tap(at.x, at.y);
    tap(at.x, at.y);
    seconds(0.1);
    EXPECT_TRUE(GameController::getInstance()->getcanEatFood());
    EXPECT_TRUE(lark::Settings::instance()->getBool("canEatFood", false));
    // The exact list also shows that the second press did not write the setting again.
    EXPECT_EQ(traced("setting"), std::vector<std::string>{"canEatFood true"});
    int nexts = 0;
    for (const std::string& s : traced("sound")) nexts += s == "sound/next.mp3";
    EXPECT_EQ(nexts, 1) << "one press leads away";

    std::vector<ItemsInfo> foods = DataManager::getInstance()->returnChooseFoodDatas();
    // A missing name returns false but also records a failure, so an EXPECT_FALSE on it cannot
    // pass unnoticed.
    auto taken = [&](const std::string& name) {
        for (const ItemsInfo& item : foods)
            if (item.name == name) return item.hasTaken;
        ADD_FAILURE() << name << " is not in the choose-food list";
        return false;
    };
    EXPECT_TRUE(taken("fork.png"));
    // The spoon was never tapped; its mark comes from the fork alone.
    EXPECT_TRUE(taken("spoon.png")) << "the spoon goes with the fork";
    EXPECT_TRUE(taken("cups.png"));
    EXPECT_FALSE(taken("rattle.png"));
    EXPECT_FALSE(taken("plates.png"));
}

TEST_F(MakeOtherPointTest, WithoutTheForkTheSpoonStaysUnpacked) {
    openAndWait();
    tapThing(indexOf("rattle.png"));
    seconds(1.2);
    tapNext();
    seconds(0.1);
    for (const ItemsInfo& item : DataManager::getInstance()->returnChooseFoodDatas()) {
        if (item.name == "spoon.png") {
            EXPECT_FALSE(item.hasTaken);
        }
        // The rattle shows that next did hand over the packed things, so the unmarked spoon is not
        // merely the result of nothing being marked.
        if (item.name == "rattle.png") {
            EXPECT_TRUE(item.hasTaken);
        }
    }
}

TEST_F(MakeOtherPointTest, WithNoOtherThingsOnlyTheBasketShowsAndNextNeverComes) {
    AssetsOverlay assets;
    assets.remove("configs/otherthingsConfigs.json");
    // SetUp() has already loaded the things, so the data must be read again after the removal and
    // before the scene is built from it.
    DataManager::getInstance()->readAlldatas();
    openAndWait();
    EXPECT_TRUE(scene_->getThings().empty());
    EXPECT_EQ(scene_->getThingItem(0), nullptr);
    EXPECT_TRUE(scene_->getBasket()->isVisible());
    // A grid of 6 by 4 taps, x from 100 to 850 and y from 100 to 550, to hit anything that might
    // still react.
    for (float x = 100; x < 1000; x += 150)
        for (float y = 100; y < 700; y += 150) tap(x, y);
    seconds(2);
    EXPECT_EQ(scene_->getNextButton()->scale(), 0);
    EXPECT_FALSE(scene_->getNextButton()->isVisible());
    EXPECT_TRUE(GameController::getInstance()->gethasTakenItems().empty());
    EXPECT_EQ(runningName(), "MakeOtherPoint");
}

}  // namespace
