// The game controller: progress that survives a restart, the taken things, and the road: which
// scene follows which.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "FrontScreensStage.h"
#include "base/Assert.h"
#include "data/DataManager.h"
#include "front/LoadingPage.h"
#include "front/MainMenu.h"
#include "front/WelcomeLayer.h"
#include "shell/GameController.h"
#include "support/FileUtils.h"
#include "support/Settings.h"

namespace {

using fronttest::ScratchDir;

// A controller made from the settings as they are on disk, as a new process would make it.
// The data store keeps asking the game's own controller for the taken things.
struct FreshController : GameController {
    ~FreshController() override {
        // The lambda looks the shared controller up on each call and captures nothing, so the data
        // store is not left with a callback that refers to the object being destroyed here.
        DataManager::getInstance()->setTakenItemsSource(
            [] { return GameController::getInstance()->gethasTakenItems(); });
    }
};

ThingsDataItem thing(const char* name) {
    ThingsDataItem item;
    item.name = name;
    return item;
}

// Reduces the items to their names in list order, so that one comparison checks order, count and
// duplicates together.
std::vector<std::string> names(const std::vector<ThingsDataItem>& items) {
    std::vector<std::string> out;
    for (const ThingsDataItem& item : items) out.push_back(item.name);
    return out;
}

class ControllerProgress : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one gets its own scratch
    // directory and no level stored by one test is read by the next.
    void SetUp() override { fronttest::useFreshWritableDir(scratch_); }

    /// Forgets what is in memory and reads the settings file, as after a kill.
    static void restart() { lark::Settings::instance()->reload(); }

    ScratchDir scratch_;
};

TEST_F(ControllerProgress, FirstStartOpensOnlyTheBurgerAndNotTheEating) {
    FreshController game;
    EXPECT_EQ(game.getFoodLevel(), 1);
    EXPECT_FALSE(game.getcanEatFood());
    EXPECT_TRUE(game.gethasTakenItems().empty());
}

TEST_F(ControllerProgress, EachSetIsOnDiskAtOnceAndReadByTheNextStart) {
    {
        // This controller lives in an inner block and is gone before the restart. What the next
        // one reports must therefore have travelled through the settings file, not through a
        // shared object.
        FreshController game;
        game.setFoodlevel(3);
        game.setcanEatFood(true);
        EXPECT_EQ(game.getFoodLevel(), 3);
        EXPECT_TRUE(game.getcanEatFood());
    }
    restart();
    // The fallbacks 0 and false differ from the stored 3 and true, so a key that never reached the
    // disk fails here instead of passing by its default. The test calls no flush itself: the
    // setters have to do the writing.
    EXPECT_EQ(lark::Settings::instance()->getInt("foodLevel", 0), 3);
    EXPECT_TRUE(lark::Settings::instance()->getBool("canEatFood", false));
    FreshController next;
    EXPECT_EQ(next.getFoodLevel(), 3);
    EXPECT_TRUE(next.getcanEatFood());
}

TEST_F(ControllerProgress, SettingsAreReadOnceWhenTheControllerIsMade) {
    FreshController game;
    // These writes go past the controller, straight to the settings. It still answers 1 and false,
    // the values it found when it was made.
    lark::Settings::instance()->setInt("foodLevel", 4);
    lark::Settings::instance()->setBool("canEatFood", true);
    EXPECT_EQ(game.getFoodLevel(), 1);
    EXPECT_FALSE(game.getcanEatFood());
}

TEST_F(ControllerProgress, AStoredLevelOutsideOneToFourIsReadAsTheNearestLevel) {
    const std::pair<int, int> cases[] = {{INT_MIN, 1}, {-2, 1}, {0, 1}, {1, 1}, {2, 2},
                                         {4, 4},       {5, 4},  {INT_MAX, 4}};
    for (const auto& [stored, read] : cases) {
        lark::Settings::instance()->setInt("foodLevel", stored);
        // The restart reads the file again, so the value has to be in it first. A failed write
        // ends the test here, since the checks below would then judge an older value.
        ASSERT_TRUE(lark::Settings::instance()->flush());
        restart();
        // The level is read on construction, so each stored value needs a controller of its own. A
        // stored 5 comes back as 4 and a stored -2 as 1; the INT_MIN and INT_MAX rows hold the
        // clamping to the ends of the int range.
        FreshController game;
        EXPECT_EQ(game.getFoodLevel(), read) << "stored " << stored;
    }
}

