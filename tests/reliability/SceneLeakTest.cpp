// Scenes come and go all game long, and a child can go round the same ones for an hour: every
// visit must give back what it took. Each scene is entered from the main menu, left to run a
// few seconds, and left again; after a first visit (which may start singletons that stay, such
// as the action-sheet adapter) three more visits must leave the textures, touch handlers,
// notification observers and key receivers as they were.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "base/Ref.h"
#include "input/TouchDispatcher.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "shell/GameController.h"
#include "shell/KeypadDispatchCenter.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"
#include "support/Settings.h"
#include "utils/KelVisibleRect.h"

namespace {

// Leaks add up over the visits: a scene that forgets one observer each time shows up as three
// extra in the final comparison.
constexpr int kVisits = 3;
// At the fixed step of 1/60 s set in SetUp, 180 frames are 3 seconds of game time, however fast
// the machine runs them.
constexpr int kFramesPerVisit = 180;

// A snapshot of four counts, compared as a whole, so a surplus or a shortfall in one of them fails
// the test.
struct Held {
    size_t textures;
    int touchHandlers;
    int observers;
    size_t keyReceivers;
    bool operator==(const Held& o) const {
        return textures == o.textures && touchHandlers == o.touchHandlers && observers == o.observers &&
               keyReceivers == o.keyReceivers;
    }
};

// GoogleTest finds this operator by the argument's type and uses it to print both snapshots when
// they differ.
std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << h.textures << " textures, " << h.touchHandlers << " touch handlers, " << h.observers
               << " observers, " << h.keyReceivers << " key receivers";
}

// `scene` is at once the layer name expected while the scene runs and the suffix of the test's
// name, so it must be unique in the table and hold only letters, digits or underscores.
struct Visit {
    const char* scene;
    std::function<void()> enter;
    std::function<void()> leave;
};

// The scene layer's name, as the trace writes it.
std::string runningLayer() {
    // With no scene or an empty one the result is "", which matches no entry of the table, so the
    // check in the test fails instead of crashing.
    lark::Scene* scene = lark::Director::instance()->runningScene();
    if (!scene || scene->children().empty()) return "";
    return scene->children().front()->name();
}

void backToTheMenu() { GameController::getInstance()->runMainScene(false); }

// The lambdas only store what to call; nothing touches the game until a test runs them.
// FavoriteLayer alone is left by popping the director's scene stack, not by running the main
// scene.
const Visit kVisits_[] = {
    {"WelcomeLayer", [] { GameController::getInstance()->runWelcomeScene(); }, backToTheMenu},
    {"ChooseLevel", [] { GameController::getInstance()->runChooseLevel(); }, backToTheMenu},
    {"ChooseFood", [] { GameController::getInstance()->runChooseFood(); }, backToTheMenu},
    {"MakeMeat", [] { GameController::getInstance()->runMakeHamburger(OrderMakeMeat); }, backToTheMenu},
    {"BakeMeat", [] { GameController::getInstance()->runMakeHamburger(OrderBakeMeat); }, backToTheMenu},
    {"CutTomato", [] { GameController::getInstance()->runMakeHamburger(OrderCutTomato); }, backToTheMenu},
    {"MakeHamburger", [] { GameController::getInstance()->runMakeHamburger(OrderMakeHamburger); },
     backToTheMenu},
    {"HamburgerShare", [] { GameController::getInstance()->runMakeHamburger(OrderHamburgerShare); },
     backToTheMenu},
    {"CutSingle", [] { GameController::getInstance()->runMakeHotdog(OrderCutSingle); }, backToTheMenu},
    {"BakeHotdog", [] { GameController::getInstance()->runMakeHotdog(OrderBakeHotdog); }, backToTheMenu},
    {"MakeHotdog", [] { GameController::getInstance()->runMakeHotdog(OrderMakeHotdog); }, backToTheMenu},
    {"PlayingOutside", [] { GameController::getInstance()->runPlayOutside(); }, backToTheMenu},
    {"FavoriteLayer", [] { GameController::getInstance()->runFavorite(); },
     [] { lark::Director::instance()->popScene(); }},
    {"ChooseEatFood", [] { GameController::getInstance()->runEatFood(); }, backToTheMenu},
    {"EatFoodOutside", [] { GameController::getInstance()->runEatFoodOutside(); }, backToTheMenu},
};

