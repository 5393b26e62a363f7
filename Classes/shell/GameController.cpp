/*
 * Turns a scene's wish to move on into a scene change. A stop and a way are looked up in the road
 * table, the stop found there picks a run verb, and the verb builds the scene and swaps it in, or
 * pushes it in the gallery's case. The same table then tells which scene probably comes next, so
 * that its pictures can be kept along with the current ones. Progress is held in two fields
 * mirrored to the settings, and it steers that guess.
 */
#include "shell/GameController.h"

#include <algorithm>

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
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/Settings.h"

namespace {
// A stored level means nothing outside 1 (the hamburger alone) to 4 (every food).
constexpr int kLowestFoodLevel = 1;
// The bounds serve both the settings read and the index in likelyWay. Raising this one needs
// another entry in the foods array there, or the index runs past its end.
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
// A pair of from and way may stand here only once: runNextStep takes the first match and
// picturesAhead the last, so with a duplicate the pictures kept ahead could belong to another
// scene than the one that runs.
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

// The pictures `stop`'s scene shows.
std::vector<std::string> picturesOf(Stop stop) {
    // A new Stop needs a case here and one in run. Without a case here its list is empty and its
    // pictures are not kept ahead.
    switch (stop) {
        case Stop::LoadingPage: return LoadingPage::pictures();
        // Both iterators must belong to the same container, so MainMenu::pictures has to return a
        // reference to a lasting list and not a new list per call.
        case Stop::MainMenu: return {MainMenu::pictures().begin(), MainMenu::pictures().end()};
        case Stop::Welcome: return WelcomeLayer::pictures();
        case Stop::ChooseLevel: return ChooseLevel::pictures();
        case Stop::ChooseFood: return ChooseFood::pictures();
        case Stop::MakeMeat: return MakeMeat::pictures();
        case Stop::BakeMeat: return BakeMeat::pictures();
        case Stop::CutTomato: return CutTomato::pictures();
        case Stop::MakeHamburger: return MakeHamburger::pictures();
        case Stop::HamburgerShare: return HamburgerShare::pictures();
        case Stop::CutSingle: return CutSingle::pictures();
        case Stop::BakeHotdog: return BakeHotdog::pictures();
        case Stop::MakeHotdog: return MakeHotdog::pictures();
        case Stop::MakeIcechest: return MakeIcechest::pictures();
        case Stop::MakeOtherThings: return MakeOtherPoint::pictures();
        case Stop::EatFood: return ChooseEatFood::pictures();
        case Stop::EatFoodOutside: return EatFoodOutside::pictures();
        case Stop::PlayOutside: return PlayingOutside::pictures();
        case Stop::Favorites: return FavoriteLayer::pictures();
    }
    return {};
}

}  // namespace

GameController::Way GameController::likelyWay(Stop at) const {
    switch (at) {
        // The newest of what is open: the road opens the foods in order, then the picnic.
        case Stop::ChooseLevel: return canEatFood_ ? Way::EatFood : Way::MakeFood;
        case Stop::ChooseFood: {
            const Way foods[] = {Way::Hamburger, Way::HotDog, Way::IceChest, Way::OtherThings};
            // The foods stand in the order the levels open them, so the level less 1 is the index:
            // level 3 gives index 2, the ice chest. The clamp is needed because setFoodlevel
            // stores its argument unchecked; a level of 5 still picks the last food.
            return foods[std::clamp(foodLevel_, kLowestFoodLevel, kHighestFoodLevel) - kLowestFoodLevel];
        }
        // PlayOutside and Favorites have no row for Next, so picturesAhead finds no match for them
        // and stays with the main menu.
        default: return Way::Next;
    }
}

