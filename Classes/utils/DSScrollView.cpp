/*
 * Adds flinging, pinching and end-of-gesture reports to the engine's scroll view. The base class
 * tracks the first finger and moves the container; this class tracks a second finger and keeps
 * moves away from the base once the gesture is a pinch. When the first finger goes, released()
 * either starts a glide, which the scheduler steps once a frame, or closes the gesture through
 * gestureOver(). The flags pinched_, pinchReported_, gliding_ and glideCutOff_ record what the
 * gesture has done and whether the delegate is still owed its scrollViewDidScrollEnd.
 */
#include "utils/DSScrollView.h"

#include <algorithm>
#include <cmath>

#include "input/Touch.h"
#include "scene/Layer.h"

namespace {
const lark::Size kDefaultViewSize(200, 200);
}  // namespace

// --- creation -----------------------------------------------------------------------------

DSScrollView* DSScrollView::create() {
    return lark::createAutoreleasedWith<DSScrollView>(
        [](DSScrollView& view) { return view.initWithViewSize(kDefaultViewSize, nullptr); });
}

DSScrollView* DSScrollView::create(lark::Size viewSize, lark::Node* container) {
    return lark::createAutoreleasedWith<DSScrollView>(
        [&](DSScrollView& view) { return view.initWithViewSize(viewSize, container); });
}

DSScrollView::~DSScrollView() { forgetSecondFinger(); }

bool DSScrollView::initWithViewSize(lark::Size viewSize, lark::Node* container) {
    if (!container) {
        auto* layer = lark::Layer::create();
        if (!layer) return false;
        container = layer;
    }
    // The base must have its container before updateInset can work out the offset range.
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setFollowsAfterSlop(true);
    updateInset();
    return true;
}

// --- geometry -----------------------------------------------------------------------------

void DSScrollView::setViewSize(lark::Size size) {
    ScrollView::setViewSize(size);
    updateInset();
}

void DSScrollView::setContentSize(lark::Size size) {
    ScrollView::setContentSize(size);
    updateInset();
}

void DSScrollView::updateInset() {
    // The size setters may run before there is a container, and then there is no range to widen.
    if (!container()) return;
    lark::Size view = viewSize();
    lark::Vec2 slack(view.width * kBounceInsetFraction, view.height * kBounceInsetFraction);
    // A view 1024 wide gives 204.8 points of slack, so an x range of -1336 to 0 becomes -1540.8 to
    // 204.8.
    maxInset_ = maxContainerOffset() + slack;
    minInset_ = minContainerOffset() - slack;
}

void DSScrollView::setDirection(DSScrollViewDirection direction) {
    switch (direction) {
    case DSScrollViewDirectionHorizontal: ScrollView::setDirection(Direction::Horizontal); break;
    case DSScrollViewDirectionVertical: ScrollView::setDirection(Direction::Vertical); break;
    default: ScrollView::setDirection(Direction::Both); break;
    }
}

DSScrollViewDirection DSScrollView::getDirection() const {
    switch (direction()) {
    case Direction::Horizontal: return DSScrollViewDirectionHorizontal;
    case Direction::Vertical: return DSScrollViewDirectionVertical;
    default: return DSScrollViewDirectionBoth;
    }
}

