/*
 * Moves the game from scene to scene and holds the progress and packed items that outlive each of
 * them. A run verb lets the target class build its scene and hands the result to replaceWith,
 * which swaps it in or starts the director with it. runFavorite pushes instead, so the scene
 * beneath stays on the director's stack. A null scene is logged and the current one goes on.
 */
#include "GameController.h"

#include "BakeHotdog.h"
#include "BakeMeat.h"
#include "ChooseEatFood.h"
#include "ChooseFood.h"
#include "ChooseLevel.h"
#include "CutSingle.h"
#include "CutTomato.h"
#include "DataManager.h"
#include "EatFoodOutside.h"
#include "FavoriteLayer.h"
#include "HamburgerShare.h"
#include "LoadingPage.h"
#include "MainMenu.h"
#include "MakeHamburger.h"
#include "MakeHotdog.h"
#include "MakeIcechest.h"
#include "MakeMeat.h"
#include "MakeOtherPoint.h"
#include "PlayingOutside.h"
#include "WelcomeLayer.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/Settings.h"

GameController::GameController() {
    auto* settings = lark::Settings::instance();
    // With nothing stored yet the defaults apply: the eat-food branch closed and food level 1.
    canEatFood_ = settings->getBool(kCanEatFoodKey, false);
    foodLevel_ = settings->getInt(kFoodLevelKey, 1);
    // The store gets a function, not a list, so each call copies the items as they stand at that
    // moment. It captures this, so the controller must live as long as the store may ask.
    DataManager::getInstance()->setTakenItemsSource([this] { return gethasTakenItems(); });
}

void GameController::setcanEatFood(bool canEat) {
    canEatFood_ = canEat;
    auto* settings = lark::Settings::instance();
    settings->setBool(kCanEatFoodKey, canEat);
    settings->flush();
}

// Stores the level as given, without a range check and even when it is lower than before, so a
// caller must compare first, as HamburgerShare::onEnter does.
void GameController::setFoodlevel(int level) {
    foodLevel_ = level;
    auto* settings = lark::Settings::instance();
    settings->setInt(kFoodLevelKey, level);
    settings->flush();
}

void GameController::pushItemIn(const ThingsDataItem& item) { takenItems_.push_back(item); }

void GameController::clearTakenItems() { takenItems_.clear(); }

// The caller has already built the scene when this runs, so a null one is noticed while the old
// scene is still in place.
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

// The items are emptied and the data read again before MainMenu::scene builds the menu, so the
// menu starts from the fresh state.
void GameController::runMainScene(bool fromLoading) {
    clearTakenItems();
    DataManager::getInstance()->readAlldatas();
    replaceWith(MainMenu::scene(fromLoading));
}

void GameController::runWelcomeScene() { replaceWith(WelcomeLayer::scene()); }

void GameController::runChooseLevel() { replaceWith(ChooseLevel::scene()); }

void GameController::runChooseFood() { replaceWith(ChooseFood::scene()); }

// Only the matching case builds a scene. A value outside the enum, such as 16 from a cast, reaches
// the default and changes nothing.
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
