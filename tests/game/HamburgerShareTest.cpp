// The burger presentation: what stands where, how it comes in, where next leads, and the food
// level it opens.
#include <algorithm>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "kitchen/burger/HamburgerShare.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "shell/GameController.h"
#include "support/Settings.h"
#include "utils/SMMenu.h"

namespace {

// Plays the burger presentation on the shared stage and reads node positions, scales and textures
// after a counted number of 1/60 s frames, so no result depends on real time. One test inspects a
// scene that was built but never run; the others let it enter, then film it, tap it or enter it
// again. The food level lives in the GameController singleton and in the settings, so the tests
// about it set a starting level first.
class HamburgerShareTest : public sharetest::ShareStage {
protected:
    // start() already plays the entering frame, so the scene comes back one frame into its entry.
    // The layer must be the holder's first child, otherwise the cast gives null.
    HamburgerShare* enter() {
        start(HamburgerShare::scene());
        return dynamic_cast<HamburgerShare*>(running()->children().front());
    }
    // Compares texture pointers: the cache hands out the same texture for the same file, so equal
    // pointers mean the same picture.
    static bool shows(const lark::Node* node, const char* file) {
        auto* sprite = dynamic_cast<const lark::Sprite*>(node);
        return sprite && sprite->texture() == lark::TextureCache::instance()->addImage(file);
    }
};

void expectAt(const lark::Node* node, float x, float y, const char* what) {
    EXPECT_NEAR(node->position().x, x, 0.01f) << what;
    EXPECT_NEAR(node->position().y, y, 0.01f) << what;
}

TEST_F(HamburgerShareTest, AtCreationThePlateWaitsOffScreenAndTheRestIsOutOfSight) {
    // The scene is only built, not run, so these are the values set at creation, before the entry
    // moves anything.
    lark::Scene* holder = HamburgerShare::scene();
    ASSERT_NE(holder, nullptr);
    auto* scene = dynamic_cast<HamburgerShare*>(holder->children().front());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "HamburgerShare");
    EXPECT_TRUE(shows(scene->getBgSprite(), "hotdog_image/bg_hotdog1.jpg"));
    EXPECT_TRUE(shows(scene->getPlate(), "hamburger_images/panzi.png"));
    EXPECT_TRUE(shows(scene->getBurger(), "hamburger_images/Hamburg.png"));
    // x is 1540.5 here; the entry slides the plate left by 1024 to its home at 516.5.
    expectAt(scene->getPlate(), 1024 + 516.5f, 225.5f, "plate, one screen to the right");
    expectAt(scene->getBurger(), 505, 340.5f, "burger");
    EXPECT_EQ(scene->getBurger()->scale(), 0);
    EXPECT_EQ(scene->getNextButton()->tag(), HamburgerShare::kNextTag);
    expectAt(scene->getNextButton(), 1024 - 55, 384, "next button");
    EXPECT_EQ(scene->getNextButton()->scale(), 0) << "nothing to see or press yet";
    expectAt(scene->getShareMenu(), 0, 768, "share bar, one screen up");
    EXPECT_EQ(scene->getShareMenu()->zOrder(), HamburgerShare::kShareMenuZ);
}

// What the entry looks like frame by frame: time since the entry (the entering frame is the
// first step) and the moving parts.
struct Moment {
    double t;
    float plateX, burgerScale, nextScale, barY;
};

TEST_F(HamburgerShareTest, TheEntryBringsPlateBurgerNextButtonAndShareBarInTurn) {
    HamburgerShare* scene = enter();
    std::vector<Moment> film;
    // The sample is taken before the frame is played because enter() has already played frame 1.
    // 200 frames reach 3.33 s, just past the last window below.
    for (int frame = 1; frame <= 200; ++frame) {
        film.push_back({frame / 60.0, scene->getPlate()->position().x, scene->getBurger()->scale(),
                        scene->getNextButton()->scale(), scene->getShareMenu()->position().y});
        frames(1);
    }
    // Each moment is checked a frame away from the edges of the step it belongs to.
    const double kEdge = 1.5 / 60;
    // Leaves out 0.025 s at both ends of a window: 1.1 to 1.2 s checks frames 68, 69 and 70 only.
    // A window of 0.05 s or less would check nothing and still pass.
    auto during = [&](double from, double to, auto check) {
        for (const Moment& m : film)
            if (m.t > from + kEdge && m.t < to - kEdge) check(m);
    };
    during(0.3, 3.3, [](const Moment& m) { EXPECT_NEAR(m.plateX, 516.5f, 0.01f) << m.t; });
    during(0, 0.3, [](const Moment& m) { EXPECT_GT(m.plateX, 516.5f) << m.t; });
    during(0, 0.8, [](const Moment& m) { EXPECT_EQ(m.burgerScale, 0) << m.t; });
    // The burger grows past full size to 1.2, then settles at 1. Halfway, at 0.95 s, 0.6 is
    // expected; one frame adds about 0.067, so the tolerance is a little over one frame.
    during(0.8, 1.1, [](const Moment& m) { EXPECT_NEAR(m.burgerScale, (m.t - 0.8) / 0.3 * 1.2, 0.09) << m.t; });
    during(1.1, 1.2, [](const Moment& m) { EXPECT_GT(m.burgerScale, 1.0f) << m.t; });
    during(1.2, 3.3, [](const Moment& m) { EXPECT_NEAR(m.burgerScale, 1.0f, 0.001f) << m.t; });
    during(0, 1.5, [](const Moment& m) { EXPECT_EQ(m.nextScale, 0) << m.t; });
    during(1.5, 1.8, [](const Moment& m) { EXPECT_NEAR(m.nextScale, (m.t - 1.5) / 0.3, 0.07) << m.t; });
    during(1.8, 2.2, [](const Moment& m) { EXPECT_NEAR(m.nextScale, 1 - 0.2 * (m.t - 1.8) / 0.4, 0.02) << m.t; });
    during(2.2, 2.6, [](const Moment& m) { EXPECT_NEAR(m.nextScale, 0.8 + 0.2 * (m.t - 2.2) / 0.4, 0.02) << m.t; });
    during(2.6, 3.0, [](const Moment& m) { EXPECT_LT(m.nextScale, 1.0f) << "it pulses on, " << m.t; });
    during(0, 1.8, [](const Moment& m) { EXPECT_NEAR(m.barY, 768, 0.01f) << m.t; });
    // The bar falls about 21 points per frame, hence the wide tolerance; at 2.1 s it should be
    // near 384. It then bounces up 30 points and returns.
    during(1.8, 2.4, [](const Moment& m) { EXPECT_NEAR(m.barY, 768 * (1 - (m.t - 1.8) / 0.6), 30) << m.t; });
    during(2.4, 2.6, [](const Moment& m) { EXPECT_NEAR(m.barY, 30 * (m.t - 2.4) / 0.2, 3) << m.t; });
    during(2.6, 2.8, [](const Moment& m) { EXPECT_NEAR(m.barY, 30 * (2.8 - m.t) / 0.2, 3) << m.t; });
    during(2.8, 3.3, [](const Moment& m) { EXPECT_NEAR(m.barY, 0, 0.01f) << m.t; });
}

