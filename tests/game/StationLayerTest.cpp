// The station base played with a small station of three overlapping boxes: homes and the way
// back to them, the touch order apart from the drawing order, drags that end by a lift, by the
// background or by the touches switched off, and the loops of a station that leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameStage.h"
#include "audio/AudioEngine.h"
#include "base/Geometry.h"
#include "kitchen/StationLayer.h"
#include "shell/AppDelegate.h"
#include "shell/SoundPlayer.h"

namespace {

// The picture is 100 x 220 points (the soy bottle).
const char* const kBox = "hamburger_images/soy_sauce0.png";
constexpr int kFirstTag = 1, kSecondTag = 2, kThirdTag = 3;
// Boxes centred on their homes span x 250-350, 270-370 and 290-390. A touch at x = 320 therefore
// hits all three, while x = 260 (kHome.x - 40) hits the first alone; the tests pick their finger
// positions by these two numbers.
const lark::Vec2 kHome(300, 300);

// Records what the station base reports instead of judging it, and republishes the base's members
// through using-declarations so that the tests can call them directly.
class BoxStation : public StationLayer {
public:
    struct Drop {
        int tag;
        bool lifted;   // false: interrupted
    };

    static BoxStation* create() { return lark::createAutoreleased<BoxStation>(); }
    bool init() override {
        // The background path names no real picture, so these tests rely on initStation succeeding
        // without one; a false here would leave every test without a station.
        if (!initStation("no_such_folder/bg.png")) return false;
        setName("BoxStation");
        // Drawn first to last, the third on top; all three overlap around kHome.
        first = makeItem(kBox, kFirstTag, 1, kHome);
        second = makeItem(kBox, kSecondTag, 2, kHome + lark::Vec2(20, 0));
        third = makeItem(kBox, kThirdTag, 3, kHome + lark::Vec2(40, 0));
        // The station is the delegate of its own items, which is how their picks and drops come
        // back to the two overrides below.
        for (TouchSprite* item : {first, second, third}) {
            item->setcanTouch(true);
            item->setTouchDelegate(this);
        }
        return true;
    }
    void itemPicked(TouchSprite* item) override { picked.push_back(item->tag()); }
    void itemDropped(TouchSprite* item, lark::Touch* touch) override {
        // A lift brings its touch along and an interruption passes null, so the pointer alone
        // tells the two endings apart.
        drops.push_back({item->tag(), touch != nullptr});
        // Starts the loop from within the drop, while this station is the running scene, so the
        // loop belongs to the station.
        if (fryOnDrop) SoundPlayer::getInstance()->startFryGroundMusic();
    }

    using StationLayer::offersTouches;
    using StationLayer::sendHome;
    using StationLayer::setHome;
    using StationLayer::setTouchEnabled;
    using StationLayer::setTouchOrder;

    TouchSprite* first = nullptr;
    TouchSprite* second = nullptr;
    TouchSprite* third = nullptr;
    std::vector<int> picked;
    std::vector<Drop> drops;
    bool fryOnDrop = false;
};

// Gives each test a station of its own, already shown, with empty records and all boxes at their
// homes.
class StationLayerTest : public stage::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        station_ = show(BoxStation::create());
        // A fatal failure in SetUp keeps the test body from running, so the bodies use station_
        // without checking it.
        ASSERT_NE(station_, nullptr);
    }
    // Counts the starts of the frying sound in the trace, including loops that have since been
    // stopped; a comparison of two counts shows whether a new one began in between.
    int fryLines() const {
        auto sounds = traced("sound");
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), "sound/fry.m4a"));
    }

    BoxStation* station_ = nullptr;
};

TEST_F(StationLayerTest, ItemsAreFoundByTagAndRestAtTheirHomes) {
    EXPECT_EQ(station_->item(kSecondTag), station_->second);
    EXPECT_EQ(station_->item(99), nullptr);
    EXPECT_EQ(station_->homeOf(station_->second), kHome + lark::Vec2(20, 0));
    EXPECT_EQ(station_->second->position(), station_->homeOf(station_->second));
    station_->second->setTag(22);
    EXPECT_EQ(station_->item(22), station_->second) << "found by the tag it has now";
    EXPECT_EQ(station_->item(kSecondTag), station_->second) << "and by the tag it was made with";
}

TEST_F(StationLayerTest, SendHomeGoesToTheShiftedHomeAndThenCallsOnArrival) {
    TouchSprite* box = station_->first;
    // A close-up moved the box and its home 150 points to the right.
    box->setPosition(kHome + lark::Vec2(150, 0));
    // sendHome aims at the recorded home, so moving the box alone would still send it back to x =
    // 300.
    station_->setHome(box, kHome + lark::Vec2(150, 0));
    // The finger lands on the box's centre, 300 + 150 = 450, clear of the other two boxes. With no
    // offset to keep, the box ends exactly where the finger does.
    drag(450, 300, 600, 500);
    ASSERT_EQ(box->position(), lark::Vec2(600, 500));
    int arrived = 0;
    lark::Vec2 at;
    // The callback writes to locals by reference, so it has to run before the test returns.
    // Reading the position inside it shows that the box is already home when the call comes.
    station_->sendHome(box, 0.3f, [&] {
        ++arrived;
        at = box->position();
    });
    // Two waits of 0.2 s straddle the 0.3 s move: at 0.2 s it is under way, at 0.4 s it is over.
    seconds(0.2);
    EXPECT_EQ(arrived, 0) << "not before the move ends";
    seconds(0.2);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(at, kHome + lark::Vec2(150, 0));
    EXPECT_EQ(box->position(), kHome + lark::Vec2(150, 0));
    station_->sendHome(station_->second, 0.1f);   // no call to make
    seconds(0.2);
    EXPECT_EQ(station_->second->position(), kHome + lark::Vec2(20, 0));
}

