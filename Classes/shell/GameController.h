#pragma once
// The one place that changes scenes, and the keeper of the player's progress.
//
// Scenes never build each other, and none names the scene that follows it: a scene that is
// done asks for its next step with where it stands and how it leaves (`runNextStep(Stop::
// BakeMeat)`, `runNextStep(Stop::ChooseFood, Way::HotDog)`), and the road, one table in
// GameController.cpp, says which scene that is. Every run verb builds the scene through its
// layer class's `scene()` and replaces the running scene at once (no transition), or starts it
// when nothing runs yet; only the favorites gallery is pushed over the running scene. Going
// back to the start (a back key's or a share bar's "yes") is `runMainScene(false)` from anywhere.
// Once a scene is built, its pictures and those of the scene the player most likely goes to
// next are kept ahead (each scene's static `pictures()`; the likely way is the scene's end, or
// on a choice the newest thing open), so they are decoded and uploaded between its frames and
// that change waits for none. Only one next scene: all of a choice's would not fit in memory.
//
// Progress: the food level (1 to 4) opens the foods in order and the can-eat-food flag opens
// the eat-food branch. Both are the settings "foodLevel" and "canEatFood", read once when the
// controller is made and written and flushed by each set, so a kill right after a set keeps
// it. The taken items are the things packed into the basket for the current picnic, in
// packing order; they are not persisted and are emptied whenever the main menu is shown.
//
// The controller is the data store's source of taken items. Owns its list; scenes get copies.
//
//     GameController* game = GameController::getInstance();
//     if (game->getFoodLevel() <= 1) game->setFoodlevel(2);
//     game->runNextStep(GameController::Stop::HamburgerShare);   // the food selection
//     game->runMainScene(false);    // back to the start page, the packed things forgotten
#include <string>
#include <vector>

#include "data/DataItems.h"
#include "utils/SingleTon.h"

namespace lark { class Scene; }

/// The burger chain, by station.
enum MakeHamgburgerOrder {
    OrderMakeMeat = 11,        // patty mixing
    OrderBakeMeat = 12,        // patty frying
    OrderCutTomato = 13,       // tomato slicing
    OrderMakeHamburger = 14,   // burger stacking
    OrderHamburgerShare = 15,  // burger presentation
};

/// The hot dog chain, by station.
enum MakeHotDogOrder {
    OrderCutSingle = 21,   // sausage cutting
    OrderBakeHotdog = 22,  // sausage frying
    OrderMakeHotdog = 23,  // hot dog assembly
};

class GameController : public SingleTon<GameController> {
public:
    static constexpr const char* kCanEatFoodKey = "canEatFood";
    static constexpr const char* kFoodLevelKey = "foodLevel";

    // --- progress ---------------------------------------------------------------------------
    bool getcanEatFood() const { return canEatFood_; }
    void setcanEatFood(bool canEat);
    int getFoodLevel() const { return foodLevel_; }
    void setFoodlevel(int level);

    // --- the things packed for this picnic --------------------------------------------------
    void pushItemIn(const ThingsDataItem& item);
    std::vector<ThingsDataItem> gethasTakenItems() const { return takenItems_; }
    void clearTakenItems();

    // --- the road ---------------------------------------------------------------------------
    /// The places of the road, one per scene.
    enum class Stop {
        LoadingPage, MainMenu, Welcome, ChooseLevel, ChooseFood,
        MakeMeat, BakeMeat, CutTomato, MakeHamburger, HamburgerShare,
        CutSingle, BakeHotdog, MakeHotdog,
        MakeIcechest, MakeOtherThings,
        EatFood, EatFoodOutside, PlayOutside,
        Favorites,
    };
    /// How a scene leaves: done (its next button or its timer), or the choice the player made.
    enum class Way { Next, MakeFood, EatFood, Play, Hamburger, HotDog, IceChest, OtherThings, Favorites };
    /// Runs the scene the road puts after `from` for `way`. A step the road lacks is a
    /// programming error (asserted; logged where asserts are off, and nothing changes).
    void runNextStep(Stop from, Way way = Way::Next);
    /// The way the player most likely leaves `at` (see above).
    Way likelyWay(Stop at) const;
    /// The pictures kept ahead while `at`'s scene shows: its own, then those of the scene
    /// `likelyWay` leads to (the main menu where the road ends).
    std::vector<std::string> picturesAhead(Stop at) const;

    // --- routing ----------------------------------------------------------------------------
    void runLoadingPage();
    /// Forgets the taken items, has the data store read its files again, then shows the main
    /// menu; `fromLoading` only when the loading screen hands over.
    void runMainScene(bool fromLoading);
    void runWelcomeScene();
    void runChooseLevel();
    void runChooseFood();
    /// The burger station of the order, from the patty mixing to the presentation.
    void runMakeHamburger(MakeHamgburgerOrder order);
    /// The ice chest filling, opened at food level 3.
    void runMakeIcechest();
    /// The other things packing, opened at food level 4.
    void runMakeOtherThings();
    /// The hot dog station of the order, from the sausage cutting to the assembly.
    void runMakeHotdog(MakeHotDogOrder order);
    /// The picnic: laying the packed things on the cloth, then eating outside, then playing.
    void runEatFood();
    void runEatFoodOutside();
    /// Playing outside, the end of the picnic road.
    void runPlayOutside();
    /// Pushes the favorites gallery over the running scene (started when none runs); the
    /// gallery pops itself to return.
    void runFavorite();

protected:
    // Protected rather than private so tests can start a controller from the settings as
    // they are on disk, as a new process would.
    friend class SingleTon<GameController>;
    GameController();

private:
    /// Replaces the running scene, or starts the first one, then keeps ahead from `stop`.
    void replaceWith(lark::Scene* scene, Stop stop);
    /// TextureCache::keepAhead of picturesAhead(stop).
    void keepAheadFrom(Stop stop);
    /// The run verb of `to`, reached from `from`.
    void run(Stop to, Stop from);

    bool canEatFood_ = false;
    int foodLevel_ = 1;
    std::vector<ThingsDataItem> takenItems_;
};
