/*
 * Scrolls by moving one child, the container, whose position is the content offset itself; no
 * second copy of the offset is kept. Drags, zooms and immediate sets all go through
 * setContentOffset, which stops a running glide, clamps if needed, moves the container and
 * reports. A glide instead pairs a tagged action on the container with a keyed per-frame timer on
 * this view, and the two are started and ended together under the animating_ flag. Touches are
 * held in a list, with touch_ singling out the one that drags. When it ends, released decides
 * whether to glide back into range.
 */
#include "ui/ScrollView.h"

#include <algorithm>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/View.h"

namespace lark {

namespace {
// Names the per-frame report timer; kAnimatedScrollTag names the action it accompanies.
const char* const kAnimatedScrollKey = "lark.scrollview.animated";
}

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return createAutoreleasedWith<ScrollView>(
        [&](ScrollView& o) { return o.initWithViewSize(viewSize, container); });
}

ScrollView::~ScrollView() {
    // The animation's end call points back here; it must not outlive this view.
    if (container_) container_->stopActionByTag(kAnimatedScrollTag);
    // The dragging touch carries two references, one for touch_ and one for its entry in fingers_,
    // so both are released.
    if (touch_) touch_->release();
    for (Finger& f : fingers_) f.touch->release();
}

bool ScrollView::init() { return initWithViewSize({200, 200}, nullptr); }

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (!Layer::init()) return false;
    setSwallowsTouches(false);
    Layer::setTouchEnabled(true);
    setViewSize(viewSize);
    setContainer(container ? container : Node::create());
    return container_ != nullptr;
}

// --- geometry -----------------------------------------------------------------------------

void ScrollView::setViewSize(Size size) {
    viewSize_ = size;
    // Calls the Node version because this class's own setContentSize resizes the container
    // instead.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_) return;
    if (container_) {
        // Must come before container_ changes, since the glide is an action on the old container.
        // The end call would otherwise be lost and the timer left running.
        stopAnimatedScroll();
        removeChild(container_, true);
    }
    container_ = container;
    container_->ignoreAnchorPointForPosition(false);
    // With the anchor at the lower-left corner, position equals offset and scaling grows the
    // content up and to the right, as minContainerOffset assumes.
    container_->setAnchorPoint({0, 0});
    addChild(container_);
}

void ScrollView::setContentSize(Size size) {
    // Layer::init sets the window size before there is a container; the view size follows.
    if (container_) container_->setContentSize(size);
}

Size ScrollView::contentSize() const { return container_ ? container_->contentSize() : Size(); }

Vec2 ScrollView::contentOffset() const { return container_ ? container_->position() : Vec2(); }

// A view 1024 wide over content 2400 wide gives −1376 at scale 1 and −3776 at scale 2.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    Size content = container_->contentSize();
    return {viewSize_.width - content.width * container_->scaleX(),
            viewSize_.height - content.height * container_->scaleY()};
}

// The upper bound is applied last, which settles the case where lo exceeds hi: a 200 view over 150
// of content has lo 50 and hi 0, and any value ends at 0. With allowedAxesOnly, an axis the finger
// cannot drag keeps its value.
Vec2 ScrollView::clampedOffset(Vec2 offset, bool allowedAxesOnly) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Content smaller than the view rests at (0, 0).
    auto clamp = [](float v, float a, float b) { return std::min(std::max(v, a), b); };
    bool x = !allowedAxesOnly || direction_ != Direction::Vertical;
    bool y = !allowedAxesOnly || direction_ != Direction::Horizontal;
    return {x ? clamp(offset.x, lo.x, hi.x) : offset.x, y ? clamp(offset.y, lo.y, hi.y) : offset.y};
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    if (!container_) return;
    // A glide left running would overwrite the new position on its next step.
    stopAnimatedScroll();
    if (!bounceable_) offset = clampedOffset(offset, false);
    container_->setPosition(offset);
    scrolled();
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    if (!container_) return;
    if (duration <= 0) {
        setContentOffset(offset, false);
        return;
    }
    stopAnimatedScroll();
    // The target is clamped before the action is built, because the steps of MoveTo do not pass
    // through setContentOffset.
    if (!bounceable_) offset = clampedOffset(offset, false);
    Action* glide = Sequence::create({MoveTo::create(duration, offset),
                                      CallFunc::create([this] { finishAnimatedScroll(); })});
    glide->setTag(kAnimatedScrollTag);
    container_->runAction(glide);
    animating_ = true;
    // Actions step before timers, so each frame reports the position it has just reached.
    schedule([this](float) { scrolled(); }, kAnimatedScrollKey);
}

