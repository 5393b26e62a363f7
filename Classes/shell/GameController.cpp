#include "shell/GameController.h"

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
        default: lark::log("GameController: burger step %d is not available yet", order); break;
    }
}

void GameController::runMakeHotdog(MakeHotDogOrder order) {
    switch (order) {
        case OrderCutSingle: replaceWith(CutSingle::scene()); break;
        case OrderBakeHotdog: replaceWith(BakeHotdog::scene()); break;
        case OrderMakeHotdog: replaceWith(MakeHotdog::scene()); break;
        default: lark::log("GameController: hot dog step %d does not exist; staying", order); break;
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
