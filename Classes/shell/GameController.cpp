#include "shell/GameController.h"

#include "base/Assert.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "front/ChooseFood.h"
#include "front/ChooseLevel.h"
#include "front/LoadingPage.h"
#include "front/MainMenu.h"
#include "front/WelcomeLayer.h"
#include "keepsakes/FavoriteLayer.h"
#include "kitchen/burger/BakeMeat.h"
#include "kitchen/burger/CutTomato.h"
#include "kitchen/burger/HamburgerShare.h"
#include "kitchen/burger/MakeHamburger.h"
#include "kitchen/burger/MakeMeat.h"
#include "kitchen/hotdog/BakeHotdog.h"
#include "kitchen/hotdog/CutSingle.h"
#include "kitchen/hotdog/MakeHotdog.h"
#include "kitchen/packing/MakeIcechest.h"
#include "kitchen/packing/MakeOtherPoint.h"
#include "picnic/ChooseEatFood.h"
#include "picnic/EatFoodOutside.h"
#include "picnic/PlayingOutside.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/Settings.h"

namespace {
// A stored level means nothing outside 1 (the hamburger alone) to 4 (every food).
constexpr int kLowestFoodLevel = 1;
constexpr int kHighestFoodLevel = 4;

using Stop = GameController::Stop;
using Way = GameController::Way;

// The road: which scene follows which. Each scene asks for its next step with where it stands and
// how it leaves; this is the only place that knows where that leads.
struct Step {
    Stop from;
    Way way;
    Stop to;
};
constexpr Step kRoad[] = {
    // from                  way                  to
    {Stop::LoadingPage,      Way::Next,           Stop::MainMenu},
    {Stop::MainMenu,         Way::Next,           Stop::Welcome},
    {Stop::MainMenu,         Way::Favorites,      Stop::Favorites},
    {Stop::Welcome,          Way::Next,           Stop::ChooseLevel},
    {Stop::ChooseLevel,      Way::MakeFood,       Stop::ChooseFood},
    {Stop::ChooseLevel,      Way::EatFood,        Stop::EatFood},
    {Stop::ChooseLevel,      Way::Play,           Stop::PlayOutside},
    {Stop::ChooseFood,       Way::Hamburger,      Stop::MakeMeat},
    {Stop::ChooseFood,       Way::HotDog,         Stop::CutSingle},
    {Stop::ChooseFood,       Way::IceChest,       Stop::MakeIcechest},
    {Stop::ChooseFood,       Way::OtherThings,    Stop::MakeOtherThings},
    // the burger
    {Stop::MakeMeat,         Way::Next,           Stop::BakeMeat},
    {Stop::BakeMeat,         Way::Next,           Stop::CutTomato},
    {Stop::CutTomato,        Way::Next,           Stop::MakeHamburger},
    {Stop::MakeHamburger,    Way::Next,           Stop::HamburgerShare},
    {Stop::HamburgerShare,   Way::Next,           Stop::ChooseFood},
    // the hot dog
    {Stop::CutSingle,        Way::Next,           Stop::BakeHotdog},
    {Stop::BakeHotdog,       Way::Next,           Stop::MakeHotdog},
    {Stop::MakeHotdog,       Way::Next,           Stop::ChooseFood},
    // the packing
    {Stop::MakeIcechest,     Way::Next,           Stop::ChooseFood},
    {Stop::MakeOtherThings,  Way::Next,           Stop::EatFood},
    // the picnic
    {Stop::EatFood,          Way::Next,           Stop::EatFoodOutside},
    {Stop::EatFoodOutside,   Way::Next,           Stop::PlayOutside},
};

}  // namespace

GameController::GameController() {
    auto* settings = lark::Settings::instance();
    canEatFood_ = settings->getBool(kCanEatFoodKey, false);
    foodLevel_ = settings->getInt(kFoodLevelKey, kLowestFoodLevel, kLowestFoodLevel, kHighestFoodLevel);
    DataManager::getInstance()->setTakenItemsSource([this] { return gethasTakenItems(); });
}

void GameController::setcanEatFood(bool canEat) {
    canEatFood_ = canEat;
    auto* settings = lark::Settings::instance();
    settings->setBool(kCanEatFoodKey, canEat);
    settings->flush();
}

void GameController::setFoodlevel(int level) {
    foodLevel_ = level;
    auto* settings = lark::Settings::instance();
    settings->setInt(kFoodLevelKey, level);
    settings->flush();
}

void GameController::pushItemIn(const ThingsDataItem& item) { takenItems_.push_back(item); }

void GameController::clearTakenItems() { takenItems_.clear(); }