TEST_F(HamburgerShareTest, OnAWideScreenTheNodesKeepTheirPlacesInTheDesignArea) {
    // The screen is fitted before the scene is built, so its nodes are placed for the wide area.
    fit(1280, 720);
    HamburgerShare* scene = enter();
    // The share bar, the last part to arrive, is home at 2.8 s.
    seconds(3);
    using namespaceKel::KelVisibleRect;
    lark::Vec2 plate = KelVisibleRect::getPosition(516.5f, 225.5f);
    expectAt(scene->getPlate(), plate.x, plate.y, "plate at home");
    lark::Vec2 corner = KelVisibleRect::getPointOfSceneRightUp();
    expectAt(scene->getNextButton(), corner.x - 55, KelVisibleRect::getCenterOfScene().y, "next button");
    expectAt(scene->getShareMenu(), 0, 0, "share bar");
}

TEST_F(HamburgerShareTest, EnteringOpensTheHotDogAndNeverLowersTheLevel) {
    const struct {
        int before, after;
        bool written;
    } cases[] = {{0, 2, true}, {1, 2, true}, {2, 2, false}, {3, 3, false}, {4, 4, false}};
    for (const auto& c : cases) {
        GameController::getInstance()->setFoodlevel(c.before);
        // Cleared after the starting level is set, so that a line traced by that call is not taken
        // for one from the entry.
        trace_.clear();
        enter();
        EXPECT_EQ(GameController::getInstance()->getFoodLevel(), c.after) << "from " << c.before;
        // The fallback of -1 matches no expected level, so a missing setting fails.
        EXPECT_EQ(lark::Settings::instance()->getInt("foodLevel", -1), c.after) << "from " << c.before;
        std::vector<std::string> settings = traced("setting");
        bool wrote = std::find(settings.begin(), settings.end(), "foodLevel 2") != settings.end();
        EXPECT_EQ(wrote, c.written) << "from " << c.before;
    }
}

TEST_F(HamburgerShareTest, EveryEntryRaisesALowLevelAgain) {
    GameController::getInstance()->setFoodlevel(1);
    enter();
    // Lowered again between the entries: raising the level only the first time would leave it at
    // 1.
    GameController::getInstance()->setFoodlevel(1);
    enter();
    EXPECT_EQ(GameController::getInstance()->getFoodLevel(), 2);
}

TEST_F(HamburgerShareTest, NextLeadsBackToTheFoodSelection) {
    HamburgerShare* scene = enter();
    // The button reaches full size at 1.8 s and can take the tap by now.
    seconds(2);
    tapOn(scene->getNextButton());
    frames(1);
    EXPECT_EQ(runningName(), "ChooseFood");
}

TEST_F(HamburgerShareTest, TheNextButtonCannotBePressedBeforeItComesUp) {
    enter();
    seconds(1);
    // The button's scale stays 0 until 1.5 s, so this aims at the place where it will stand, (969,
    // 384).
    tap(1024 - 55, 384);
    frames(1);
    EXPECT_EQ(runningName(), "HamburgerShare");
}

TEST_F(HamburgerShareTest, TheControllerRunsThePresentationAsTheBurgerChainsFifthStep) {
    // An empty scene runs first, so the controller has something to replace.
    start(lark::Scene::create());
    GameController::getInstance()->runMakeHamburger(OrderHamburgerShare);
    frames(1);
    EXPECT_EQ(runningName(), "HamburgerShare");
}

}  // namespace
