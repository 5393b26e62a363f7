// The burger presentation: what stands where, how it comes in, where next leads, and the food
// level it opens.
#include <algorithm>
#include <string>
#include <vector>

#include "GameController.h"
#include "HamburgerShare.h"
#include "ShareBarStage.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "support/Settings.h"
#include "utils/SMMenu.h"

namespace {

class HamburgerShareTest : public sharetest::ShareStage {
protected:
    HamburgerShare* enter() {
        start(HamburgerShare::scene());
        return dynamic_cast<HamburgerShare*>(running()->children().front());
    }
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
    HamburgerShare* scene = enter();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(runningName(), "HamburgerShare");
    EXPECT_TRUE(shows(scene->getBgSprite(), "hotdog_image/bg_hotdog1.jpg"));
    EXPECT_TRUE(shows(scene->getPlate(), "hamburger_images/panzi.png"));
    EXPECT_TRUE(shows(scene->getBurger(), "hamburger_images/Hamburg.png"));
    expectAt(scene->getPlate(), 1024 + 516.5f, 225.5f, "plate, one screen to the right");
    expectAt(scene->getBurger(), 505, 340.5f, "burger");
    EXPECT_EQ(scene->getBurger()->scale(), 0);
    EXPECT_EQ(scene->getNextButton()->tag(), HamburgerShare::kNextTag);
    expectAt(scene->getNextButton(), 1024 - 55, 384, "next button");
    EXPECT_FALSE(scene->getNextButton()->isVisible());
    expectAt(scene->getShareMenu(), 0, 768, "share bar, one screen up");
    EXPECT_EQ(scene->getShareMenu()->zOrder(), HamburgerShare::kShareMenuZ);
}

TEST_F(HamburgerShareTest, TheEntryBringsPlateBurgerNextButtonAndShareBarInTurn) {
    HamburgerShare* scene = enter();
    lark::Node* plate = scene->getPlate();
    lark::Node* burger = scene->getBurger();
    lark::Node* next = scene->getNextButton();
    lark::Node* bar = scene->getShareMenu();

    seconds(0.35);
    expectAt(plate, 516.5f, 225.5f, "plate at home after 0.3 s");
    seconds(0.75 - 0.35);
    EXPECT_EQ(burger->scale(), 0) << "the burger waits 0.8 s";
    seconds(1.1 - 0.75);
    EXPECT_NEAR(burger->scale(), 1.2f, 0.03f) << "it grows past its size";
    seconds(1.45 - 1.1);
    EXPECT_NEAR(burger->scale(), 1.0f, 0.001f) << "and settles";
    EXPECT_FALSE(next->isVisible()) << "the next button waits 1.5 s";
    expectAt(bar, 0, 768, "the bar still waits");
    seconds(1.8 - 1.45);
    EXPECT_TRUE(next->isVisible());
    EXPECT_NEAR(next->scale(), 1.0f, 0.03f);
    seconds(2.2 - 1.8);
    EXPECT_NEAR(next->scale(), 0.8f, 0.03f) << "the next button pulses";
    EXPECT_GT(next->numberOfRunningActions(), 0u);
    seconds(2.4 - 2.2);
    expectAt(bar, 0, 0, "the bar dropped in 0.6 s after 1.8 s");
    seconds(2.6 - 2.4);
    EXPECT_NEAR(bar->position().y, 30, 0.5f) << "it bounces up";
    seconds(2.9 - 2.6);
    expectAt(bar, 0, 0, "and comes to rest");
    EXPECT_NEAR(burger->scale(), 1.0f, 0.001f);
}

TEST_F(HamburgerShareTest, OnAWideScreenTheNodesKeepTheirPlacesInTheDesignArea) {
    fit(1280, 720);
    HamburgerShare* scene = enter();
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
        trace_.clear();
        enter();
        EXPECT_EQ(GameController::getInstance()->getFoodLevel(), c.after) << "from " << c.before;
        EXPECT_EQ(lark::Settings::instance()->getInt("foodLevel", -1), c.after) << "from " << c.before;
        std::vector<std::string> settings = traced("setting");
        bool wrote = std::find(settings.begin(), settings.end(), "foodLevel 2") != settings.end();
        EXPECT_EQ(wrote, c.written) << "from " << c.before;
    }
}

TEST_F(HamburgerShareTest, EveryEntryRaisesALowLevelAgain) {
    GameController::getInstance()->setFoodlevel(1);
    enter();
    GameController::getInstance()->setFoodlevel(1);
    enter();
    EXPECT_EQ(GameController::getInstance()->getFoodLevel(), 2);
}

TEST_F(HamburgerShareTest, NextLeadsBackToTheFoodSelection) {
    HamburgerShare* scene = enter();
    seconds(2);
    tapOn(scene->getNextButton());
    frames(1);
    EXPECT_EQ(runningName(), "ChooseFood");
}

TEST_F(HamburgerShareTest, TheNextButtonCannotBePressedBeforeItComesUp) {
    enter();
    seconds(1);
    tap(1024 - 55, 384);
    frames(1);
    EXPECT_EQ(runningName(), "HamburgerShare");
}

TEST_F(HamburgerShareTest, TheControllerRunsThePresentationAsTheBurgerChainsFifthStep) {
    start(lark::Scene::create());
    GameController::getInstance()->runMakeHamburger(OrderHamburgerShare);
    frames(1);
    EXPECT_EQ(runningName(), "HamburgerShare");
}

}  // namespace