void GameController::replaceWith(lark::Scene* scene) {
    if (!scene) {
        lark::log("GameController: the next scene could not be built; staying");
        return;
    }
    auto* director = lark::Director::instance();
    if (director->runningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

void GameController::runNextStep(Stop from, Way way) {
    for (const Step& step : kRoad) {
        if (step.from == from && step.way == way) {
            run(step.to, from);
            return;
        }
    }
    LARK_ASSERT(false, "GameController: the road has no such step");
    lark::log("GameController: no road from stop %d by way %d; staying", static_cast<int>(from), static_cast<int>(way));
}

void GameController::run(Stop to, Stop from) {
    switch (to) {
        case Stop::LoadingPage: runLoadingPage(); break;
        case Stop::MainMenu: runMainScene(from == Stop::LoadingPage); break;
        case Stop::Welcome: runWelcomeScene(); break;
        case Stop::ChooseLevel: runChooseLevel(); break;
        case Stop::ChooseFood: runChooseFood(); break;
        case Stop::MakeMeat: runMakeHamburger(OrderMakeMeat); break;
        case Stop::BakeMeat: runMakeHamburger(OrderBakeMeat); break;
        case Stop::CutTomato: runMakeHamburger(OrderCutTomato); break;
        case Stop::MakeHamburger: runMakeHamburger(OrderMakeHamburger); break;
        case Stop::HamburgerShare: runMakeHamburger(OrderHamburgerShare); break;
        case Stop::CutSingle: runMakeHotdog(OrderCutSingle); break;
        case Stop::BakeHotdog: runMakeHotdog(OrderBakeHotdog); break;
        case Stop::MakeHotdog: runMakeHotdog(OrderMakeHotdog); break;
        case Stop::MakeIcechest: runMakeIcechest(); break;
        case Stop::MakeOtherThings: runMakeOtherThings(); break;
        case Stop::EatFood: runEatFood(); break;
        case Stop::EatFoodOutside: runEatFoodOutside(); break;
        case Stop::PlayOutside: runPlayOutside(); break;
        case Stop::Favorites: runFavorite(); break;
    }
}

void GameController::runLoadingPage() { replaceWith(LoadingPage::scene()); }

void GameController::runMainScene(bool fromLoading) {
    clearTakenItems();
    DataManager::getInstance()->readAlldatas();
    replaceWith(MainMenu::scene(fromLoading));
}

void GameController::runWelcomeScene() { replaceWith(WelcomeLayer::scene()); }

void GameController::runChooseLevel() { replaceWith(ChooseLevel::scene()); }

void GameController::runChooseFood() { replaceWith(ChooseFood::scene()); }

void GameController::runMakeHamburger(MakeHamgburgerOrder order) {
    switch (order) {
        case OrderMakeMeat: replaceWith(MakeMeat::scene()); break;
        case OrderBakeMeat: replaceWith(BakeMeat::scene()); break;
        case OrderCutTomato: replaceWith(CutTomato::scene()); break;
        case OrderMakeHamburger: replaceWith(MakeHamburger::scene()); break;
        case OrderHamburgerShare: replaceWith(HamburgerShare::scene()); break;
        default:
            LARK_ASSERT(false, "GameController: no such burger step");
            lark::log("GameController: burger step %d does not exist; staying", order);
            break;
    }
}

void GameController::runMakeHotdog(MakeHotDogOrder order) {
    switch (order) {
        case OrderCutSingle: replaceWith(CutSingle::scene()); break;
        case OrderBakeHotdog: replaceWith(BakeHotdog::scene()); break;
        case OrderMakeHotdog: replaceWith(MakeHotdog::scene()); break;
        default:
            LARK_ASSERT(false, "GameController: no such hot dog step");
            lark::log("GameController: hot dog step %d does not exist; staying", order);
            break;
    }
}

void GameController::runEatFood() { replaceWith(ChooseEatFood::scene()); }

void GameController::runEatFoodOutside() { replaceWith(EatFoodOutside::scene()); }

void GameController::runPlayOutside() { replaceWith(PlayingOutside::scene()); }

void GameController::runMakeIcechest() { replaceWith(MakeIcechest::scene()); }

void GameController::runMakeOtherThings() { replaceWith(MakeOtherPoint::scene()); }

void GameController::runFavorite() {
    lark::Scene* scene = FavoriteLayer::scene();
    if (!scene) {
        lark::log("GameController: the favorites gallery could not be built; staying");
        return;
    }
    auto* director = lark::Director::instance();
    if (director->runningScene())
        director->pushScene(scene);
    else
        director->runWithScene(scene);
}