// Ends a glide where it stands, with no final report; a caller that then moves the container
// reports for itself.
void ScrollView::stopAnimatedScroll() {
    if (!animating_) return;
    animating_ = false;
    if (container_) container_->stopActionByTag(kAnimatedScrollTag);
    unschedule(kAnimatedScrollKey);
}

// Runs as the last step of the glide's own sequence, so there is no action to stop. The timer goes
// first and the arrival is reported here. The flag is cleared before the report, so a delegate may
// start a new glide from it.
void ScrollView::finishAnimatedScroll() {
    animating_ = false;
    unschedule(kAnimatedScrollKey);
    scrolled();
}

void ScrollView::relocateContainer(bool animated) {
    Vec2 now = contentOffset();
    Vec2 inRange = clampedOffset(now, true);
    if (inRange != now) setContentOffset(inRange, animated);
}

float ScrollView::zoomScale() const { return container_ ? container_->scaleX() : 1.0f; }

void ScrollView::setZoomScale(float scale) {
    if (!container_) return;
    scale = std::min(std::max(scale, minScale_), maxScale_);
    float old = container_->scaleX();
    if (scale == old && container_->scaleY() == old) return;
    // Keep the point at the view's centre where it is.
    Vec2 centre(viewSize_.width * 0.5f, viewSize_.height * 0.5f);
    // Finds the content point under the view's centre, then places it there again at the new
    // scale. With a 200 wide view, offset 0 and scale 1 going to 2, that point is 100 and the new
    // offset is 100 − 200 = −100. A view that does not bounce may clamp this, which shifts the
    // point.
    Vec2 inContainer = (centre - container_->position()) / old;
    container_->setScale(scale);
    // The delegate hears of the zoom while the offset is still the old one; the scroll report
    // follows once it is corrected.
    if (delegate_) delegate_->scrollViewDidZoom(this);
    setContentOffset(centre - inContainer * scale, false);
}

Rect ScrollView::viewRect() const {
    return nodeToWorldTransform().applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node || !container_) return false;
    float zoom = zoomScale();
    if (zoom == 0) return false;
    Vec2 offset = contentOffset();
    // The view rectangle in container coordinates: offset −300 at zoom 2 with a 200 wide view
    // covers 150 to 250. The node must be a direct child of the container, as its bounding box is
    // in its parent's coordinates.
    Rect shown(-offset.x / zoom, -offset.y / zoom, viewSize_.width / zoom, viewSize_.height / zoom);
    return shown.intersectsRect(node->boundingBox());
}

