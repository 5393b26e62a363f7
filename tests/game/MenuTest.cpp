// Buttons from one picture, the scenes' menu and its lose-focus cancel, the unique clock.
#include <sys/time.h>

#include <cstdint>

#include "ShellStage.h"
#include "nodes/Sprite.h"
#include "support/NotificationCenter.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

namespace {

// The menu holds one button whose callback only counts, so the tests read the result of a touch
// from activations_.
class Menu : public shelltest::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        layer_ = show(shelltest::PlainScene::create());
        // The callback captures this, so the item must not fire after the fixture is gone.
        item_ = lark::MenuItem::create([this](lark::Ref*) { ++activations_; });
        item_->setContentSize({100, 80});
        item_->setPosition({300, 200});
        menu_ = SMMenu::create(item_, nullptr);
        // With the menu at the origin, the item's own position (300, 200) is also the point the
        // tests press.
        menu_->setPosition({0, 0});
        layer_->addChild(menu_);
    }

    static void loseFocus() {
        lark::NotificationCenter::instance()->postNotification("NotifyGLViewWillLoseFocus");
    }

    shelltest::PlainScene* layer_ = nullptr;
    lark::MenuItem* item_ = nullptr;
    SMMenu* menu_ = nullptr;
    int activations_ = 0;
};

TEST_F(Menu, LosingFocusLetsGoOfTheHeldButton) {
    auto* touches = lark::TouchDispatcher::instance();
    touches->touchesBegan(0, {300, 200});
    frames(1);
    ASSERT_TRUE(item_->isSelected());
    // Focus goes while finger 0 is still down, so the menu has to drop the selection without
    // waiting for a lift.
    loseFocus();
    EXPECT_FALSE(item_->isSelected());
    // The late lift of the same finger lands on the button, yet must not count as a press. It also
    // ends that touch before the fresh tap below.
    touches->touchesEnded(0, {300, 200});
    EXPECT_EQ(activations_, 0);

    tap({300, 200});
    EXPECT_EQ(activations_, 1) << "the next press works as usual";
}

TEST_F(Menu, LosingFocusWithNothingHeldChangesNothing) {
    loseFocus();
    EXPECT_FALSE(menu_->isTracking());
    EXPECT_TRUE(menu_->isEnabled());
    tap({300, 200});
    EXPECT_EQ(activations_, 1);
}

TEST_F(Menu, ListensForFocusOnlyWhileOnStage) {
    auto* nc = lark::NotificationCenter::instance();
    EXPECT_TRUE(nc->hasObserver(menu_, "NotifyGLViewWillLoseFocus"));
    EXPECT_EQ(menu_->touchPriority(), -128);
    // Leaving the stage has to take the observer away, or a later notification would still be sent
    // to a menu that is no longer shown.
    menu_->removeFromParent();
    EXPECT_FALSE(nc->hasObserver(menu_, "NotifyGLViewWillLoseFocus"));
}

TEST_F(Menu, EveryConstructorKeepsItsItemsInOrder) {
    auto make = [] { return lark::MenuItem::create(); };
    lark::MenuItem* a = make();
    lark::MenuItem* b = make();
    auto* array = lark::Array::create();
    array->addObject(a);
    array->addObject(b);
    SMMenu* fromArray = SMMenu::createWithArray(array);
    ASSERT_NE(fromArray, nullptr);
    ASSERT_EQ(fromArray->childrenCount(), 2u);
    EXPECT_EQ(fromArray->children()[0], a);
    EXPECT_EQ(fromArray->children()[1], b);
    // The third argument is null, so the fourth item is never reached and two children remain.
    EXPECT_EQ(SMMenu::create(make(), make(), nullptr, make())->childrenCount(), 2u)
        << "a null item ends the list";
    EXPECT_EQ(SMMenu::createWithItem(make())->childrenCount(), 1u);
    EXPECT_EQ(SMMenu::create()->childrenCount(), 0u);
}

