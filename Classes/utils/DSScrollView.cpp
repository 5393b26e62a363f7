/*
 * Shows part of a larger container through a clipped rectangle, and lets fingers drag, fling and
 * pinch it. The scroll offset is simply the container's position, and the zoom is its scale. One
 * finger drags through `onTouchMoved`; its last step is kept in `scrollDistance_` and drives the
 * glide after the lift, while two fingers zoom around their midpoint. Offset changes go through
 * `setContentOffset`, which limits them when bouncing is off and tells the delegate; animated
 * scrolls move the container by an action and report once a frame. Tracked touches are retained
 * until forgotten.
 */
#include "utils/DSScrollView.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/View.h"

namespace {

const lark::Size kDefaultViewSize(200, 200);
const int kZoomActionTag = 0x200a;   // the running animated zoom, replaced by the next one

// Applies a linearly changing zoom to its scroll view, one value per frame.
class ZoomScaleTo : public lark::ActionInterval {
public:
    static ZoomScaleTo* create(float duration, float from, float to) {
        return lark::createAutoreleased<ZoomScaleTo>(duration, from, to);
    }
    bool init(float duration, float from, float to) {
        from_ = from;
        to_ = to;
        return initWithDuration(duration);
    }
    // `t` runs from 0 to 1: zooming from 1 to 2, a quarter of the way sets 1.25. Going through
    // `setZoomScale` gives each frame the scale limits, the fixed centre and the delegate calls.
    void update(float t) override {
        if (auto* view = dynamic_cast<DSScrollView*>(target())) view->setZoomScale(from_ + (to_ - from_) * t);
    }
    ZoomScaleTo* clone() const override { return create(duration_, from_, to_); }

private:
    float from_ = 1, to_ = 1;
};

}  // namespace

// --- creation -----------------------------------------------------------------------------

DSScrollView* DSScrollView::create() { return lark::createAutoreleased<DSScrollView>(); }

DSScrollView* DSScrollView::create(lark::Size viewSize, lark::Node* container) {
    return lark::createAutoreleasedWith<DSScrollView>(
        [&](DSScrollView& view) { return view.initWithViewSize(viewSize, container); });
}

// Fingers may still be down when the view goes, and each tracked touch holds a retain.
DSScrollView::~DSScrollView() { forgetAllTouches(); }

bool DSScrollView::init() { return initWithViewSize(kDefaultViewSize, nullptr); }

bool DSScrollView::initWithViewSize(lark::Size viewSize, lark::Node* container) {
    if (!Layer::init()) return false;
    // Must be set before `addChild` below, which recognises the container by this pointer and
    // would otherwise try to put it inside itself.
    container_ = container;
    if (!container_) {
        container_ = lark::Layer::create();
        if (!container_) return false;
        container_->ignoreAnchorPointForPosition(false);
        container_->setAnchorPoint({0, 0});
    }
    setViewSize(viewSize);
    // The base version is named because the class's own `setTouchEnabled` adds drag bookkeeping to
    // it.
    Layer::setTouchEnabled(true);
    setSwallowsTouches(false);
    touches_.reserve(kMaxTrackedTouches);
    delegate_ = nullptr;
    bounceable_ = true;
    clippingToBounds_ = true;
    direction_ = DSScrollViewDirectionBoth;
    container_->setPosition(0, 0);
    touchLength_ = 0;
    addChild(container_);
    // With both limits at 1 the scale is held at 1, so pinching has no effect until the range is
    // widened.
    minScale_ = maxScale_ = 1.0f;
    return true;
}

// --- geometry -----------------------------------------------------------------------------

void DSScrollView::setContainer(lark::Node* container) {
    if (!container) return;
    container->retain();   // it may be among the children about to go
    // Nodes added through `addChild` live inside the old container, so they leave together with
    // it.
    removeAllChildrenWithCleanup(true);
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    addChild(container_);
    container->release();
    setViewSize(viewSize_);
}

void DSScrollView::setViewSize(lark::Size size) {
    viewSize_ = size;
    // The view's own size has to be set through `Node`, because `setContentSize` here resizes the
    // container instead.
    Node::setContentSize(size);
}

void DSScrollView::setContentSize(lark::Size size) {
    if (!container_) return;
    container_->setContentSize(size);
    // The bounce limits are derived from the content size, so they are worked out again.
    updateInset();
}