TEST_F(StationLayerTest, TouchesAreOfferedInTheTouchOrderNotTheDrawingOrder) {
    tap(kHome.x + 20, kHome.y);
    ASSERT_EQ(station_->picked, std::vector<int>{kFirstTag}) << "made first, offered first";

    // The given list replaces the whole order. The first box is left out and so gets no touches,
    // although it is still drawn.
    station_->setTouchOrder({station_->third, station_->second});
    tap(kHome.x + 20, kHome.y);
    EXPECT_EQ(station_->picked.back(), kThirdTag);
    EXPECT_FALSE(station_->offersTouches(station_->first));
    tap(kHome.x - 40, kHome.y);   // only the first box is here, and it is not offered
    EXPECT_EQ(station_->picked.size(), 2u);
    EXPECT_GT(station_->third->zOrder(), station_->first->zOrder()) << "drawing order kept";
    // The third box was made with order 3, so anything from 4 up would mean that picking it had
    // raised it.
    EXPECT_LT(station_->third->zOrder(), 4);
}

TEST_F(StationLayerTest, ALiftDropsTheItemOnceWithItsTouch) {
    drag(kHome.x - 40, kHome.y, 700, 300);
    ASSERT_EQ(station_->drops.size(), 1u);
    EXPECT_EQ(station_->drops[0].tag, kFirstTag);
    EXPECT_TRUE(station_->drops[0].lifted);
    EXPECT_EQ(station_->getCurrentItem(), nullptr);
    // The finger took hold at x = 260, 40 points left of the box's centre, and that gap is kept:
    // 700 + 40 = 740.
    EXPECT_EQ(station_->first->position(), lark::Vec2(740, 300)) << "carried 40 points right of the finger";
}

TEST_F(StationLayerTest, AnInterruptedDragIsDroppedOnceAndTheFingerDoesNothingAfter) {
    down(kHome.x - 40, kHome.y);
    move(500, 300);
    goToBackground();
    ASSERT_EQ(station_->drops.size(), 1u);
    EXPECT_FALSE(station_->drops[0].lifted);
    EXPECT_EQ(station_->getCurrentItem(), nullptr);
    // The box stopped at 500 + 40 = 540 when the drag was interrupted. The finger is still down,
    // but its later moves must not carry the box on.
    move(600, 400);
    EXPECT_EQ(station_->first->position(), lark::Vec2(540, 300)) << "the drag is over";
    up(600, 400);
    goToBackground();   // nothing is dragged now
    EXPECT_EQ(station_->drops.size(), 1u) << "the lift after an interruption judges nothing";
}

TEST_F(StationLayerTest, TouchesSwitchedOffMidDragEndTheDrag) {
    down(kHome.x - 40, kHome.y);
    move(500, 300);
    // The drop has to arrive during this call, since the count is checked before another frame or
    // touch.
    station_->setTouchEnabled(false);
    ASSERT_EQ(station_->drops.size(), 1u);
    EXPECT_FALSE(station_->drops[0].lifted);
    up(500, 300);
    EXPECT_EQ(station_->drops.size(), 1u);
    station_->setTouchEnabled(false);   // nothing dragged: nothing dropped
    EXPECT_EQ(station_->drops.size(), 1u);
}

TEST_F(StationLayerTest, ALoopOfAStationThatLeftStopsAndNoReturnStartsItAgain) {
    AppDelegate app;
    // Effects are counted from this mark on, so sounds from before it do not enter the totals.
    unsigned mark = effectMark();
    station_->fryOnDrop = true;
    drag(kHome.x - 40, kHome.y, 700, 300);
    unsigned first = SoundPlayer::getInstance()->getFryingEffectId();
    ASSERT_NE(first, 0u);
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    // After the return one loop sounds while the effect started by the drop stays paused. Two
    // effects are therefore tied to the station, and leaving has to end both.
    ASSERT_EQ(soundingSince(mark), 1) << "frying, once, after a first return";
    ASSERT_TRUE(lark::AudioEngine::instance().isEffectPaused(first));

    lark::Director::instance()->replaceScene(GameLayerBase::sceneOf(stage::PlainScene::create()));
    frames(2);
    ASSERT_EQ(runningName(), "PlainScene");
    EXPECT_EQ(soundingSince(mark), 0);
    EXPECT_EQ(SoundPlayer::getInstance()->getFryingEffectId(), 0u) << "forgotten";
    // A paused effect is missing from the sounding count, so it needs this check of its own.
    EXPECT_FALSE(lark::AudioEngine::instance().isEffectPaused(first)) << "the paused loop is stopped too";
    // Taken after the station has gone, so any frying line added by the trips below is a wrong
    // restart.
    int before = fryLines();
    for (int trip = 0; trip < 3; ++trip) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
        frames(1);
    }
    EXPECT_EQ(fryLines(), before) << "no frying after the station left";
    EXPECT_EQ(soundingSince(mark), 0);
}

TEST_F(StationLayerTest, ALoopOfAnotherSceneIsNotStoppedWhenAStationLeaves) {
    // Started with no scene of its own running: nobody's scene owns it.
    lark::Director::instance()->reset();
    unsigned mark = effectMark();
    SoundPlayer::getInstance()->striGroundMusic();
    // Reports the departure of a scene that does not own the loop; the loop must sound on until it
    // is stopped by name.
    SoundPlayer::getInstance()->sceneLeft(station_);
    EXPECT_EQ(soundingSince(mark), 1);
    SoundPlayer::getInstance()->stopStriGroundMusic();
    EXPECT_EQ(soundingSince(mark), 0);
}

}  // namespace
