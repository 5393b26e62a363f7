// The picture a station drags: when it takes a touch, how far it may be dragged, and how it
// hands an interrupted drag to its station.
#include <gtest/gtest.h>

#include <string>

#include "TouchSpriteStage.h"
#include "actions/Actions.h"
#include "render/Image.h"
#include "utils/TouchSprite.h"

namespace {

// Positions come out of float sums, so they are compared to a thousandth of a point.
constexpr float kTol = 1e-3f;

// Counts the interruptions a sprite reports, so a test can tell one report from none or from two.
class Listener : public TouchDelegate {
public:
    void moveBeenInterupt() override { ++interrupts; }
    int interrupts = 0;
};

// Puts plain sprites on an otherwise empty running scene and calls their touch methods directly,
// so each rule is tested without a station or the engine's touch dispatch.
class TouchSpriteTest : public stage::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        scene_ = lark::Scene::create();
        start(scene_);
    }

    // A w x h picture written for this test, made into a touch sprite on stage at `at`.
    TouchSprite* sprite(float w, float h, lark::Vec2 at, lark::Vec2 anchor = {0.5f, 0.5f}) {
        // The counter gives each picture its own file name, so sprites of different sizes made in
        // one test never share a file.
        std::string file = writable_ + "item-" + std::to_string(++pictures_) + ".png";
        lark::Image image;
        image.initWithColor(static_cast<int>(w), static_cast<int>(h), {200, 80, 40, 255});
        EXPECT_TRUE(image.savePng(file, true));
        TouchSprite* s = TouchSprite::createSprite(file);
        EXPECT_NE(s, nullptr);
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        scene_->addChild(s);
        return s;
    }

    // The finger moves by `delta` while the sprite is dragged.
    static void dragBy(TouchSprite* s, lark::Vec2 from, lark::Vec2 delta) {
        // The touch begins at `from` and moves once, so its last step is exactly `delta`.
        // myTouchBegan is not called here, which means the tests check the rules of the move
        // itself, including the one that a disabled sprite stays put. The release balances the
        // new.
        auto* touch = new lark::Touch(0, from);
        touch->moveTo(from + delta);
        s->myTouchMoved(touch, touch->location());
        touch->release();
    }

    lark::Scene* scene_ = nullptr;
    int pictures_ = 0;
};

TEST_F(TouchSpriteTest, AMissingPictureGivesNoSprite) {
    EXPECT_EQ(TouchSprite::createSprite("hamburger_images/no such picture.png"), nullptr);
}

TEST_F(TouchSpriteTest, AFreshSpriteRefusesEveryTouchUntilEnabled) {
    TouchSprite* s = sprite(100, 80, {300, 300});
    EXPECT_FALSE(s->getTouchEnble());
    // The touch may be null here because the answer depends on the point and the sprite's state.
    // The point is the sprite's centre, so a refusal can't be a miss.
    EXPECT_FALSE(s->myTouchBegan(nullptr, {300, 300}));

    s->setcanTouch(true);
    EXPECT_TRUE(s->myTouchBegan(nullptr, {300, 300}));

    s->setcanTouch(false);
    EXPECT_FALSE(s->myTouchBegan(nullptr, {300, 300}));
}