TEST_F(ControllerProgress, TakenThingsKeepThePackingOrderAndAreHandedOutAsCopies) {
    FreshController game;
    game.pushItemIn(thing("fork.png"));
    game.pushItemIn(thing("cup.png"));
    // The fork is packed twice on purpose: the list keeps duplicates and their places, it is not a
    // set.
    game.pushItemIn(thing("fork.png"));
    std::vector<ThingsDataItem> copy = game.gethasTakenItems();
    EXPECT_EQ(names(copy), (std::vector<std::string>{"fork.png", "cup.png", "fork.png"}));
    // Emptying the returned vector must leave the controller's own three items alone, which is how
    // the test tells a copy from a reference.
    copy.clear();
    EXPECT_EQ(game.gethasTakenItems().size(), 3u);
    game.clearTakenItems();
    EXPECT_TRUE(game.gethasTakenItems().empty());
}

TEST(ControllerOrders, StationOrdersHaveTheirFixedNumbers) {
    // The enumerators are compared as plain numbers, so one that is inserted or moved and shifts
    // its neighbours fails here even though the code still compiles.
    const std::vector<int> burger = {OrderMakeMeat, OrderBakeMeat, OrderCutTomato, OrderMakeHamburger,
                                     OrderHamburgerShare};
    const std::vector<int> hotdog = {OrderCutSingle, OrderBakeHotdog, OrderMakeHotdog};
    EXPECT_EQ(burger, (std::vector<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(hotdog, (std::vector<int>{21, 22, 23}));
}

// --- routes --------------------------------------------------------------------------------

class ControllerRoutes : public fronttest::FrontStage {
protected:
    void SetUp() override {
        FrontStage::SetUp();
        std::filesystem::create_directories(scratch_.path() + "res/configs");
        // The fork is the sole entry of the other-things file, and the food file starts with both
        // spoon and fork untaken. A spoon that reads as taken can therefore come from the packed
        // things alone, not from the files.
        write("configs/otherthingsConfigs.json",
              R"({"things": [{"id": "fork.png", "x1": 1, "y1": 2, "x2": 3, "y2": 4}]})");
        write("configs/foodpositionConfig.json",
              R"({"foods": [{"id": "spoon.png", "x": 10, "y": 20, "hasTaken": false},
                            {"id": "fork.png", "x": 30, "y": 40, "hasTaken": false}]})");
        // This is the game's one shared controller, so things packed by an earlier test would
        // still be in it without the clearing.
        game_ = GameController::getInstance();
        game_->clearTakenItems();
    }
    void TearDown() override {
        // The resource root is shared by the whole process. It is set back here whatever the test
        // did with it, so that later tests find the game's own pictures.
        lark::FileUtils::instance()->setResourceRoot(PICNIC_SOURCE_DIR "/assets");
        game_->clearTakenItems();
        FrontStage::TearDown();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(scratch_.path() + "res/" + name, std::ios::binary) << text;
    }
    /// Reads the data files of this test (the scenes' pictures stay the game's).
    void readData() {
        auto* files = lark::FileUtils::instance();
        // The scratch root is in force just for the reading. It holds nothing but the two small
        // configs, so a scene built under it would not find its pictures.
        files->setResourceRoot(scratch_.path() + "res");
        DataManager::getInstance()->readAlldatas();
        files->setResourceRoot(PICNIC_SOURCE_DIR "/assets");
    }
    static bool spoonTaken() {
        for (const ItemsInfo& item : DataManager::getInstance()->returnChooseFoodDatas())
            if (item.name == "spoon.png") return item.hasTaken;
        // A missing spoon is reported as a failure of its own. Returning a bare false would let
        // the tests that expect an untaken spoon pass with no data at all.
        ADD_FAILURE() << "no spoon in the choose-food list";
        return false;
    }

    GameController* game_ = nullptr;
};

TEST_F(ControllerRoutes, TheDataStoreSeesTheControllersTakenThings) {
    game_->pushItemIn(thing("fork.png"));
    readData();
    EXPECT_TRUE(spoonTaken()) << "the fork was packed, so the spoon counts as packed";
    game_->clearTakenItems();
    // Clearing the list is followed by a new read before the flag is checked, as the flag is
    // judged from data read while nothing is packed.
    readData();
    EXPECT_FALSE(spoonTaken());
}

TEST_F(ControllerRoutes, TheFirstSceneIsStartedAndLaterOnesReplaceIt) {
    game_->runLoadingPage();
    // One frame lets the director carry out the scene change. A count of 1 after the second scene
    // shows that it took the first one's place and was not pushed on top.
    frames(1);
    EXPECT_EQ(runningLayer(), "LoadingPage");
    EXPECT_EQ(lark::Director::instance()->sceneCount(), 1u);

    game_->runWelcomeScene();
    frames(1);
    EXPECT_EQ(runningLayer(), "WelcomeLayer");
    EXPECT_EQ(lark::Director::instance()->sceneCount(), 1u);
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"LoadingPage", "WelcomeLayer"}));
}