lark::Size DSScrollView::getContentSize() const {
    return container_ ? container_->contentSize() : lark::Size();
}

// The offset at which the content's right and top edges meet those of the view. A view 200 wide
// over content 500 wide gives -300, and at zoom 2 it gives -800. Content smaller than the view
// gives a positive value.
lark::Vec2 DSScrollView::minContainerOffset() const {
    lark::Size content = getContentSize();
    float sx = container_ ? container_->scaleX() : 1, sy = container_ ? container_->scaleY() : 1;
    return {viewSize_.width - content.width * sx, viewSize_.height - content.height * sy};
}

void DSScrollView::updateInset() {
    if (!container_) return;
    // The slack is how far beyond either end a glide may run while bouncing is on.
    lark::Vec2 slack(viewSize_.width * kBounceInsetFraction, viewSize_.height * kBounceInsetFraction);
    maxInset_ = maxContainerOffset() + slack;
    minInset_ = minContainerOffset() - slack;
}

// The rectangle on screen, used both for clipping and for testing touches. Its size is the view's
// size times the scales of the view and of all its ancestors.
lark::Rect DSScrollView::getViewRect() const {
    lark::Vec2 origin = convertToWorldSpace({0, 0});
    float sx = scaleX(), sy = scaleY();
    for (const lark::Node* p = parent(); p; p = p->parent()) {
        sx *= p->scaleX();
        sy *= p->scaleY();
    }
    // A mirrored view still clips the rectangle it covers.
    if (sx < 0) {
        origin.x += viewSize_.width * sx;
        sx = -sx;
    }
    if (sy < 0) {
        origin.y += viewSize_.height * sy;
        sy = -sy;
    }
    return {origin, lark::Size(viewSize_.width * sx, viewSize_.height * sy)};
}

bool DSScrollView::isNodeVisible(lark::Node* node) const {
    if (!node) return false;
    lark::Vec2 offset = getContentOffset();
    float zoom = getZoomScale();
    // The visible window in the container's own coordinates, so `node` should be a direct child of
    // the container. An offset of -300 at zoom 2 in a view 200 wide shows x from 150 to 250.
    lark::Rect shown(-offset.x / zoom, -offset.y / zoom, viewSize_.width / zoom,
                     viewSize_.height / zoom);
    return shown.intersectsRect(node->boundingBox());
}

// --- offset -------------------------------------------------------------------------------