TEST_F(TouchSpriteTest, ATouchCountsInsideTheBoundingBoxEdgesIncluded) {
    // The box runs from (250, 260) to (350, 340). The first two cases are its opposite corners;
    // the refused ones lie outside on one axis only, by 0.1 or by 1 point.
    TouchSprite* s = sprite(100, 80, {300, 300});
    s->setcanTouch(true);
    struct Case {
        lark::Vec2 point;
        bool taken;
    } cases[] = {
        {{250, 260}, true},  {{350, 340}, true},  {{300, 300}, true},
        {{249.9f, 300}, false}, {{300, 340.1f}, false}, {{351, 261}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s->myTouchBegan(nullptr, c.point), c.taken) << c.point.x << ", " << c.point.y;
}

TEST_F(TouchSpriteTest, ASpriteThatIsStillMovingRefusesTheTouchUntilItStands) {
    TouchSprite* s = sprite(100, 80, {300, 300});
    s->setcanTouch(true);
    s->runAction(lark::MoveBy::create(0.5f, {100, 0}));
    frames(1);
    // The touch is aimed at where the sprite is now, so the refusal comes from the running action
    // and not from a point left behind. Once the half second is over, the same kind of touch is
    // taken.
    EXPECT_FALSE(s->myTouchBegan(nullptr, s->position()));

    seconds(0.5);
    EXPECT_NEAR(s->positionX(), 400, kTol);
    EXPECT_TRUE(s->myTouchBegan(nullptr, s->position()));
}

TEST_F(TouchSpriteTest, DraggingFollowsTheFingersMovement) {
    TouchSprite* s = sprite(100, 80, {300, 300});
    s->setcanTouch(true);
    // The finger starts 10 points off the centre on both axes. The centre moves by the finger's
    // step and does not jump to the finger: 300 + 42 = 342 and 300 - 17 = 283.
    dragBy(s, {310, 290}, {42, -17});
    EXPECT_NEAR(s->positionX(), 342, kTol);
    EXPECT_NEAR(s->positionY(), 283, kTol);
}

TEST_F(TouchSpriteTest, ADisabledSpriteIsNotDragged) {
    TouchSprite* s = sprite(100, 80, {300, 300});
    dragBy(s, {300, 300}, {50, 50});
    EXPECT_EQ(s->position(), lark::Vec2(300, 300));
}

// On 1920 x 1080 the visible area is (0, 128) to (1365.33, 896): the centre may reach every
// edge but the top, where it stops 20 points short.
TEST_F(TouchSpriteTest, TheDraggedCentreStaysInTheVisibleAreaLessTheTopStrip) {
    // With the top edge at 896 the upper limit is 876, so 870 + 6 is allowed and 870 + 6.5 is not.
    // At the bottom 130 - 2 = 128 is still allowed, and on the right 1360 + 5 = 1365 fits below
    // 1365.33 while 1366 does not.
    fit(1920, 1080);
    struct Case {
        const char* edge;
        lark::Vec2 start, delta;
        bool moves;
    } cases[] = {
        {"top, up to 20 short of the edge", {600, 870}, {0, 6}, true},
        {"top, into the strip", {600, 870}, {0, 6.5f}, false},
        {"bottom, onto the edge", {600, 130}, {0, -2}, true},
        {"bottom, beyond it", {600, 130}, {0, -2.5f}, false},
        {"left, onto the edge", {5, 400}, {-5, 0}, true},
        {"left, beyond it", {5, 400}, {-6, 0}, false},
        {"right, up to the edge", {1360, 400}, {5, 0}, true},
        {"right, beyond it", {1360, 400}, {6, 0}, false},
        {"along the top while leaving it: the whole move is refused", {600, 870}, {30, 8}, false},
    };
    for (const Case& c : cases) {
        TouchSprite* s = sprite(100, 80, c.start);
        s->setcanTouch(true);
        dragBy(s, c.start, c.delta);
        // A refused move leaves both coordinates as they were. In the last case only y breaks the
        // limit (878 over 876), yet x must stay at 600 too: the move is not clipped to the part
        // that would fit.
        lark::Vec2 want = c.moves ? c.start + c.delta : c.start;
        EXPECT_NEAR(s->positionX(), want.x, kTol) << c.edge;
        EXPECT_NEAR(s->positionY(), want.y, kTol) << c.edge;
        s->removeFromParent();
    }
}

// The limit is the centre of the content, whatever the anchor; scale does not count.
TEST_F(TouchSpriteTest, ASpriteAnchoredAtItsCornerIsLimitedByItsCentre) {
    // With the anchor at the corner, the centre of a 100 x 100 picture is the position plus (50,
    // 50). So 690 + 8 + 50 = 748 is just allowed, 20 points below a visible top of 768, and -40 -
    // 10 + 50 = 0 lies on the left edge.
    struct Case {
        const char* what;
        float scale;
        lark::Vec2 start, delta;
        bool moves;
    } cases[] = {
        {"centre onto the top limit", 1, {500, 690}, {0, 8}, true},
        {"centre past the top limit, corner far below it", 1, {500, 690}, {0, 9}, false},
        {"corner off the left edge, centre on it", 1, {-40, 300}, {-10, 0}, true},
        {"centre off the left edge", 1, {-40, 300}, {-11, 0}, false},
        {"scaled up: still the unscaled centre", 2, {500, 690}, {0, 8}, true},
    };
    for (const Case& c : cases) {
        TouchSprite* s = sprite(100, 100, c.start, {0, 0});
        // At scale 2 the centre as drawn would be at 698 + 100 = 798, above the limit of 748. The
        // move is expected to pass all the same, as the limit uses the unscaled size.
        s->setScale(c.scale);
        s->setcanTouch(true);
        dragBy(s, c.start, c.delta);
        lark::Vec2 want = c.moves ? c.start + c.delta : c.start;
        EXPECT_NEAR(s->positionX(), want.x, kTol) << c.what;
        EXPECT_NEAR(s->positionY(), want.y, kTol) << c.what;
        s->removeFromParent();
    }
}

TEST_F(TouchSpriteTest, GoingToTheBackgroundTellsTheDelegateOnlyWhileOnStage) {
    Listener listener;
    TouchSprite* told = sprite(50, 50, {200, 200});
    told->setTouchDelegate(&listener);
    sprite(50, 50, {400, 200});   // no delegate: ignores the notification

    goToBackground();
    EXPECT_EQ(listener.interrupts, 1);

    // Leaving the parent gives up the scene's reference. The extra one keeps the sprite alive
    // through the second notification, so the unchanged count shows that a living sprite off stage
    // stays silent.
    told->retain();
    told->removeFromParent();
    goToBackground();
    EXPECT_EQ(listener.interrupts, 1);
    told->release();
}

TEST_F(TouchSpriteTest, TheEngineListenerFormTakesTheTouchByTheSameRule) {
    TouchSprite* s = sprite(100, 80, {300, 300});
    auto* touch = new lark::Touch(0, {300, 300});
    // The engine sees a sprite only as a touch listener and passes a touch without a separate
    // point. Going through the base pointer checks that this way in obeys the same switch as
    // myTouchBegan.
    lark::TouchListener* listener = s;
    EXPECT_FALSE(listener->touchBegan(touch));
    s->setcanTouch(true);
    EXPECT_TRUE(listener->touchBegan(touch));
    touch->release();
}

}  // namespace
