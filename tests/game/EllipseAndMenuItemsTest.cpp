// Nodes travelling once around an ellipse, and the two menu item variants, played through the
// director with fixed steps and real taps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ShellStage.h"
#include "nodes/Sprite.h"
#include "scene/Layer.h"
#include "ui/Menu.h"
#include "utils/kit/Ellipse.h"
#include "utils/kit/MenuItems.h"

namespace {

// Half the width and half the height of the ellipse. They differ, so that a mix-up of the two axes
// or of the two ways of stepping shows in the numbers.
constexpr float kA = 200;
constexpr float kB = 100;
// 200 * 100 / sqrt(50000) = 89.4427, which is both x and y of the point seen from the centre at 45
// degrees.
constexpr float kDiagonalAngular = 89.4427f;   // a·b / sqrt(a² + b²): where tan θ = ±1
// Sine and cosine of 45 degrees. The linear steps scale each axis by it, so an eighth of a turn
// gives (141.42, 70.71) and not the equal pair of the angular steps.
constexpr float kHalfRootTwo = 0.70710678f;

// One expected sample, where t is the finished share of the turn from 0 to 1. The angular rows
// leave the rotation at 0 and do not check it.
struct Step {
    float t;
    float x, y;           // expected offset from the centre
    float rotation;       // EllipseLinear only
};

::testing::AssertionResult near(lark::Vec2 got, float x, float y, float tolerance = 0.01f) {
    if (std::fabs(got.x - x) <= tolerance && std::fabs(got.y - y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << x << ", " << y << ")";
}

// The angle seen from the centre grows evenly with t, so t = 0.125 is 45 degrees. The signs in the
// rows also fix the direction: x and y both positive first, then x negative.
TEST(Ellipse, AngularStepsGoOnceRoundAtAnEvenAngle) {
    const std::vector<Step> steps = {
        {0, kA, 0, 0},
        {0.125f, kDiagonalAngular, kDiagonalAngular, 0},
        {0.375f, -kDiagonalAngular, kDiagonalAngular, 0},
        {0.5f, -kA, 0, 0},
        {0.625f, -kDiagonalAngular, -kDiagonalAngular, 0},
        {0.875f, kDiagonalAngular, -kDiagonalAngular, 0},
        {1, kA, 0, 0},
    };
    for (const Step& s : steps) EXPECT_TRUE(near(EllipseAngular::offsetAt(s.t, kA, kB), s.x, s.y)) << "t = " << s.t;
    // The tangent's pole: near the top or bottom of the ellipse.
    for (float t : {0.25f, 0.75f}) {
        // Rounding can put the angle on either side of the pole, so y is compared by its size and
        // its sign is left open.
        lark::Vec2 at = EllipseAngular::offsetAt(t, kA, kB);
        EXPECT_NEAR(at.x, 0, 0.01f) << "t = " << t;
        EXPECT_NEAR(std::fabs(at.y), kB, 0.01f) << "t = " << t;
    }
}

TEST(Ellipse, LinearStepsFollowTheEllipseAndTurnWithAStepAtHalfway) {
    // Up to and including halfway the rotation is 60 - 240 * t, after it -240 * t. So t = 0.125
    // gives 30 and t = 0.5 gives -60, while t = 0.625 gives -150.
    const std::vector<Step> steps = {
        {0, kA, 0, 60},
        {0.125f, kA * kHalfRootTwo, kB * kHalfRootTwo, 30},
        {0.375f, -kA * kHalfRootTwo, kB * kHalfRootTwo, -30},
        {0.5f, -kA, 0, -60},
        {0.625f, -kA * kHalfRootTwo, -kB * kHalfRootTwo, -150},
        {0.875f, kA * kHalfRootTwo, -kB * kHalfRootTwo, -210},
        {1, kA, 0, -240},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(near(EllipseLinear::offsetAt(s.t, kA, kB), s.x, s.y)) << "t = " << s.t;
        EXPECT_NEAR(EllipseLinear::rotationAt(s.t), s.rotation, 1e-3f) << "t = " << s.t;
    }
    for (float t : {0.25f, 0.75f}) {
        lark::Vec2 at = EllipseLinear::offsetAt(t, kA, kB);
        EXPECT_NEAR(at.x, 0, 0.01f) << "t = " << t;
        EXPECT_NEAR(std::fabs(at.y), kB, 0.01f) << "t = " << t;
    }
    EXPECT_NEAR(EllipseLinear::rotationAt(0.25f), 0, 1e-3f);
    EXPECT_NEAR(EllipseLinear::rotationAt(0.75f), -180, 1e-3f);
    // -120.024 less -60 is about -60.02; the tolerance of 0.1 covers the small normal turn within
    // the extra 0.0001.
    EXPECT_NEAR(EllipseLinear::rotationAt(0.5001f) - EllipseLinear::rotationAt(0.5f), -60, 0.1f)
        << "a step of 60 degrees right after halfway";
}

class EllipseStage : public shelltest::Stage {};

TEST_F(EllipseStage, ANodeRunningAnEllipseStandsWhereTheStepsSay) {
    auto* layer = lark::Layer::create();
    auto* angular = lark::Node::create();
    auto* linear = lark::Node::create();
    layer->addChild(angular);
    layer->addChild(linear);
    show(layer);
    const lark::Vec2 centre(512, 384);
    // The centre is given to the action, so the offsets of the steps are found again by taking it
    // off the node's position.
    angular->runAction(EllipseAngular::create(1, kA, kB, centre));
    linear->runAction(EllipseLinear::create(1, kA, kB, centre));
    frames(30);   // half a second of the one-second turn
    EXPECT_TRUE(near(angular->position() - centre, -kA, 0, 0.1f));
    EXPECT_TRUE(near(linear->position() - centre, -kA, 0, 0.1f));
    // A single frame turns the node by 4 degrees, so a slip of one frame would exceed this
    // tolerance.
    EXPECT_NEAR(linear->rotation(), -60, 0.5f);
    // One frame more than the remaining half second, so the action has surely ended and the nodes
    // stand at t = 1.
    frames(31);
    EXPECT_TRUE(near(angular->position() - centre, kA, 0, 0.1f)) << "back at the start after one turn";
    EXPECT_NEAR(linear->rotation(), -240, 0.5f);
}

class MenuItemStage : public shelltest::Stage {
protected:
    // Shows a layer whose menu holds just this item. The menu is moved to the origin so that the
    // item's position is also the place to tap.
    lark::Menu* menuWith(lark::MenuItem* item) {
        auto* layer = lark::Layer::create();
        auto* menu = lark::Menu::create(item);
        menu->setPosition(lark::Vec2(0, 0));
        item->setPosition(kAt);
        layer->addChild(menu);
        show(layer);
        return menu;
    }
    const lark::Vec2 kAt{300, 200};
};

TEST_F(MenuItemStage, TwoTapsWithinHalfASecondRunTheCallbackOnce) {
    MyItemSprite* item = MyItemSprite::menuItems("ui/btn_next.png", true);
    ASSERT_NE(item, nullptr);
    int runs = 0;
    item->setCallback([&](lark::Ref*) { ++runs; });
    lark::Menu* menu = menuWith(item);

    tap(kAt);
    frames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(item->isEnabled());
    // The whole menu is switched off along with the item, so neighbouring items in it would refuse
    // taps as well.
    EXPECT_FALSE(menu->isEnabled());
    frames(10);
    tap(kAt);   // 0.2 s later
    frames(1);
    EXPECT_EQ(runs, 1) << "the second tap is refused";

    // With the frames before, more than 0.7 s have passed since the first tap, beyond the half
    // second of the lock.
    frames(30);   // past half a second
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(menu->isEnabled());
    tap(kAt);
    frames(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(MenuItemStage, WithoutTheChangeEnablerEveryTapRuns) {
    MyItemSprite* item = MyItemSprite::menuItems("ui/btn_next.png", false);
    ASSERT_NE(item, nullptr);
    int runs = 0;
    item->setCallback([&](lark::Ref*) { ++runs; });
    menuWith(item);
    tap(kAt);
    // Two frames are far less than half a second, so the second tap would be refused if the lock
    // were in force.
    frames(2);
    tap(kAt);
    frames(1);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(MenuItemStage, ThePressedLookIsTheSamePictureDarkened) {
    MyItemSprite* item = MyItemSprite::menuItems("ui/btn_next.png", true);
    ASSERT_NE(item, nullptr);
    // The colour is read from the sprite type, so the cast also proves that the pressed look is a
    // sprite.
    auto* pressed = dynamic_cast<lark::Sprite*>(item->selectedImage());
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->color().r, 166);
    EXPECT_EQ(pressed->color().g, 166);
    EXPECT_EQ(pressed->color().b, 166);
    // A picture that cannot be found gives no item at all, so callers have to check for null.
    EXPECT_EQ(MyItemSprite::menuItems("no/such.png", true), nullptr);
}

TEST_F(MenuItemStage, ASelectedMenuSpriteKeepsItsSelectedLookAfterTheFingerLifts) {
    MenuSprite* toggle = MenuSprite::createWithTwoFile("ui/setting_off.png", "ui/setting_on.png");
    ASSERT_NE(toggle, nullptr);
    // The item does not flip by itself in this test; the callback does it on each tap. The
    // displayed picture must then follow the stored state and not the finger.
    toggle->setCallback([toggle](lark::Ref*) { toggle->setSelected(!toggle->getSelected()); });
    menuWith(toggle);
    EXPECT_FALSE(toggle->getSelected());
    EXPECT_EQ(toggle->displayedImage(), toggle->normalImage());

    tap(kAt);
    frames(1);
    EXPECT_TRUE(toggle->getSelected());
    EXPECT_EQ(toggle->displayedImage(), toggle->selectedImage()) << "still on after the lift";

    tap(kAt);
    frames(1);
    EXPECT_FALSE(toggle->getSelected());
    EXPECT_EQ(toggle->displayedImage(), toggle->normalImage());
    EXPECT_EQ(MenuSprite::createWithTwoFile("no/such.png", "ui/setting_on.png"), nullptr);
}

}  // namespace