std::vector<std::string> GameController::picturesAhead(Stop at) const {
    std::vector<std::string> names = picturesOf(at);
    Way way = likelyWay(at);
    // Where the road ends (the last scene, the gallery) the way home leads to the main menu.
    Stop next = Stop::MainMenu;
    // From ChooseLevel with the picnic still closed, the likely way is MakeFood and the matching
    // row leads to ChooseFood, so the result is ChooseLevel's pictures followed by ChooseFood's.
    for (const Step& step : kRoad)
        if (step.from == at && step.way == way) next = step.to;
    // Keeps a scene's pictures from being listed twice when it leads to itself, as the main menu
    // would if its Next row were removed.
    if (next == at) return names;
    std::vector<std::string> more = picturesOf(next);
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

void GameController::keepAheadFrom(Stop at) { lark::TextureCache::instance()->keepAhead(picturesAhead(at)); }

GameController::GameController() {
    auto* settings = lark::Settings::instance();
    canEatFood_ = settings->getBool(kCanEatFoodKey, false);
    foodLevel_ = settings->getInt(kFoodLevelKey, kLowestFoodLevel, kLowestFoodLevel, kHighestFoodLevel);
    // The list is read at the time of the call, so things packed later are included. The lambda
    // holds this controller's pointer and must not be called once the controller is gone.
    DataManager::getInstance()->setTakenItemsSource([this] { return gethasTakenItems(); });
}

void GameController::setcanEatFood(bool canEat) {
    canEatFood_ = canEat;
    auto* settings = lark::Settings::instance();
    settings->setBool(kCanEatFoodKey, canEat);
    settings->flush();
}

// The new level is not compared with the old one, so a lower number takes progress back. Callers
// look at getFoodLevel first when they only mean to raise it.
void GameController::setFoodlevel(int level) {
    foodLevel_ = level;
    auto* settings = lark::Settings::instance();
    settings->setInt(kFoodLevelKey, level);
    settings->flush();
}

// Duplicates are kept: packing the same thing twice gives two entries.
void GameController::pushItemIn(const ThingsDataItem& item) { takenItems_.push_back(item); }

void GameController::clearTakenItems() { takenItems_.clear(); }

void GameController::replaceWith(lark::Scene* scene, Stop stop) {
    // A scene that failed to build changes nothing: the running scene stays, and so do the
    // pictures kept for it.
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
    // The stop must name the scene just handed over, since nothing checks the two against each
    // other; a wrong one would keep another scene's pictures.
    keepAheadFrom(stop);
}

void GameController::runNextStep(Stop from, Way way) {
    // BakeMeat with Next, for example, finds CutTomato, which run turns into
    // runMakeHamburger(OrderCutTomato). The return makes the lines after the loop reachable only
    // when no row matches.
    for (const Step& step : kRoad) {
        if (step.from == from && step.way == way) {
            run(step.to, from);
            return;
        }
    }
    LARK_ASSERT(false, "GameController: the road has no such step");
    // The numbers logged are positions in the enums, counted from 0: stop 5 is MakeMeat and way 0
    // is Next.
    lark::log("GameController: no road from stop %d by way %d; staying", static_cast<int>(from), static_cast<int>(way));
}

void GameController::run(Stop to, Stop from) {
    switch (to) {
        case Stop::LoadingPage: runLoadingPage(); break;
        // The stop left behind matters only here: the menu is told whether the loading screen
        // handed over. Going back to the start skips the road and calls runMainScene(false)
        // directly.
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

void GameController::runLoadingPage() { replaceWith(LoadingPage::scene(), Stop::LoadingPage); }

void GameController::runMainScene(bool fromLoading) {
    // The basket is emptied before the data is read again, so if the store asks for the taken
    // items during the read, it already gets an empty list.
    clearTakenItems();
    DataManager::getInstance()->readAlldatas();
    replaceWith(MainMenu::scene(fromLoading), Stop::MainMenu);
}

void GameController::runWelcomeScene() { replaceWith(WelcomeLayer::scene(), Stop::Welcome); }

void GameController::runChooseLevel() { replaceWith(ChooseLevel::scene(), Stop::ChooseLevel); }

void GameController::runChooseFood() { replaceWith(ChooseFood::scene(), Stop::ChooseFood); }

void GameController::runMakeHamburger(MakeHamgburgerOrder order) {
    switch (order) {
        case OrderMakeMeat: replaceWith(MakeMeat::scene(), Stop::MakeMeat); break;
        case OrderBakeMeat: replaceWith(BakeMeat::scene(), Stop::BakeMeat); break;
        case OrderCutTomato: replaceWith(CutTomato::scene(), Stop::CutTomato); break;
        case OrderMakeHamburger: replaceWith(MakeHamburger::scene(), Stop::MakeHamburger); break;
        case OrderHamburgerShare: replaceWith(HamburgerShare::scene(), Stop::HamburgerShare); break;
        // A plain enum can hold a number that names no station, such as 10 after a cast. It is
        // asserted and logged, and the running scene stays.
        default:
            LARK_ASSERT(false, "GameController: no such burger step");
            lark::log("GameController: burger step %d does not exist; staying", order);
            break;
    }
}

void GameController::runMakeHotdog(MakeHotDogOrder order) {
    switch (order) {
        case OrderCutSingle: replaceWith(CutSingle::scene(), Stop::CutSingle); break;
        case OrderBakeHotdog: replaceWith(BakeHotdog::scene(), Stop::BakeHotdog); break;
        case OrderMakeHotdog: replaceWith(MakeHotdog::scene(), Stop::MakeHotdog); break;
        // The hot dog orders share no number with the burger orders, so a burger order cast to
        // this type, such as 12, ends here and does not start a wrong station.
        default:
            LARK_ASSERT(false, "GameController: no such hot dog step");
            lark::log("GameController: hot dog step %d does not exist; staying", order);
            break;
    }
}

void GameController::runEatFood() { replaceWith(ChooseEatFood::scene(), Stop::EatFood); }

void GameController::runEatFoodOutside() { replaceWith(EatFoodOutside::scene(), Stop::EatFoodOutside); }

void GameController::runPlayOutside() { replaceWith(PlayingOutside::scene(), Stop::PlayOutside); }

void GameController::runMakeIcechest() { replaceWith(MakeIcechest::scene(), Stop::MakeIcechest); }

void GameController::runMakeOtherThings() { replaceWith(MakeOtherPoint::scene(), Stop::MakeOtherThings); }

void GameController::runFavorite() {
    lark::Scene* scene = FavoriteLayer::scene();
    if (!scene) {
        lark::log("GameController: the favorites gallery could not be built; staying");
        return;
    }
    auto* director = lark::Director::instance();
    // This does not go through replaceWith because the scene underneath must survive for the
    // gallery to pop back to it.
    if (director->runningScene())
        director->pushScene(scene);
    else
        director->runWithScene(scene);
    // Without a row of its own in the road, the gallery keeps its own pictures and the main
    // menu's, which is the scene the road opens it from. Nothing in this class runs when the
    // gallery pops, so this list has to suit the return as well.
    keepAheadFrom(Stop::Favorites);
}
