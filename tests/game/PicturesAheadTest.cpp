// The scenes' lists of pictures kept ahead, against the scenes: every name is a picture there
// is, a scene entered with its list in force (as the scene before leaves it) asks for no other,
// and the controller keeps the list of the scene the player most likely goes to next.
#include <functional>
#include <string>
#include <vector>

#include "GameStage.h"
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
#include "shell/GameController.h"

namespace {

using Stop = GameController::Stop;
using Pictures = std::function<std::vector<std::string>()>;

// Copies the menu's list into a vector so that it fits the Pictures type like the other scenes'
// functions. Begin and end come from two separate calls, so both calls must hand back the same
// container.
std::vector<std::string> menuPictures() { return {MainMenu::pictures().begin(), MainMenu::pictures().end()}; }

// Both tests run real scenes through the controller and then ask the texture cache what it holds,
// so each case first resets the director and empties the cache.
class PicturesAhead : public stage::GameStage {
protected:
    // The controller is one shared instance, so items taken while a scene played would carry over
    // into the next test if they were not cleared here.
    void TearDown() override {
        GameController::getInstance()->clearTakenItems();
        GameStage::TearDown();
    }
    static lark::TextureCache* cache() { return lark::TextureCache::instance(); }
};

// Takes the scenes one by one: checks that the listed files exist, loads the list ahead into an
// empty cache, plays the scene for a second and expects no "picture" entry in the trace.
TEST_F(PicturesAhead, EachScenesListNamesPicturesThereAreAndTheSceneAsksForNoOtherAsItPlays) {
    auto* game = GameController::getInstance();
    struct Case {
        const char* scene;
        Stop stop;
        Pictures pictures;
        std::function<void()> run;
    };
    // The scene string must equal the running scene's name, since it is compared with it below.
    // The stop's name can differ from it: MakeOtherPoint goes with Stop::MakeOtherThings.
    const Case cases[] = {
        {"LoadingPage", Stop::LoadingPage, LoadingPage::pictures, [game] { game->runLoadingPage(); }},
        {"MainMenu", Stop::MainMenu, menuPictures, [game] { game->runMainScene(false); }},
        {"WelcomeLayer", Stop::Welcome, WelcomeLayer::pictures, [game] { game->runWelcomeScene(); }},
        {"ChooseLevel", Stop::ChooseLevel, ChooseLevel::pictures, [game] { game->runChooseLevel(); }},
        {"ChooseFood", Stop::ChooseFood, ChooseFood::pictures, [game] { game->runChooseFood(); }},
        {"MakeMeat", Stop::MakeMeat, MakeMeat::pictures, [game] { game->runMakeHamburger(OrderMakeMeat); }},
        {"BakeMeat", Stop::BakeMeat, BakeMeat::pictures, [game] { game->runMakeHamburger(OrderBakeMeat); }},
        {"CutTomato", Stop::CutTomato, CutTomato::pictures, [game] { game->runMakeHamburger(OrderCutTomato); }},
        {"MakeHamburger", Stop::MakeHamburger, MakeHamburger::pictures, [game] { game->runMakeHamburger(OrderMakeHamburger); }},
        {"HamburgerShare", Stop::HamburgerShare, HamburgerShare::pictures, [game] { game->runMakeHamburger(OrderHamburgerShare); }},
        {"CutSingle", Stop::CutSingle, CutSingle::pictures, [game] { game->runMakeHotdog(OrderCutSingle); }},
        {"BakeHotdog", Stop::BakeHotdog, BakeHotdog::pictures, [game] { game->runMakeHotdog(OrderBakeHotdog); }},
        {"MakeHotdog", Stop::MakeHotdog, MakeHotdog::pictures, [game] { game->runMakeHotdog(OrderMakeHotdog); }},
        {"MakeIcechest", Stop::MakeIcechest, MakeIcechest::pictures, [game] { game->runMakeIcechest(); }},
        {"MakeOtherPoint", Stop::MakeOtherThings, MakeOtherPoint::pictures, [game] { game->runMakeOtherThings(); }},
        {"ChooseEatFood", Stop::EatFood, ChooseEatFood::pictures, [game] { game->runEatFood(); }},
        {"EatFoodOutside", Stop::EatFoodOutside, EatFoodOutside::pictures, [game] { game->runEatFoodOutside(); }},
        {"PlayingOutside", Stop::PlayOutside, PlayingOutside::pictures, [game] { game->runPlayOutside(); }},
        {"FavoriteLayer", Stop::Favorites, FavoriteLayer::pictures, [game] { game->runFavorite(); }},
    };
    auto* files = lark::FileUtils::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::vector<std::string> list = c.pictures();
        // An assert, because list.front() is read below and an empty vector has no front. A
        // failure here ends the whole test, not just this scene's turn.
        ASSERT_FALSE(list.empty());
        for (const std::string& name : list) {
            EXPECT_FALSE(name.empty()) << "a piece named no picture";
            EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(name))) << name << " is no picture there is";
        }
        // In force as the scene before leaves it: this one's pictures and the next one's.
        lark::Director::instance()->reset();
        // Without this, pictures loaded for the previous case could answer a request and hide a
        // name missing from this scene's list.
        cache()->removeAllTextures();
        cache()->keepAhead(game->picturesAhead(c.stop));
        // Cleared after the list is put in force, so whatever loading ahead has traced does not
        // count as the scene's own requests.
        trace_.clear();
        c.run();
        // A second of play also catches pictures asked for after the scene is built, as by a timed
        // animation.
        seconds(1);
        EXPECT_EQ(runningName(), c.scene);
        EXPECT_EQ(traced("picture"), std::vector<std::string>()) << "shown, but not on the list";
        // What the scene shows from its list is still held once the list lets go of it.
        cache()->keepAhead({});
        // The order matters: while the list is in force it would hold the texture itself. With the
        // list empty, a texture that survives this call has another holder, the scene.
        cache()->removeUnusedTextures();
        // This relies on the rule that a list starts with the scene's background. The next test
        // reads the same first place.
        EXPECT_NE(cache()->textureForKey(list.front()), nullptr) << "its background, first on the list, is shown";
    }
}

