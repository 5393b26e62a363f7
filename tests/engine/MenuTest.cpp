// Menus turn one finger into one button press, at the menu priority, one touch at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "input/TouchDispatcher.h"
#include "scene/Layer.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

namespace lark::test {
namespace {

// A plain node standing in for a picture of the given size.
Node* picture(Size size) {
    Node* n = Node::create();
    // The size is all the tests need from a picture: a sprite item takes its content size from its
    // normal image, and that size is the area a finger can hit.
    n->setContentSize(size);
    return n;
}

// A layer that records when it is asked about a touch and never claims one.
struct Witness : Layer {
    // `log` is kept as a bare pointer, so the vector has to outlive every touch sent while this
    // layer is on the stage.
    static Witness* create(std::vector<std::string>* log, std::string name, int priority) {
        auto* w = createAutoreleased<Witness>();
        w->log = log;
        w->label = std::move(name);
        w->setTouchPriority(priority);
        w->setSwallowsTouches(false);
        w->setTouchEnabled(true);
        return w;
    }
    bool onTouchBegan(Touch*) override {
        log->push_back(label);
        // Refusing the touch lets it travel on to later listeners, so one tap can log several
        // witnesses in the order they were asked.
        return false;
    }
    std::vector<std::string>* log = nullptr;
    std::string label;
};

// Each test starts with one menu on the stage holding two 100 x 50 buttons. Tag 1 covers x
// 150..250 and tag 2 covers x 350..450, both at y 275..325, which leaves a gap of 100 between
// them. Activated tags are appended to `pressed`, so comparing it checks order and count at once.
class MenuTest : public StageTest {
protected:
    // The base set-up comes first because it provides `stage_`, and `menu` must be set before
    // `button` is called, since `button` adds to whatever `menu` points at.
    void SetUp() override {
        StageTest::SetUp();
        menu = Menu::create();
        stage_->addChild(menu);
        left = button(1, {200, 300});
        right = button(2, {400, 300});
    }
    // The dispatcher is one shared instance, so a finger or listener left in it would reach the
    // next test. Touches are cancelled while their listeners are still registered, and both are
    // gone before the stage is taken down.
    void TearDown() override {
        TouchDispatcher::instance()->cancelAllTouches();
        TouchDispatcher::instance()->removeAllListeners();
        StageTest::TearDown();
    }

    // A 100 x 50 button centred at `at` that records its tag when activated.
    MenuItemSprite* button(int tag, Vec2 at) {
        auto* item = MenuItemSprite::create(picture({100, 50}), picture({100, 50}));
        item->setTag(tag);
        item->setPosition(at);
        // The tag is read from the sender, so the record also shows that the item passes itself to
        // its callback.
        item->setCallback([this](Ref* sender) { pressed.push_back(static_cast<Node*>(sender)->tag()); });
        // A test can point `menu` at another menu first and get its button there, as the refusal
        // cases do.
        menu->addChild(item);
        return item;
    }

    // The id ties a touch together: a move or lift belongs to the finger that went down with the
    // same id. Tests with one finger leave it at 0.
    static void down(Vec2 p, int id = 0) { TouchDispatcher::instance()->touchesBegan(id, p); }
    static void move(Vec2 p, int id = 0) { TouchDispatcher::instance()->touchesMoved(id, p); }
    static void up(Vec2 p, int id = 0) { TouchDispatcher::instance()->touchesEnded(id, p); }
    static void tap(Vec2 p) {
        down(p);
        up(p);
    }

