#pragma once
// The pieces every station is built from: a picture the player drags, its listener, and the
// shake step that stands in action sequences.
//
// TouchSprite. A sprite that a station's layer hands its touches to: the layer receives the
// touches and asks each of its sprites in turn with `myTouchBegan`; the first that answers
// true is the one it drags with `myTouchMoved`. The sprite only decides whether a touch hits
// it and keeps itself inside the visible area; raising it, sounds and what a drop means are
// the station's business. A fresh sprite refuses every touch until `setcanTouch(true)`, and
// a sprite that runs any action (sliding in, flying off, wiggling) refuses touches too.
//
// One finger at a time: the touch that a sprite takes in `myTouchBegan` holds it (`heldBy`)
// until `letGo()`; while held, another finger neither takes it nor moves it, so a palm resting
// on the screen or a second hand tapping elsewhere leaves the drag to the finger that began it.
// While on stage it observes PieceNotifications::kWillEnterForeground, posted when the application
// goes to the background, and tells its delegate `moveBeenInterupt()` so the station can end
// the drag as if the finger had been lifted.
//
// Shake. An interval action that puts its target at a fresh random offset of up to
// `strength` points in x and y each step, and exactly back where it started at the end.
// Built with `enabled` false it lasts 0 s and does nothing: an instant step that keeps its
// place in a sequence.
//
// Ownership: a touch sprite belongs to its parent; stations also keep theirs in an engine
// array. The delegate is only pointed to, never owned. A shake belongs to whoever runs it.
//
//     auto* egg = TouchSprite::createSprite("hamburger_images/egg0.png");
//     egg->setcanTouch(true);
//     egg->setTouchDelegate(this);                       // the station
//     layer->addChild(egg, 100);
//     if (egg->myTouchBegan(touch, touch->location())) current = egg;
//     current->myTouchMoved(touch, touch->location());
//     bowl->runAction(lark::Sequence::create({Shake::create(0.3f, 5, true), done}));
#include <string>

#include "actions/ActionInterval.h"
#include "input/Touch.h"
#include "nodes/Sprite.h"

/// Told by a touch sprite that the application went to the background mid-drag.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual void moveBeenInterupt() = 0;
};

class TouchSprite : public lark::Sprite, public lark::TouchListener {
public:
    /// The strip along the visible area's top edge that a dragged centre may not enter.
    static constexpr float kTopMargin = 20;

    /// A sprite of the picture, autoreleased, not touch-enabled; null (logged) when the
    /// picture cannot be loaded.
    static TouchSprite* createSprite(const std::string& imageFile);

    void setTouchDelegate(TouchDelegate* delegate) { delegate_ = delegate; }
    TouchDelegate* touchDelegate() const { return delegate_; }
    void setcanTouch(bool enabled) { touchEnabled_ = enabled; }
    bool getTouchEnble() const { return touchEnabled_; }

    /// The point (parent coordinates) lies in the bounding box, edges included.
    bool containsTouchLocation(lark::Vec2 point) const;
    /// Whether this sprite takes the touch; `point` is its location in the parent's space.
    /// Taking it, the touch holds the sprite; a sprite held by another finger refuses.
    bool myTouchBegan(lark::Touch* touch, lark::Vec2 point);
    /// Follows the touch's movement as long as the content centre stays in the allowed area;
    /// the moves of a finger that does not hold the sprite are ignored.
    void myTouchMoved(lark::Touch* touch, lark::Vec2 point);
    /// Dropping is the station's; the lifted finger lets go of the sprite.
    void myTouchEnd(lark::Touch* touch, lark::Vec2 point);
    /// The finger that holds the sprite, or null.
    lark::Touch* heldBy() const { return holder_; }
    bool isHeldBy(const lark::Touch* touch) const { return touch && touch == holder_; }
    /// No finger holds the sprite any more.
    void letGo();
    /// The interrupt notification arrived.
    void onReciceNotice(lark::Ref* sender);

    /// The area a dragged centre must stay in: the visible area less its top strip.
    static lark::Rect allowedArea();

    void onEnter() override;
    void onExit() override;
    ~TouchSprite() override;

    // The engine's listener interface, never registered by the sprite itself.
    bool touchBegan(lark::Touch* touch) override;
    void touchMoved(lark::Touch* touch) override;
    void touchEnded(lark::Touch* touch) override;

private:
    TouchDelegate* delegate_ = nullptr;
    lark::Touch* holder_ = nullptr;   // retained while it holds the sprite
    bool touchEnabled_ = false;
};

class Shake : public lark::ActionInterval {
public:
    static Shake* create(float duration, float strength, bool enabled);
    /// Stores the duration as given (0 stays 0) and the strength.
    bool initWithDuration(float duration, float strength);

    void startWithTarget(lark::Node* target) override;
    void update(float t) override;
    Shake* clone() const override;
    /// An instant shake: nothing to undo.
    Shake* reverse() const override;

    float strength() const { return strength_; }
    lark::Vec2 initialPosition() const { return {initialX_, initialY_}; }

    /// Uniform in [−1, 1), the offset factor of one axis.
    static float randomUnit();

private:
    float strength_ = 0;
    float initialX_ = 0;
    float initialY_ = 0;
};
