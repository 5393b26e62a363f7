/*
 * Decides which finger may drag a sprite and how far the sprite may go, and supplies the jitter
 * step for action sequences. A touch accepted in `myTouchBegan` is stored as the holder, and the
 * move and end handlers compare against that pointer. The holder lasts until its own finger lifts,
 * the sprite leaves the stage or is destroyed, or `letGo` is called. The shake records its
 * target's position when it starts, and each update is computed from that record.
 */
#include "utils/TouchSprite.h"

#include <cstdint>

#include "base/Log.h"
#include "support/NotificationCenter.h"
#include "utils/GameRandom.h"
#include "utils/PieceNotifications.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

// --- TouchSprite ----------------------------------------------------------------------------

TouchSprite* TouchSprite::createSprite(const std::string& imageFile) {
    auto* sprite = lark::createAutoreleasedWith<TouchSprite>(
        [&](TouchSprite& s) { return s.initWithFile(imageFile); });
    if (!sprite) lark::log("TouchSprite: cannot load \"%s\"", imageFile.c_str());
    return sprite;
}

TouchSprite::~TouchSprite() {
    lark::NotificationCenter::instance()->removeAllObservers(this);
    letGo();
}

void TouchSprite::letGo() {
    if (!holder_) return;
    holder_->release();
    holder_ = nullptr;
}

bool TouchSprite::containsTouchLocation(lark::Vec2 point) const {
    return boundingBox().containsPoint(point);
}

bool TouchSprite::myTouchBegan(lark::Touch* touch, lark::Vec2 point) {
    if (!touchEnabled_) return false;
    if (!containsTouchLocation(point)) return false;
    // Still sliding in, flying off or wiggling: not ready to be picked up.
    if (numberOfRunningActions() > 0) return false;
    // Another finger that is still down has it.
    if (holder_ && holder_ != touch) return false;
    // The retain keeps the touch object alive, so a later touch cannot reuse its address and pass
    // for the holder. A repeated begin by the same touch skips this block and adds no second
    // retain.
    if (touch && touch != holder_) {
        letGo();
        holder_ = touch;
        holder_->retain();
    }
    return true;
}

lark::Rect TouchSprite::allowedArea() {
    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size size = KelVisibleRect::getGlvisibleSize();
    return lark::Rect(origin.x, origin.y, size.width, size.height - kTopMargin);
}

void TouchSprite::myTouchMoved(lark::Touch* touch, lark::Vec2) {
    if (!touchEnabled_ || !touch) return;
    if (holder_ && touch != holder_) return;
    // Movement adds the finger's delta, so the sprite does not jump to the finger. A step that
    // would take the centre outside is dropped whole, in both axes, not clamped to the edge.
    lark::Vec2 next = position() + touch->delta();
    // The content centre, whatever the anchor; scale and rotation are left out on purpose.
    lark::Size size = contentSize();
    lark::Vec2 anchor = anchorPoint();
    // For example, with size 100 x 60, anchor (0, 0) and next (200, 300), the centre tested is
    // (250, 330).
    lark::Vec2 centre = next + lark::Vec2(size.width * (0.5f - anchor.x),
                                          size.height * (0.5f - anchor.y));
    if (allowedArea().containsPoint(centre)) setPosition(next);
}

void TouchSprite::myTouchEnd(lark::Touch* touch, lark::Vec2) {
    if (isHeldBy(touch)) letGo();
}

void TouchSprite::onReciceNotice(lark::Ref*) {
    if (delegate_) delegate_->moveBeenInterupt();
}

void TouchSprite::onEnter() {
    // The callback captures a bare `this`, so the registration must not outlive the sprite;
    // `onExit` and the destructor both remove it.
    lark::NotificationCenter::instance()->addObserver(
        this, PieceNotifications::kWillEnterForeground, [this](lark::Ref* sender) { onReciceNotice(sender); });
    Sprite::onEnter();
}

void TouchSprite::onExit() {
    // Off stage the finger's end may never arrive, and a holder left behind would make the sprite
    // refuse other fingers after it returns.
    letGo();
    Sprite::onExit();
    lark::NotificationCenter::instance()->removeObserver(this, PieceNotifications::kWillEnterForeground);
}

bool TouchSprite::touchBegan(lark::Touch* touch) {
    return touch && myTouchBegan(touch, touch->location());
}

void TouchSprite::touchMoved(lark::Touch* touch) {
    if (touch) myTouchMoved(touch, touch->location());
}

void TouchSprite::touchEnded(lark::Touch* touch) {
    if (touch) myTouchEnd(touch, touch->location());
}

// --- Shake ----------------------------------------------------------------------------------

Shake* Shake::create(float duration, float strength, bool enabled) {
    auto* shake = new Shake();
    if (enabled)
        shake->initWithDuration(duration, strength);
    else
        shake->initWithDuration(0, 0);
    shake->autorelease();
    return shake;
}

bool Shake::initWithDuration(float duration, float strength) {
    // Written directly: the engine's own initialisation would turn 0 into a tiny duration.
    duration_ = duration;
    elapsed_ = 0;
    strength_ = strength;
    return true;
}

void Shake::startWithTarget(lark::Node* target) {
    ActionInterval::startWithTarget(target);
    initialX_ = target->positionX();
    initialY_ = target->positionY();
}

float Shake::randomUnit() {
    // 24 random bits: every value 2n/2^24 − 1 is exact in a float, so 1 itself never comes up.
    uint32_t bits24 = static_cast<uint32_t>(GameRandom::next31()) >> 7;
    // Zero bits give −1; the largest value, 16777215, gives 1 − 2^−23.
    return 2.0f * static_cast<float>(bits24) / 16777216.0f - 1.0f;
}

void Shake::update(float t) {
    if (!target_) return;
    // The last step ignores the random offset, so the target ends exactly at its recorded start.
    if (t >= 1) {
        target_->setPosition(initialX_, initialY_);
        return;
    }
    // A fresh offset every step around the start, so the jitter never drifts.
    float r1 = randomUnit();
    float r2 = randomUnit();
    target_->setPosition(initialX_ + strength_ * r1, initialY_ + strength_ * r2);
}

Shake* Shake::clone() const {
    auto* copy = new Shake();
    // Copies the stored values directly, so a shake made with `enabled` false clones to 0 duration
    // and 0 strength.
    copy->initWithDuration(duration_, strength_);
    copy->autorelease();
    return copy;
}

Shake* Shake::reverse() const { return create(duration_, strength_, false); }