TEST_F(Menu, ButtonFromOnePictureDarkensWhilePressed) {
    // Holds with a missing picture too: the button is then empty but well formed.
    for (const char* file : {"dialog/btn_yes.png", "no_such_folder/none.png"}) {
        SCOPED_TRACE(file);
        lark::MenuItemSprite* item = NodeHelper::menuItemSprite(file);
        ASSERT_NE(item, nullptr);
        auto* normal = dynamic_cast<lark::Sprite*>(item->normalImage());
        auto* pressed = dynamic_cast<lark::Sprite*>(item->selectedImage());
        ASSERT_NE(normal, nullptr);
        ASSERT_NE(pressed, nullptr);
        // Two separate sprites share one texture. The tint belongs to the sprite, so darkening the
        // pressed one leaves the normal one white.
        EXPECT_NE(normal, pressed);
        EXPECT_EQ(normal->color(), lark::Color3B::white());
        EXPECT_EQ(pressed->color(), (lark::Color3B{166, 166, 166}));
        EXPECT_EQ(normal->texture(), pressed->texture());
        EXPECT_EQ(item->disabledImage(), nullptr);
        EXPECT_FALSE(item->hasCallback());

        lark::Node* oldNormal = normal;
        // The same file is passed again, and the item must still get a new normal sprite and a
        // pressed one that is darkened like the first.
        NodeHelper::changeMenuitemSprite(file, item);
        EXPECT_NE(item->normalImage(), oldNormal);
        auto* newPressed = dynamic_cast<lark::Sprite*>(item->selectedImage());
        ASSERT_NE(newPressed, nullptr);
        EXPECT_EQ(newPressed->color(), (lark::Color3B{166, 166, 166}));
    }
}

TEST_F(Menu, AddSpritePutsThePictureInItsParent) {
    // 4 is the z order and 77 the tag. A picture that can't be found still gives a sprite, so
    // callers get a node either way.
    lark::Sprite* sprite = NodeHelper::AddSprite("no_such_folder/none.png", layer_, 4, 77);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->parent(), layer_);
    EXPECT_EQ(sprite->zOrder(), 4);
    EXPECT_EQ(layer_->getChildByTag(77), sprite);
}

struct ClockCase {
    int64_t seconds, microseconds;
    int32_t expected;
};

// The result is seconds * 1000 + microseconds / 1000, cut to 32 bits. For 1 s and 999999 us that
// is 1000 + 999 = 1999, the rest of the division being dropped. 1700000000 s and 123456 us give
// 1700000000123 ms, which leaves 3487918203 after whole turns of 2^32 and reads as -807049093 when
// signed.
TEST(MenuClock, MillisecondsWrapIn32Bits) {
    const ClockCase cases[] = {
        {0, 0, 0},
        {1, 999999, 1999},
        {2147483, 647999, 2147483647},
        {2147483, 648000, -2147483647 - 1},   // wraps to the most negative value
        {4294967, 296000, 0},                 // 2^32 ms: back to zero
        {1700000000, 123456, -807049093},
    };
    for (const ClockCase& c : cases)
        EXPECT_EQ(NodeHelper::milliSecondsOf(c.seconds, c.microseconds), c.expected)
            << c.seconds << " s " << c.microseconds << " us";
}

TEST(MenuClock, NowReadsTheTimeOfDay) {
    timeval before{};
    gettimeofday(&before, nullptr);
    const int32_t now = NodeHelper::milliSecondNow();
    const int32_t expected = NodeHelper::milliSecondsOf(before.tv_sec, before.tv_usec);
    // Subtracting as unsigned keeps the gap right across the wrap: from 2147483647 to -2147483648
    // it is 1, where signed subtraction would overflow.
    const uint32_t gap = static_cast<uint32_t>(now) - static_cast<uint32_t>(expected);
    EXPECT_LT(gap, 1000u);
}

}  // namespace