TEST_F(ControllerRoutes, TheMainMenuForgetsThePackedThingsAndReadsTheDataAgain) {
    game_->runWelcomeScene();
    frames(1);
    game_->pushItemIn(thing("fork.png"));
    game_->pushItemIn(thing("cup.png"));
    readData();
    // The spoon has to count as packed before the menu opens, or finding it untaken afterwards
    // would prove nothing.
    ASSERT_TRUE(spoonTaken());

    // Opening the main menu reads the data files itself, so the scratch root must be in place
    // during that call. It is put back before the next frame runs.
    lark::FileUtils::instance()->setResourceRoot(scratch_.path() + "res");
    game_->runMainScene(false);
    lark::FileUtils::instance()->setResourceRoot(PICNIC_SOURCE_DIR "/assets");
    EXPECT_TRUE(game_->gethasTakenItems().empty());
    EXPECT_FALSE(spoonTaken()) << "the data were read again after the taken things were forgotten";
    frames(1);
    EXPECT_EQ(runningLayer(), "MainMenu");
    EXPECT_EQ(lark::Director::instance()->sceneCount(), 1u);
}

// The road as a player walks it: where each scene's end, or each choice made in it, leads.
TEST_F(ControllerRoutes, EveryStepOfTheRoadLeadsToItsScene) {
    using Stop = GameController::Stop;
    using Way = GameController::Way;
    struct Case {
        Stop from;
        Way way;
        const char* scene;
    };
    // Stop names and layer names do not match one to one: Way::OtherThings opens MakeOtherPoint,
    // and the stop EatFood stands for the scene ChooseEatFood. The food branches come back to
    // ChooseFood, whereas MakeOtherThings leads on to ChooseEatFood.
    const Case road[] = {
        {Stop::LoadingPage, Way::Next, "MainMenu"},
        {Stop::MainMenu, Way::Next, "WelcomeLayer"},
        {Stop::Welcome, Way::Next, "ChooseLevel"},
        {Stop::ChooseLevel, Way::MakeFood, "ChooseFood"},
        {Stop::ChooseLevel, Way::EatFood, "ChooseEatFood"},
        {Stop::ChooseLevel, Way::Play, "PlayingOutside"},
        {Stop::ChooseFood, Way::Hamburger, "MakeMeat"},
        {Stop::ChooseFood, Way::HotDog, "CutSingle"},
        {Stop::ChooseFood, Way::IceChest, "MakeIcechest"},
        {Stop::ChooseFood, Way::OtherThings, "MakeOtherPoint"},
        {Stop::MakeMeat, Way::Next, "BakeMeat"},
        {Stop::BakeMeat, Way::Next, "CutTomato"},
        {Stop::CutTomato, Way::Next, "MakeHamburger"},
        {Stop::MakeHamburger, Way::Next, "HamburgerShare"},
        {Stop::HamburgerShare, Way::Next, "ChooseFood"},
        {Stop::CutSingle, Way::Next, "BakeHotdog"},
        {Stop::BakeHotdog, Way::Next, "MakeHotdog"},
        {Stop::MakeHotdog, Way::Next, "ChooseFood"},
        {Stop::MakeIcechest, Way::Next, "ChooseFood"},
        {Stop::MakeOtherThings, Way::Next, "ChooseEatFood"},
        {Stop::EatFood, Way::Next, "EatFoodOutside"},
        {Stop::EatFoodOutside, Way::Next, "PlayingOutside"},
    };
    auto* director = lark::Director::instance();
    for (const Case& step : road) {
        SCOPED_TRACE(step.scene);
        // Each row starts again from the loading page, so no row leans on the one before it. The
        // step taken has to follow from the two arguments, since the scene on screen is the same
        // every time.
        game_->runLoadingPage();
        frames(1);
        game_->runNextStep(step.from, step.way);
        frames(1);
        EXPECT_EQ(runningLayer(), step.scene);
        EXPECT_EQ(director->sceneCount(), 1u) << "every step replaces the scene";
    }
    // The gallery alone is pushed over the menu, which waits below it.
    game_->runNextStep(Stop::LoadingPage);
    // The menu must be running before the gallery is pushed; the final count of 2 is the menu plus
    // the gallery.
    frames(1);
    game_->runNextStep(Stop::MainMenu, Way::Favorites);
    frames(1);
    EXPECT_EQ(runningLayer(), "FavoriteLayer");
    EXPECT_EQ(director->sceneCount(), 2u);
}

TEST_F(ControllerRoutes, AStepTheRoadDoesNotHaveIsAProgrammingError) {
    if (!lark::kAssertsOn) GTEST_SKIP() << "asserts are off in this build";
    // In this style GoogleTest starts the test program anew for the dying child instead of merely
    // forking, which matters once threads may be running. The fixture's SetUp therefore runs again
    // in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Playing outside is the end of the road: it has no next scene of its own.
    EXPECT_DEATH(game_->runNextStep(GameController::Stop::PlayOutside), "the road has no such step");
}

}  // namespace