void DSScrollView::setContentOffset(lark::Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    if (!container_) return;
    // With bouncing on, the offset may pass the ends. Otherwise it is clamped, and the lower limit
    // wins if it lies above the upper one.
    if (!bounceable_) {
        lark::Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
        offset.x = std::max(lo.x, std::min(hi.x, offset.x));
        offset.y = std::max(lo.y, std::min(hi.y, offset.y));
    }
    container_->setPosition(offset);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void DSScrollView::setContentOffsetInDuration(lark::Vec2 offset, float duration) {
    if (!container_) return;
    // The action moves the container without passing through `setContentOffset`, so the scheduled
    // method reports each frame and the callback reports the final position and ends the schedule.
    container_->runAction(lark::Sequence::create({
        lark::MoveTo::create(duration, offset),
        lark::CallFuncN::create(this, &DSScrollView::stoppedAnimatedScroll),
    }));
    schedule(&DSScrollView::performedAnimatedScroll);
}

lark::Vec2 DSScrollView::getContentOffset() const {
    return container_ ? container_->position() : lark::Vec2();
}

void DSScrollView::performedAnimatedScroll(float) {
    // A finger took over: the move runs to its end, but the listener follows the finger.
    if (dragging_) {
        unschedule(&DSScrollView::performedAnimatedScroll);
        return;
    }
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void DSScrollView::stoppedAnimatedScroll(lark::Node*) {
    // Unscheduled before the delegate is told, so that a new animated scroll started from that
    // call keeps its own schedule.
    unschedule(&DSScrollView::performedAnimatedScroll);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void DSScrollView::relocateContainer(bool animated) {
    lark::Vec2 old = getContentOffset(), lo = minContainerOffset(), hi = maxContainerOffset();
    lark::Vec2 fixed = old;
    // The axes nest their limits in opposite order. When the lower limit lies above the upper one,
    // as it can with content smaller than the view, x takes the upper limit but y the lower, which
    // keeps the content's top edge at the top of the view.
    if (direction_ != DSScrollViewDirectionVertical)
        fixed.x = std::min(std::max(old.x, lo.x), hi.x);
    if (direction_ != DSScrollViewDirectionHorizontal)
        fixed.y = std::max(std::min(old.y, hi.y), lo.y);
    if (fixed != old) setContentOffset(fixed, animated);
}

// --- zoom ---------------------------------------------------------------------------------

float DSScrollView::getZoomScale() const { return container_ ? container_->scale() : 1.0f; }

void DSScrollView::setZoomScale(float scale) {
    // The requested scale is compared before it is limited, so a request beyond the range still
    // goes through the steps below.
    if (!container_ || container_->scale() == scale) return;
    // Zoom around the fingers, or the middle of the view when no pinch is going on.
    lark::Vec2 centre = touchLength_ == 0
                            ? convertToWorldSpace({viewSize_.width * 0.5f, viewSize_.height * 0.5f})
                            : convertToWorldSpace(touchPoint_);
    // Remembers which content point lies under the centre, so it can be brought back there after
    // scaling. In an unscaled view at the origin, with the container at 0 and the centre at 100,
    // zooming from 1 to 2 moves that point to 200; the shift of -100 returns it to 100.
    lark::Vec2 oldCentre = container_->convertToNodeSpace(centre);
    container_->setScale(std::max(minScale_, std::min(maxScale_, scale)));
    lark::Vec2 newCentre = container_->convertToWorldSpace(oldCentre);
    lark::Vec2 shift = centre - newCentre;
    // The delegate hears of the zoom before the position is corrected, and of the scroll after it.
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(container_->position() + shift, false);
}

void DSScrollView::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, kAnimatedScrollDuration);
    else
        setZoomScale(scale);
}

void DSScrollView::setZoomScaleInDuration(float scale, float duration) {
    if (duration <= 0) {
        setZoomScale(scale);
        return;
    }
    float from = getZoomScale();
    if (from == scale) return;
    // Two zooms running together would set opposing scales each frame, so the earlier one is
    // stopped.
    stopActionByTag(kZoomActionTag);
    lark::Action* zoom = ZoomScaleTo::create(duration, from, scale);
    zoom->setTag(kZoomActionTag);
    // Runs on the view and not on the container, because the action looks for a `DSScrollView` as
    // its target.
    runAction(zoom);
}

// --- children and switches ----------------------------------------------------------------

void DSScrollView::addChild(lark::Node* child) {
    if (child) addChild(child, child->zOrder(), child->tag());
}

void DSScrollView::addChild(lark::Node* child, int z) {
    if (child) addChild(child, z, child->tag());
}

// The other overloads end here. The container becomes a real child of the view, and anything else
// goes into the container so that it scrolls and zooms along. Every child gets its lower left
// corner as anchor, whatever it had before.
void DSScrollView::addChild(lark::Node* child, int z, int tag) {
    if (!child) return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint({0, 0});
    if (child == container_)
        Node::addChild(child, z, tag);
    else
        container_->addChild(child, z, tag);
}

void DSScrollView::setTouchEnabled(bool enabled) {
    Layer::setTouchEnabled(enabled);
    // The fingers still down are forgotten, so their later moves and lifts fail the `isTracked`
    // test. The drag flags are cleared here because those lifts will no longer do it.
    if (!enabled) {
        dragging_ = false;
        touchMoved_ = false;
        glideCutOff_ = false;
        forgetAllTouches();
    }
}

// Holds the container and its direct children. An animated scroll runs on the container and stops
// with it, while the glide and the animated zoom belong to the view and carry on.
void DSScrollView::pause(lark::Ref*) {
    if (!container_) return;
    container_->pause();
    for (lark::Node* child : container_->children()) child->pause();
}

void DSScrollView::resume(lark::Ref*) {
    if (!container_) return;
    for (lark::Node* child : container_->children()) child->resume();
    container_->resume();
}

// --- touches ------------------------------------------------------------------------------

bool DSScrollView::passesDragThreshold(float distance, float scaleX, float scaleY, float dpi) {
    if (dpi <= 0) dpi = 160;
    // Converts the distance to inches with the mean of both scales: 32 points at scale 1 and 160
    // dpi make 0.2 inch, as do 16 points at scale 2. The absolute value is needed because
    // distances along a single axis carry a sign.
    return std::fabs(distance * (scaleX + scaleY) / 2 / dpi) >= kDragThresholdInches;
}

bool DSScrollView::isTracked(const lark::Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

void DSScrollView::forget(lark::Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it == touches_.end()) return;
    // Taken off the list before the release, which may delete the touch.
    touches_.erase(it);
    touch->release();
}

void DSScrollView::forgetAllTouches() {
    for (lark::Touch* t : touches_) t->release();
    touches_.clear();
}

lark::Vec2 DSScrollView::axisOnly(lark::Vec2 move) const {
    switch (direction_) {
    case DSScrollViewDirectionVertical: return {0, move.y};
    case DSScrollViewDirectionHorizontal: return {move.x, 0};
    default: return move;
    }
}

bool DSScrollView::onTouchBegan(lark::Touch* touch) {
    if (!isVisible() || !container_) return false;
    // Once a drag has passed the threshold further fingers are refused, so a pinch has to begin
    // before the content starts to move.
    if (touches_.size() >= size_t(kMaxTrackedTouches) || touchMoved_ ||
        !getViewRect().containsPoint(touch->location()))
        return false;
    if (!isTracked(touch)) {
        touch->retain();
        touches_.push_back(touch);
    }
    // A finger on gliding content stops it at once. The delegate has not yet heard that this
    // scroll ended, and `glideCutOff_` keeps that debt until the last finger is gone or a new
    // glide takes over.
    if (gliding_) {
        stopGlide();
        glideCutOff_ = true;
    }
    if (touches_.size() == 1) {
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = {0, 0};
        // Zero means that no pinch is going on and makes `setZoomScale` use the middle of the
        // view.
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        lark::Vec2 a = convertTouchToNodeSpace(touches_[0]), b = convertTouchToNodeSpace(touches_[1]);
        // The midpoint is kept in the view's coordinates, but the finger distance in the
        // container's; the zoom step in `onTouchMoved` depends on the latter.
        touchPoint_ = (a + b) * 0.5f;
        touchLength_ = container_->convertTouchToNodeSpace(touches_[0])
                           .distance(container_->convertTouchToNodeSpace(touches_[1]));
        // Stays false when one of the two fingers lifts, so the remaining finger does not drag.
        dragging_ = false;
    }
    return true;
}

void DSScrollView::onTouchMoved(lark::Touch* touch) {
    if (!isVisible() || !isTracked(touch)) return;
    if (touches_.size() == 1 && dragging_) {
        lark::Vec2 newPoint = convertTouchToNodeSpace(touches_[0]);
        lark::Vec2 move = newPoint - touchPoint_;
        float distance = direction_ == DSScrollViewDirectionVertical     ? move.y
                         : direction_ == DSScrollViewDirectionHorizontal ? move.x
                                                                          : move.length();
        if (!touchMoved_) {
            lark::View* view = lark::Director::instance()->view();
            float sx = view ? view->scaleX() : 1, sy = view ? view->scaleY() : 1;
            float dpi = view ? float(view->dpi()) : 160;
            // Below the threshold `touchPoint_` is left alone, so slow movement adds up until it
            // counts as a drag.
            if (!passesDragThreshold(distance, sx, sy, dpi)) return;
            move = {0, 0};   // the content does not jump by the threshold
        }
        // Updated even when the finger is outside the view, where the content stands still; on its
        // return the content carries on without a jump.
        touchPoint_ = newPoint;
        touchMoved_ = true;
        if (getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
            move = axisOnly(move);
            // The latest step becomes the speed of the glide, in units per frame.
            scrollDistance_ = move;
            setContentOffset(container_->position() + move, false);
        }
    } else if (touches_.size() == 2 && !dragging_) {
        // Container distances shrink as the zoom grows, so the starting length can stay fixed.
        // Fingers 100 apart at zoom 1 and then 150 give 1.5; at 200 the container distance is
        // about 133, and 1.5 * 133 / 100 gives 2, if the limits allow it.
        float length = container_->convertTouchToNodeSpace(touches_[0])
                           .distance(container_->convertTouchToNodeSpace(touches_[1]));
        if (touchLength_ > 0) setZoomScale(getZoomScale() * length / touchLength_);
    }
}

void DSScrollView::onTouchEnded(lark::Touch* touch) {
    if (!isTracked(touch)) return;
    // An invisible view glides not, but still lets go of the finger.
    if (isVisible() && touches_.size() == 1 && touchMoved_) startGlide();
    forget(touch);
    if (touches_.empty()) lastFingerGone(false);
}

void DSScrollView::onTouchCancelled(lark::Touch* touch) {
    if (!isTracked(touch)) return;
    // Read first, because forgetting the finger changes the count. A cancelled drag gets no glide,
    // so its end is reported directly.
    bool wasDragged = touches_.size() == 1 && touchMoved_;
    forget(touch);
    if (touches_.empty()) lastFingerGone(wasDragged);
}

void DSScrollView::lastFingerGone(bool endsAnyway) {
    dragging_ = false;
    touchMoved_ = false;
    // If a glide has just started, the end is not reported here, because the glide reports it when
    // it comes to rest.
    bool owed = (glideCutOff_ || endsAnyway) && !gliding_;
    glideCutOff_ = false;
    if (owed && delegate_) delegate_->scrollViewDidScrollEnd(this);
}

void DSScrollView::startGlide() {
    gliding_ = true;
    // The new glide will report the end itself, which settles the one still owed.
    glideCutOff_ = false;
    schedule(&DSScrollView::deaccelerateScrolling);
}

void DSScrollView::stopGlide() {
    gliding_ = false;
    unschedule(&DSScrollView::deaccelerateScrolling);
}

void DSScrollView::deaccelerateScrolling(float) {
    // A finger has taken over, so the glide stops without reporting an end.
    if (dragging_) {
        stopGlide();
        return;
    }
    // Each call makes one step and then shrinks the next, so the pace follows the frames and not
    // the elapsed time.
    container_->setPosition(container_->position() + scrollDistance_);
    lark::Vec2 hi = bounceable_ ? maxInset_ : maxContainerOffset();
    lark::Vec2 lo = bounceable_ ? minInset_ : minContainerOffset();
    lark::Vec2 at = container_->position();
    scrollDistance_ = scrollDistance_ * kGlideDecayPerFrame;
    // The container is already there; this call applies the limits when bouncing is off and tells
    // the delegate.
    setContentOffset(at, false);
    bool slow = std::fabs(scrollDistance_.x) <= kGlideRestSpeed &&
                std::fabs(scrollDistance_.y) <= kGlideRestSpeed;
    // Tested on the position before any clamping, so a step past an end is noticed even when
    // `setContentOffset` has pulled the container back.
    bool atBounds = at.x >= hi.x || at.x <= lo.x || at.y >= hi.y || at.y <= lo.y;
    if (slow || atBounds) {
        stopGlide();
        if (delegate_) delegate_->scrollViewDidScrollEnd(this);
    }
}

// --- drawing ------------------------------------------------------------------------------

lark::Rect DSScrollView::nestedClipRect(const lark::Rect* parent, const lark::Rect& view) {
    if (!parent) return view;
    if (!view.intersectsRect(*parent)) return *parent;
    // The overlap of both rectangles: a view from x 0 to 200 inside a clip from 150 to 400 leaves
    // 150 to 200, so a nested view cannot draw outside the one around it.
    float left = std::max(view.minX(), parent->minX());
    float bottom = std::max(view.minY(), parent->minY());
    float right = std::min(view.maxX(), parent->maxX());
    float top = std::min(view.maxY(), parent->maxY());
    return {left, bottom, right - left, top - bottom};
}

void DSScrollView::beforeDraw(lark::Renderer& renderer) {
    scissorPushed_ = false;
    if (!clippingToBounds_) return;
    lark::Rect view = getViewRect();
    // Read before the push, while the renderer still holds the surrounding clip.
    lark::Rect parent = renderer.scissorRect();
    renderer.pushScissor(nestedClipRect(renderer.isScissorEnabled() ? &parent : nullptr, view));
    // Remembers the push itself, so `afterDraw` stays balanced even if `clippingToBounds_` changes
    // while the children are drawn.
    scissorPushed_ = true;
}

void DSScrollView::afterDraw(lark::Renderer& renderer) {
    // The parent's clip (or none) comes back with the pop.
    if (scissorPushed_) renderer.popScissor();
    scissorPushed_ = false;
}

void DSScrollView::visit(lark::Renderer& renderer, const lark::AffineTransform& parentToWorld,
                         bool parentDirty) {
    if (!isVisible()) {
        Layer::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    // The clip has to enclose the whole visit, because the container and its children are drawn
    // inside it.
    beforeDraw(renderer);
    Layer::visit(renderer, parentToWorld, parentDirty);
    afterDraw(renderer);
}