class SceneVisits : public ::testing::TestWithParam<Visit> {
protected:
    void SetUp() override {
        using namespaceKel::KelVisibleRect;
        KelVisibleRect::setupVisibleRect(lark::Size(1024, 768), lark::Size(1024, 768));
        view_.setFrameSize(1024, 768);
        view_.setDesignResolutionSize(1024, 768, lark::ResolutionPolicy::NoBorder);
        auto* d = lark::Director::instance();
        // The director is a singleton shared by the tests of the process, so it is emptied before
        // this test's view is attached.
        d->reset();
        d->setView(&view_);
        d->setRenderer(nullptr);
        d->setFixedDelta(1.0 / 60);
        lark::FileUtils::instance()->setResourceRoot(PICNIC_SOURCE_DIR "/assets");
        char pattern[] = "/tmp/picnic-visits-XXXXXX";
        // mkdtemp replaces the X's in place, which is why `pattern` is a writable array and is
        // copied to `dir_` only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        lark::FileUtils::instance()->setWritablePath(dir_ + "/writable/");
        // Must follow setWritablePath, so that the reload looks in this test's fresh folder.
        lark::Settings::instance()->reload();
    }

    // The scenes go first, then the objects still waiting in the pool, and then the cached
    // textures they may have used. The director must drop its pointer to `view_`, which dies with
    // the fixture.
    void TearDown() override {
        auto* d = lark::Director::instance();
        d->reset();
        d->setView(nullptr);
        lark::AutoreleasePool::current().drain();
        lark::TextureCache::instance()->removeAllTextures();
        lark::FileUtils::instance()->setWritablePath("");
        lark::Settings::instance()->reload();
        std::filesystem::remove_all(dir_);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            lark::Director::instance()->mainLoop();
            // Draining after each frame lets autoreleased objects die as the game goes on;
            // otherwise they would pile up and be counted as held.
            lark::AutoreleasePool::current().drain();
        }
    }

    Held held() {
        // The cache itself keeps textures alive. Dropping those nobody else uses first leaves only
        // textures that something still holds in the count.
        lark::TextureCache::instance()->removeUnusedTextures();
        return {lark::Texture2D::liveTextures().size(), lark::TouchDispatcher::instance()->listenerCount(),
                lark::NotificationCenter::instance()->observerCount(),
                KeypadDispatchCenter::getInstance()->delegateCount()};
    }

    lark::View view_;
    std::string dir_;
};

void PrintTo(const Visit& visit, std::ostream* out) { *out << visit.scene; }

// Both snapshots are taken at the same point, 60 frames after leaving, so they compare like with
// like. One test runs 300 frames up to the first snapshot and 3 * 240 = 720 after it: 1020 frames,
// or 17 seconds of game time.
TEST_P(SceneVisits, LeavingTheSceneGivesBackWhatItTook) {
    const Visit& visit = GetParam();
    backToTheMenu();
    frames(60);
    visit.enter();
    frames(kFramesPerVisit);
    visit.leave();
    frames(60);
    Held before = held();
    for (int i = 0; i < kVisits; ++i) {
        visit.enter();
        frames(kFramesPerVisit);
        // Without this check, a visit that never reached its scene would take nothing and pass.
        EXPECT_EQ(runningLayer(), visit.scene);
        visit.leave();
        frames(60);
    }
    EXPECT_EQ(held(), before);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneVisits, ::testing::ValuesIn(kVisits_),
                         [](const ::testing::TestParamInfo<Visit>& info) { return std::string(info.param.scene); });

}  // namespace