// Sets the controller's progress, runs a scene and checks which pictures are kept ahead after a
// single frame.
TEST_F(PicturesAhead, WhileAScenePlaysTheControllerKeepsThePicturesOfTheSceneMostLikelyNext) {
    auto* game = GameController::getInstance();
    struct Case {
        const char* what;
        // Food level and eating permission are the controller state the guess depends on: level 1
        // points to the burger's first station and level 3 to the ice chest, while permission to
        // eat turns the scene selection from food to eating.
        int foodLevel;
        bool canEatFood;
        std::function<void()> run;
        Pictures next;       // kept
        Pictures elsewhere;  // a way not likely now: its background is not kept
    };
    const Case cases[] = {
        {"the food selection, the burger open", 1, false, [game] { game->runChooseFood(); }, MakeMeat::pictures,
         CutSingle::pictures},
        {"the food selection, the ice chest newest", 3, false, [game] { game->runChooseFood(); },
         MakeIcechest::pictures, MakeMeat::pictures},
        {"the scene selection, eating closed", 1, false, [game] { game->runChooseLevel(); }, ChooseFood::pictures,
         ChooseEatFood::pictures},
        {"the scene selection, eating open", 4, true, [game] { game->runChooseLevel(); }, ChooseEatFood::pictures,
         ChooseFood::pictures},
        {"a station, its next one", 1, false, [game] { game->runMakeHamburger(OrderBakeMeat); }, CutTomato::pictures,
         MakeHotdog::pictures},
        {"the end of the road, the menu", 4, true, [game] { game->runPlayOutside(); }, menuPictures,
         ChooseFood::pictures},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lark::Director::instance()->reset();
        cache()->removeAllTextures();
        // Both values are set before the scene runs and in every case, so nothing is left over
        // from the case before.
        game->setFoodlevel(c.foodLevel);
        game->setcanEatFood(c.canEatFood);
        c.run();
        frames(1);
        for (const std::string& name : c.next()) EXPECT_TRUE(cache()->isKeptAhead(name)) << name;
        // Just the background is checked, so smaller pictures that two scenes might share cannot
        // upset the result.
        EXPECT_FALSE(cache()->isKeptAhead(c.elsewhere().front())) << "one next scene only";
    }
}

}  // namespace