    Menu* menu = nullptr;
    MenuItemSprite* left = nullptr;
    MenuItemSprite* right = nullptr;
    // Grows over a whole test, so later expectations list earlier presses too unless the test
    // clears it.
    std::vector<int> pressed;
};

TEST_F(MenuTest, MenuIsAskedAtMinus128AndSwallowsWhatItClaims) {
    std::vector<std::string> asked;
    // Lower priorities are asked first, so -129 and -127 sit right on either side of the menu and
    // pin its place to exactly -128.
    stage_->addChild(Witness::create(&asked, "before", -129));
    stage_->addChild(Witness::create(&asked, "after", -127));
    EXPECT_EQ(menu->touchPriority(), Menu::kDefaultTouchPriority);

    tap({200, 300});
    // "before" is asked and refuses, then the menu claims the touch for the left button and
    // swallows it, so "after" hears nothing.
    EXPECT_EQ(asked, (std::vector<std::string>{"before"}));
    EXPECT_EQ(pressed, (std::vector<int>{1}));

    asked.clear();
    tap({700, 700});   // on no item: not claimed, so later listeners hear it
    EXPECT_EQ(asked, (std::vector<std::string>{"before", "after"}));
}

TEST_F(MenuTest, TouchPriorityChangedOnStageTakesEffect) {
    std::vector<std::string> asked;
    stage_->addChild(Witness::create(&asked, "dialog", -200));
    // Both listeners are already registered here. If the priority counted only at registration,
    // the menu would stay behind the witness at -200 and "dialog" would be logged.
    menu->setTouchPriority(-256);
    tap({200, 300});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(pressed, (std::vector<int>{1}));
}

TEST_F(MenuTest, ItemActivatesWhenTheFingerLiftsNotWhenItGoesDown) {
    down({210, 310});
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(left->isSelected());
    EXPECT_EQ(menu->selectedItem(), left);
    up({210, 310});
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    EXPECT_FALSE(left->isSelected());
    EXPECT_FALSE(menu->isTracking());
}

// One finger's path after it goes down on the left button: `moves` are sent in order, then the
// finger lifts at `end`, which need not be the last move.
struct PathCase {
    const char* what;
    std::vector<Vec2> moves;
    Vec2 end;
    std::vector<int> pressed;
};

TEST_F(MenuTest, ActivatesOnlyTheItemStillUnderTheFinger) {
    // The point (300, 300) lies in the gap between the buttons, which ends at 250 on one side and
    // 350 on the other. The last case sends no move at all, so it passes only if the lift's own
    // position is checked.
    const PathCase cases[] = {
        {"stays on the item", {{220, 300}}, {230, 300}, {1}},
        {"slides off and lifts outside", {{300, 300}}, {300, 300}, {}},
        {"slides off and comes back", {{300, 300}, {190, 290}}, {190, 290}, {1}},
        {"slides onto the other item", {{300, 300}, {400, 300}}, {400, 300}, {2}},
        {"lifts elsewhere without a move", {}, {600, 600}, {}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        // All the cases share one fixture, so presses of the previous path must be dropped first.
        pressed.clear();
        down({200, 300});
        for (Vec2 p : c.moves) move(p);
        up(c.end);
        EXPECT_EQ(pressed, c.pressed);
        // Whichever way the path ended, neither button may stay lit, or the next case would start
        // from a stale selection.
        EXPECT_FALSE(left->isSelected());
        EXPECT_FALSE(right->isSelected());
    }
}

TEST_F(MenuTest, SecondFingerIsIgnoredWhileOneIsTracked) {
    down({200, 300}, 0);
    // The second finger lands squarely on the right button, so only the tracking of finger 0 can
    // be the reason it stays unselected.
    down({400, 300}, 1);
    EXPECT_FALSE(right->isSelected());
    // Lifting the ignored finger must not end the touch that is tracked: the left button still
    // activates when finger 0 lifts.
    up({400, 300}, 1);
    EXPECT_TRUE(pressed.empty());
    up({200, 300}, 0);
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    tap({400, 300});   // free again
    EXPECT_EQ(pressed, (std::vector<int>{1, 2}));
}

TEST_F(MenuTest, CancelledTouchUnselectsWithoutActivating) {
    down({200, 300});
    // The id 0 matches the default finger of `down`, so this cancels the very touch the menu is
    // tracking.
    TouchDispatcher::instance()->touchesCancelled(0, {200, 300});
    EXPECT_FALSE(left->isSelected());
    EXPECT_FALSE(menu->isTracking());
    EXPECT_TRUE(pressed.empty());
}

TEST_F(MenuTest, CancelTrackedTouchGivesUpTheHeldItemAndIgnoresTheRestOfTheTouch) {
    menu->cancelTrackedTouch();   // nothing held: nothing happens
    EXPECT_FALSE(menu->isTracking());

    down({200, 300});
    menu->cancelTrackedTouch();
    EXPECT_FALSE(left->isSelected());
    // The dispatcher has not been told that the menu gave up, so the same finger goes on moving
    // and lifting. Both points are on the left button, and neither may select or activate it
    // again.
    move({210, 300});
    up({210, 300});
    EXPECT_TRUE(pressed.empty());
    EXPECT_FALSE(left->isSelected());
    // A new touch works at once: giving up one touch leaves the menu free to track the next.
    tap({200, 300});
    EXPECT_EQ(pressed, (std::vector<int>{1}));
}

struct RefusalCase {
    const char* what;
    // Runs once the menu and its item are on the stage and before the tap, so it changes things
    // that are already listening.
    std::function<void(Menu*, MenuItemSprite*)> setUp;
};

TEST_F(MenuTest, NothingIsClaimedThroughDisabledOrHiddenThings) {
    const RefusalCase cases[] = {
        {"menu disabled", [](Menu* m, MenuItemSprite*) { m->setEnabled(false); }},
        {"item disabled", [](Menu*, MenuItemSprite* i) { i->setEnabled(false); }},
        {"item hidden", [](Menu*, MenuItemSprite* i) { i->setVisible(false); }},
        {"menu hidden", [](Menu* m, MenuItemSprite*) { m->setVisible(false); }},
        {"menu's parent hidden", [](Menu* m, MenuItemSprite*) { m->parent()->setVisible(false); }},
        {"touches off", [](Menu* m, MenuItemSprite*) { m->setTouchEnabled(false); }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> asked;
        // The extra parent lets one case hide what is above the menu without hiding the stage,
        // where the witness sits.
        auto* holder = Node::create();
        stage_->addChild(holder);
        // Repointing the member makes `button` fill this menu. The menu from the set-up stays on
        // the stage, but neither of its buttons reaches (500, 500).
        menu = Menu::create();
        holder->addChild(menu);
        MenuItemSprite* item = button(7, {500, 500});
        // At priority 0 it is asked after the menu, so its entry in the log proves that the menu
        // let the touch pass.
        auto* below = Witness::create(&asked, "below", 0);
        stage_->addChild(below);
        c.setUp(menu, item);

        tap({500, 500});
        EXPECT_TRUE(pressed.empty());
        EXPECT_FALSE(item->isSelected());
        EXPECT_EQ(asked, (std::vector<std::string>{"below"}));
        // Both must go before the next round: the old menu would still listen at the same spot,
        // and the witness writes to `asked`, which ends with this pass of the loop.
        holder->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(MenuTest, ItemShrunkToNothingCannotBePressedAnywhere) {
    MenuItemSprite* item = button(7, {500, 500});
    item->setScale(0);
    // A scale of 0 has no inverse, so no touch can be mapped back into the item. The points are
    // where it sits, the middle of its own 100 x 50 box and the origin, which a careless mapping
    // could count as hits.
    for (Vec2 where : {Vec2{500, 500}, Vec2{50, 25}, Vec2{0, 0}}) {
        tap(where);
        EXPECT_TRUE(pressed.empty()) << where.x << ", " << where.y;
    }
}

TEST_F(MenuTest, ItemDisabledWhileHeldIsNotActivated) {
    down({200, 300});
    // The finger lifts on the button it pressed, so being disabled is the only thing that stops
    // the activation.
    left->setEnabled(false);
    up({200, 300});
    EXPECT_TRUE(pressed.empty());
}

// One thing acts at a time: a scene switches its other menus off while one thing acts, and the
// finger already resting on one of their buttons must not start a second thing on its lift.
TEST_F(MenuTest, MenuSwitchedOffWhileAnItemIsHeldLetsItGoUnactivated) {
    Menu* other = Menu::create();
    stage_->addChild(other);
    auto* balloon = MenuItemSprite::create(picture({100, 50}), picture({100, 50}));
    balloon->setTag(3);
    balloon->setPosition({600, 300});
    balloon->setCallback([this](Ref*) {
        pressed.push_back(3);
    });
    other->addChild(balloon);
    // Replaces the callback from the set-up, so it has to record the 1 itself before it switches
    // the other menu off.
    left->setCallback([this, other](Ref*) {
        pressed.push_back(1);
        other->setEnabled(false);   // the ball rolls: the toys wait
    });

    down({200, 300}, 0);
    // Each menu tracks a finger of its own, so two buttons in different menus can be held at the
    // same time.
    down({600, 300}, 1);
    EXPECT_TRUE(balloon->isSelected());
    // The lift runs the left callback, which disables the other menu while its finger is still
    // down. The balloon must be unselected by that call, without waiting for finger 1 to lift.
    up({200, 300}, 0);
    EXPECT_FALSE(balloon->isSelected());
    EXPECT_FALSE(other->isTracking());
    up({600, 300}, 1);
    EXPECT_EQ(pressed, (std::vector<int>{1}));

    other->setEnabled(true);   // the ball has stopped
    tap({600, 300});
    EXPECT_EQ(pressed, (std::vector<int>{1, 3}));
}

TEST_F(MenuTest, DisablingAMenuThatHoldsNothingChangesNothingElse) {
    menu->setEnabled(false);
    tap({200, 300});
    menu->setEnabled(true);
    tap({200, 300});
    // The single 1 comes from the second tap: the tap on the disabled menu was neither counted nor
    // kept for later.
    EXPECT_EQ(pressed, (std::vector<int>{1}));
}

TEST_F(MenuTest, WrappingWidgetCanEndTheTrackedTouchWithNoTouch) {
    // As a scrolling list does: the menu hears nothing from the dispatcher and is driven by hand.
    menu->setTouchEnabled(false);
    // Created with `new`, so the test owns the reference and gives it up with `release` below.
    auto* finger = new Touch(5, {400, 300});
    EXPECT_TRUE(menu->touchBegan(finger));
    EXPECT_TRUE(right->isSelected());
    finger->release();   // the dispatcher would drop it at the end; the menu keeps what it needs

    // With no touch there is no position to test, so the item selected at the beginning is the one
    // that activates.
    menu->touchEnded(nullptr);
    EXPECT_EQ(pressed, (std::vector<int>{2}));
    EXPECT_FALSE(right->isSelected());
    EXPECT_FALSE(menu->isTracking());
    menu->touchEnded(nullptr);   // nothing tracked: nothing more
    EXPECT_EQ(pressed, (std::vector<int>{2}));
}

TEST_F(MenuTest, TurningTouchesOffWhileHoldingGivesTheItemUp) {
    down({200, 300});
    menu->setTouchEnabled(false);
    EXPECT_FALSE(left->isSelected());
    // This lift comes while the menu is not listening. Only the tap on the right button is
    // recorded at the end, so the held left button was given up and not merely delayed.
    up({200, 300});
    menu->setTouchEnabled(true);
    tap({400, 300});
    EXPECT_EQ(pressed, (std::vector<int>{2}));
}

TEST_F(MenuTest, LeavingTheStageWhileHoldingUnselects) {
    // Keeps the menu alive once its parent lets go of it, so that it can still be asked about its
    // state. The `release` at the end balances this.
    menu->retain();
    down({200, 300});
    // Passing false leaves cleanup out, so the button has to be let go because the menu leaves the
    // stage.
    menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(left->isSelected());
    EXPECT_FALSE(menu->isTracking());
    up({200, 300});
    EXPECT_TRUE(pressed.empty());
    menu->release();
}

struct HitCase {
    const char* what;
    Vec2 point;
    bool hits;
};

TEST_F(MenuTest, ItemsAreHitWhereTheyAreDrawnInTheirOwnSpace) {
    menu->setPosition({100, 0});   // layers place their lower-left corner
    auto* tall = button(9, {500, 400});
    tall->setRotation(90);          // 100 x 50 turned upright: in the menu x 475..525, y 350..450
    // Points are in world space, 100 to the right of menu space. The turned item covers x 575..625
    // and y 350..450 there, so (600, 445) hits. Unturned it would cover x 550..650 and y 375..425,
    // which holds (645, 400), so that point shows whether the rotation is applied.
    const HitCase cases[] = {
        {"centre", {600, 400}, true},
        {"near the top of the turned item", {600, 445}, true},
        {"inside the unturned rectangle only", {645, 400}, false},
        {"where it would be without the menu offset", {500, 400}, false},
        {"the left button moved with the menu", {300, 300}, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(menu->itemAtWorldPoint(c.point) != nullptr, c.hits);
    }
}

TEST_F(MenuTest, TopmostOverlappingItemWins) {
    // The right button now covers x 170..270 and the left one x 150..250, so the tap at x 215 is
    // on both. With equal z-order the one added later is on top.
    right->setPosition({220, 300});   // overlaps the left one, added after it
    tap({215, 300});
    EXPECT_EQ(pressed, (std::vector<int>{2}));
    left->setZOrder(5);
    tap({215, 300});
    EXPECT_EQ(pressed, (std::vector<int>{2, 1}));
}

TEST_F(MenuTest, MenuMadeFromAListStopsAtTheFirstNullItem) {
    auto* a = MenuItem::create();
    auto* b = MenuItem::create();
    auto* c = MenuItem::create();
    // The null ends the list, so `c` is left out although it is a real item.
    Menu* m = Menu::create(a, b, nullptr, c);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->childrenCount(), 2u);
    // At the origin and with the anchor ignored, item positions in the menu equal positions in its
    // parent, which the tests above rely on when they tap.
    EXPECT_EQ(m->position(), Vec2(0, 0));
    EXPECT_TRUE(m->isIgnoreAnchorPointForPosition());
}

// --- items --------------------------------------------------------------------------------

struct Target {
    // The target is a plain struct and the item is given its address, so it has to stay alive for
    // as long as the item may be activated.
    void onButton(Ref* sender) { senders.push_back(sender); }
    std::vector<Ref*> senders;
};

TEST(MenuItemTest, TargetAndSelectorHearTheSender) {
    // These tests have no stage fixture, so each opens its own pool, and the autoreleased items go
    // when it is popped.
    AutoreleasePool::push();
    Target target;
    auto* item = MenuItem::create();
    item->setTarget(&target, &Target::onButton);
    item->activate();
    item->setEnabled(false);
    item->activate();
    // Two activations but one sender: the second came after the item was disabled and must not
    // reach the target.
    EXPECT_EQ(target.senders, (std::vector<Ref*>{item}));
    AutoreleasePool::pop();
}

struct LookCase {
    const char* what;
    bool withDisabledImage;
    bool enabled;
    bool selected;
    int shown;   // 0 normal, 1 selected, 2 disabled
};

TEST(MenuItemTest, SpriteItemShowsTheImageOfItsState) {
    const LookCase cases[] = {
        {"idle", true, true, false, 0},
        {"held", true, true, true, 1},
        {"disabled", true, false, false, 2},
        {"disabled without a disabled image", false, false, false, 0},
        {"disabled while held", true, false, true, 2},
    };
    AutoreleasePool::push();
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The array order matches the numbers in `shown`, so the expected image can be looked up
        // directly. The third entry may be null.
        Node* images[3] = {picture({80, 40}), picture({80, 40}), c.withDisabledImage ? picture({80, 40}) : nullptr};
        auto* item = MenuItemSprite::create(images[0], images[1], images[2]);
        // Selected before it is disabled, so the last case passes through the held look and must
        // still end on the disabled image.
        if (c.selected) item->selected();
        item->setEnabled(c.enabled);
        EXPECT_EQ(item->displayedImage(), images[c.shown]);
        for (Node* image : images) {
            if (image) {
                // Exactly the expected image may be visible. Two visible at once would be drawn
                // over each other.
                EXPECT_EQ(image->isVisible(), image == images[c.shown]);
            }
        }
    }
    AutoreleasePool::pop();
}

TEST(MenuItemTest, SpriteItemTakesItsSizeFromTheNormalImageAndCentresItself) {
    AutoreleasePool::push();
    // The images differ in size on purpose: 80 x 40 must come from the normal one, whatever the
    // selected one measures.
    auto* item = MenuItemSprite::create(picture({80, 40}), picture({60, 30}));
    EXPECT_EQ(item->contentSize(), Size(80, 40));
    EXPECT_EQ(item->anchorPoint(), Vec2(0.5f, 0.5f));
    // Position and anchor both at zero put the image's corner on the item's corner, so it fills
    // the box that is hit.
    EXPECT_EQ(item->normalImage()->position(), Vec2(0, 0));
    EXPECT_EQ(item->normalImage()->anchorPoint(), Vec2(0, 0));

    Node* bigger = picture({120, 90});
    item->setNormalImage(bigger);
    EXPECT_EQ(item->contentSize(), Size(120, 90));
    EXPECT_EQ(item->normalImage(), bigger);
    EXPECT_EQ(item->childrenCount(), 2u);   // the old normal image is gone

    // Null is accepted and takes the image away, and with both gone the item has nothing to
    // display.
    item->setNormalImage(nullptr);
    item->setSelectedImage(nullptr);
    EXPECT_EQ(item->childrenCount(), 0u);
    EXPECT_EQ(item->displayedImage(), nullptr);
    AutoreleasePool::pop();
}

TEST(MenuItemTest, OpacityAndColourOfTheItemReachItsImages) {
    AutoreleasePool::push();
    Node* normal = picture({10, 10});
    auto* item = MenuItemSprite::create(normal, nullptr);
    item->setOpacity(0);
    // The image's own opacity was not touched. What is displayed combines it with the item's, so 0
    // on the item hides the image.
    EXPECT_EQ(normal->displayedOpacity(), 0);
    item->setOpacity(255);
    item->setColor({128, 255, 255});
    EXPECT_EQ(normal->displayedColor().r, 128);
    AutoreleasePool::pop();
}

}  // namespace
}  // namespace lark::test