void ScrollView::scrolled() {
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

// --- touches ------------------------------------------------------------------------------

float ScrollView::tapSlop() {
    View* view = Director::instance()->view();
    float dpi = view ? static_cast<float>(view->dpi()) : 160.0f;
    float pixelsPerPoint = view ? (view->scaleX() + view->scaleY()) * 0.5f : 1.0f;
    if (dpi <= 0 || pixelsPerPoint <= 0) return kTapSlopInches * 160.0f;
    // At 320 dpi the slop is 14 pixels, which is 7 points when a point spans 2 pixels.
    return kTapSlopInches * dpi / pixelsPerPoint;
}

bool ScrollView::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void ScrollView::forgetTouch() {
    if (touch_) {
        touch_->release();
        touch_ = nullptr;
    }
}

void ScrollView::forgetFingers() {
    forgetTouch();
    std::vector<Finger> fingers;
    // The list is emptied before the releases, so the view already holds no finger while they run.
    fingers.swap(fingers_);
    for (Finger& f : fingers) f.touch->release();
}

const ScrollView::Finger* ScrollView::fingerOf(const Touch* touch) const {
    for (const Finger& f : fingers_)
        if (touch && f.touch == touch) return &f;
    return nullptr;
}

bool ScrollView::isClaimed(const Touch* touch) const { return fingerOf(touch) != nullptr; }

bool ScrollView::isTouchMoved(const Touch* touch) const {
    const Finger* f = fingerOf(touch);
    return f && f->moved;
}

bool ScrollView::beganWhileGliding(const Touch* touch) const {
    const Finger* f = fingerOf(touch);
    return f && f->beganGliding;
}

void ScrollView::setTouchEnabled(bool enabled) {
    // Forgetting does not call released, so a drag cut off here starts no glide back into range.
    if (!enabled) forgetFingers();
    Layer::setTouchEnabled(enabled);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touch || isClaimed(touch) || !container_ || !isShownOnScreen()) return false;
    if (!viewRect().containsPoint(touch->location())) return false;
    touch->retain();
    // Records whether a glide was running at this moment, since the drag may stop it later.
    fingers_.push_back({touch, false, animating_});
    if (touch_) return true;   // another finger drags: this one is a tap of its own
    touch_ = touch;
    touch_->retain();
    startPoint_ = lastPoint_ = touch->location();
    touchMoved_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    // Once set, the flag stays set even if the finger returns to its start. It is kept for each
    // held finger, while the rest of this method serves only the dragging one.
    for (Finger& f : fingers_)
        if (f.touch == touch && !f.moved && touch->location().distance(touch->startLocation()) > tapSlop())
            f.moved = true;
    if (!isTracking(touch)) return;
    Vec2 point = touch->location();
    bool wasMoved = touchMoved_;
    if (!touchMoved_ && point.distance(startPoint_) > tapSlop()) touchMoved_ = true;
    // Both points are converted before subtracting, so the content keeps up with the finger in a
    // scaled or rotated view.
    Vec2 move = convertToNodeSpace(point) - convertToNodeSpace(lastPoint_);
    // Updated even for moves that are then ignored, so the content does not jump when the finger
    // comes back into the view. With a slop of 7 and waiting on, a finger going 5, 9, 12 moves the
    // content only by the last 3.
    lastPoint_ = point;
    if (followsAfterSlop_ && !wasMoved) {
        // From now on the content is the finger's.
        if (touchMoved_) stopAnimatedScroll();
        return;
    }
    if (!viewRect().containsPoint(point)) return;
    if (direction_ == Direction::Horizontal) move.y = 0;
    if (direction_ == Direction::Vertical) move.x = 0;
    if (move == Vec2()) return;
    setContentOffset(contentOffset() + move, false);
}

void ScrollView::finishTouch(Touch* touch, bool cancelled) {
    for (size_t i = 0; i < fingers_.size(); ++i) {
        if (fingers_[i].touch != touch) continue;
        fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
        touch->release();
        break;
    }
    // Fingers that were only tapping stop here. When the dragging one ends, no other held finger
    // takes over; the next to come down drags.
    if (!isTracking(touch)) return;
    // Cleared before released runs, so isDragging is already false there, while touchMoved_ still
    // describes the finished drag.
    forgetTouch();
    released(cancelled);
}

void ScrollView::released(bool) {
    // Without bouncing each offset was clamped when set, so there is nothing to bring back.
    if (bounceable_) relocateContainer(true);
}

void ScrollView::onTouchEnded(Touch* touch) { finishTouch(touch, false); }

// Not through onTouchEnded: subclasses treat an end as a tap, a cancel never is one.
void ScrollView::onTouchCancelled(Touch* touch) { finishTouch(touch, true); }

void ScrollView::onExit() {
    // Drops the held touches without a bounce, as no end for them is awaited once the view is off
    // stage.
    forgetFingers();
    Layer::onExit();
}

// --- drawing ------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!isVisible() || !clipping_) {
        Layer::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    // The clip is this view's rectangle, not the container's. Each push needs its pop after the
    // subtree is drawn, or later nodes would be clipped too.
    renderer.pushScissor(toWorld.applyToRect(Rect(0, 0, viewSize_.width, viewSize_.height)));
    Layer::visit(renderer, parentToWorld, parentDirty);
    renderer.popScissor();
}

}  // namespace lark