void DSScrollView::scrolled() {
    ScrollView::scrolled();
    // Noted only during a pinch; a drag's end is decided in released() from whether the finger
    // moved.
    if (pinched_) pinchReported_ = true;
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// --- zoom ---------------------------------------------------------------------------------

void DSScrollView::setZoomScale(float scale) {
    lark::Node* content = container();
    // Compares the scale asked for, before clamping, so a request beyond the limits still goes on
    // and is reported.
    if (!content || content->scale() == scale) return;
    lark::Size view = viewSize();
    lark::Vec2 centre = convertToWorldSpace(touchLength_ == 0 ? lark::Vec2(view.width * 0.5f, view.height * 0.5f)
                                                              : touchPoint_);
    // The content point now under the centre. Scaling moves it away, and the shift brings it back:
    // if the point at 100 lands at 200 when the scale doubles, the offset changes by -100.
    lark::Vec2 oldCentre = content->convertToNodeSpace(centre);
    content->setScale(std::max(minScale(), std::min(maxScale(), scale)));
    lark::Vec2 shift = centre - content->convertToWorldSpace(oldCentre);
    // Told before the offset is corrected, so a delegate that reads the offset here sees the old
    // one.
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(content->position() + shift, false);
}

float DSScrollView::fingerSpread() const {
    lark::Node* content = container();
    // Measured in the content's own space, so the same two fingers give a smaller spread as the
    // content grows.
    return content->convertToNodeSpace(first_->location()).distance(content->convertToNodeSpace(second_->location()));
}

void DSScrollView::pinch() {
    // Both spreads are in content units, so the current scale cancels out. Fingers 100 apart at
    // scale 1 that open to 150 ask for 1.5; on the next move they measure 150 / 1.5 = 100 and ask
    // for 1.5 again. Two fingers on one point give a length of 0, and the pinch does nothing.
    if (touchLength_ > 0) setZoomScale(getZoomScale() * fingerSpread() / touchLength_);
}

void DSScrollView::pinchingFingerLifted() {
    // pinched_ stays set, which is what keeps onTouchMoved from dragging with the first finger.
    forgetSecondFinger();
    // The first finger may rest on: nothing moves the content until another finger comes.
    if (!pinchReported_) return;
    pinchReported_ = false;
    if (delegate_) delegate_->scrollViewDidScrollEnd(this);
}

// --- children and switches ----------------------------------------------------------------

void DSScrollView::addChild(lark::Node* child) {
    if (child) addChild(child, child->zOrder(), child->tag());
}

void DSScrollView::addChild(lark::Node* child, int z) {
    if (child) addChild(child, z, child->tag());
}

void DSScrollView::addChild(lark::Node* child, int z, int tag) {
    if (!child) return;
    child->ignoreAnchorPointForPosition(false);
    // Replaces whatever anchor the caller had given the child.
    child->setAnchorPoint({0, 0});
    // The container belongs to the view itself; the other branch would add it to itself.
    if (child == container())
        Node::addChild(child, z, tag);
    else
        container()->addChild(child, z, tag);
}

void DSScrollView::setTouchEnabled(bool enabled) {
    ScrollView::setTouchEnabled(enabled);
    if (!enabled) {
        // The lifts of these fingers can no longer be relied on to clear the state, so it is
        // cleared here, along with any end still owed.
        forgetSecondFinger();
        first_ = nullptr;
        pinched_ = pinchReported_ = glideCutOff_ = false;
    }
}

void DSScrollView::pause(lark::Ref*) {
    if (!container()) return;
    container()->pause();
    for (lark::Node* child : container()->children()) child->pause();
}

void DSScrollView::resume(lark::Ref*) {
    if (!container()) return;
    for (lark::Node* child : container()->children()) child->resume();
    container()->resume();
}

// --- touches ------------------------------------------------------------------------------

bool DSScrollView::isDragging() const { return ScrollView::isDragging() && !pinched_; }

// The base's moved flag counts only while the base has a finger down.
bool DSScrollView::isTouchMoved() const { return ScrollView::isDragging() && ScrollView::isTouchMoved(); }

void DSScrollView::forgetSecondFinger() {
    // Balances the retain in onTouchBegan. Clearing the pointer makes a repeated call harmless.
    if (second_) second_->release();
    second_ = nullptr;
    touchLength_ = 0;
}

bool DSScrollView::onTouchBegan(lark::Touch* touch) {
    if (second_ || !touch) return false;
    if (!ScrollView::isDragging()) {
        if (!ScrollView::onTouchBegan(touch)) return false;
        first_ = touch;
        scrollDistance_ = {0, 0};
        touchLength_ = 0;
        pinched_ = false;
    } else {
        // A second finger pinches, unless the first has dragged already.
        if (isTouchMoved() || !isShownOnScreen() || !viewRect().containsPoint(touch->location())) return false;
        second_ = touch;
        // The base holds only the first finger, so this one must be kept alive here.
        second_->retain();
        pinched_ = true;
        // Fixed for the whole pinch: the zoom stays around the place where the fingers first
        // stood, even if both wander.
        touchPoint_ = (convertTouchToNodeSpace(first_) + convertTouchToNodeSpace(second_)) * 0.5f;
        touchLength_ = fingerSpread();
    }
    if (gliding_) {
        // stopGlide tells the delegate nothing, so the flag records the end that is owed when this
        // finger lifts.
        stopGlide();
        glideCutOff_ = true;
    }
    return true;
}

void DSScrollView::onTouchMoved(lark::Touch* touch) {
    if (!isVisible()) return;
    if (pinched_) {
        if (second_ && (touch == second_ || touch == first_)) pinch();
        return;
    }
    if (!isTracking(touch)) return;
    // The speed is taken from the offset, not the finger, so an axis the base did not move adds
    // nothing to the glide.
    lark::Vec2 before = contentOffset();
    ScrollView::onTouchMoved(touch);
    // The glide's speed: the finger's last accepted movement inside the view.
    if (isTouchMoved() && viewRect().containsPoint(touch->location())) scrollDistance_ = contentOffset() - before;
}

void DSScrollView::onTouchEnded(lark::Touch* touch) {
    // The null test matters: without a second finger, a null touch would compare equal to second_.
    if (touch && touch == second_) {
        pinchingFingerLifted();
        return;
    }
    ScrollView::onTouchEnded(touch);
}

void DSScrollView::onTouchCancelled(lark::Touch* touch) {
    if (touch && touch == second_) {
        pinchingFingerLifted();
        return;
    }
    ScrollView::onTouchCancelled(touch);
}

void DSScrollView::released(bool cancelled) {
    // Not the engine's glide back into range: where the content rests is the delegate's call.
    const bool dragged = ScrollView::isTouchMoved() && !pinched_;
    first_ = nullptr;
    if (second_) {
        // The pinching finger is the last: the gesture ends with it.
        forgetSecondFinger();
    }
    if (dragged && !cancelled && glides_ && isVisible()) {
        // No end is reported here; the last step of the glide does that.
        startGlide();
        pinched_ = false;
        return;
    }
    gestureOver(dragged || pinchReported_);
}

void DSScrollView::gestureOver(bool endsAnyway) {
    // Worked out before the flags are cleared. A running glide will report its own end.
    bool owed = (glideCutOff_ || endsAnyway) && !gliding_;
    glideCutOff_ = false;
    pinched_ = pinchReported_ = false;
    if (owed && delegate_) delegate_->scrollViewDidScrollEnd(this);
}

// --- gliding ------------------------------------------------------------------------------

void DSScrollView::startGlide() {
    gliding_ = true;
    // An end owed for an earlier glide is covered by the one this glide will report.
    glideCutOff_ = false;
    schedule(&DSScrollView::deaccelerateScrolling);
}

void DSScrollView::stopGlide() {
    gliding_ = false;
    unschedule(&DSScrollView::deaccelerateScrolling);
}

void DSScrollView::deaccelerateScrolling(float) {
    if (isDragging()) {
        stopGlide();
        return;
    }
    lark::Vec2 hi = isBounceable() ? maxInset_ : maxContainerOffset();
    lark::Vec2 lo = isBounceable() ? minInset_ : minContainerOffset();
    lark::Vec2 at = contentOffset() + scrollDistance_;
    // Decays after the step is taken. A speed of 10 moves 10, 9.5, 9.025 and so on, falls to 1 or
    // less on the 45th frame, and has then covered about 180 points.
    scrollDistance_ = scrollDistance_ * kGlideDecayPerFrame;
    setContentOffset(at, false);
    bool slow = std::fabs(scrollDistance_.x) <= kGlideRestSpeed && std::fabs(scrollDistance_.y) <= kGlideRestSpeed;
    // Tests the offset asked for, not the one the view ended up with.
    bool atBounds = at.x >= hi.x || at.x <= lo.x || at.y >= hi.y || at.y <= lo.y;
    if (slow || atBounds) {
        stopGlide();
        if (delegate_) delegate_->scrollViewDidScrollEnd(this);
    }
}
