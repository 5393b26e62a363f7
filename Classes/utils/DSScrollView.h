#pragma once
// The engine's scroll view (lark::ScrollView: the container, its offsets and their range, the
// drag threshold, the clipping through the renderer's scissor stack) made into a strip that a
// finger flings, two fingers pinch, and that tells its delegate when a gesture has come to
// rest, so the delegate can snap the content to whole pages.
//
// What it adds to the engine's view:
// - Drags. The content waits until the finger has passed the engine's tap slop (7/160 inch),
//   and the move that passes it moves nothing, so nothing jumps.
// - Gliding. Releasing a dragged finger glides the container by its last movement, decaying
//   by 0.95 each frame (counted in frames, whatever their length). The glide stops when the
//   movement is 1 point or less, or when the offset reaches its bounds (the bounce insets,
//   20 % of the view beyond the offset range, when bounceable; the range otherwise), and the
//   delegate hears `scrollViewDidScrollEnd`. The container is left where it stopped: the
//   delegate decides where it goes. With `setGlides(false)` the end is told at the release
//   itself (a paging strip that turns one page per gesture has nowhere to glide to). A
//   release without an accepted movement does not glide and reports no end, unless its
//   finger stopped a glide: that glide's end is reported at the lift, so a touch never leaves
//   the content where the glide was cut off. A cancelled drag ends like a release without a
//   glide. Nothing is scheduled while at rest.
// - Pinching. A second finger, before the first has dragged, turns the gesture into a pinch:
//   the zoom follows the fingers' spread within [min scale, max scale], around their middle,
//   and is reported whenever the fingers ask for another scale, even one the limits refuse.
//   A third finger is refused. After a pinch the gesture does not drag again. A pinch that
//   reported anything reports its end as its pinching finger lifts (or, if the first finger
//   lifts before it, then), once: a delegate that snaps learns the content is at rest.
// - Bounceable by default, as the engine's view, but a release never glides it back into
//   range: that is the delegate's call.
//
// Every offset change is reported as `scrollViewDidScroll`; a finger that drags during an
// animated offset stops the animation and takes the content from where it is.
//
// Ownership: the container is a child (owned); tracked touches are retained while tracked.
// The delegate is only pointed to.
//
//     auto* strip = DSScrollView::create({1024, 378}, nullptr);
//     strip->setContentSize({2360, 378});
//     strip->getContainer()->addChild(pages);
//     strip->setDirection(DSScrollViewDirectionHorizontal);
//     strip->setDelegate(this);                       // hears scrollViewDidScrollEnd to snap
//     strip->setContentOffsetInDuration({-610, 0}, 0.2f);
#include "base/Geometry.h"
#include "ui/ScrollView.h"

class DSScrollView;

class DSScrollViewDelegate {
public:
    virtual ~DSScrollViewDelegate() {}
    virtual void scrollViewDidScroll(DSScrollView* view) = 0;
    virtual void scrollViewDidZoom(DSScrollView* view) = 0;
    /// A gesture has come to rest: a glide ended, a finger that stopped one lifted, a drag
    /// was cancelled, a pinch that reported anything lifted, or (without glides) a dragged
    /// finger lifted.
    virtual void scrollViewDidScrollEnd(DSScrollView* view) = 0;
};

enum DSScrollViewDirection {
    DSScrollViewDirectionHorizontal = 0,
    DSScrollViewDirectionVertical = 1,
    DSScrollViewDirectionBoth = 2,
};

class DSScrollView : public lark::ScrollView {
public:
    static constexpr float kGlideDecayPerFrame = 0.95f;
    /// A glide ends once both components of the per-frame movement are at most this (points).
    static constexpr float kGlideRestSpeed = 1.0f;
    /// How far beyond the offset range a bounceable glide may go, as a fraction of the view.
    static constexpr float kBounceInsetFraction = 0.2f;
    static constexpr int kMaxTrackedTouches = 2;

    /// A 200 x 200 view with a plain container.
    static DSScrollView* create();
    /// A null container: a plain layer placed by its lower-left corner is made.
    static DSScrollView* create(lark::Size viewSize, lark::Node* container);
    ~DSScrollView() override;
    bool initWithViewSize(lark::Size viewSize, lark::Node* container) override;

    // --- geometry (the engine's, under the names this strip has always had) ---------------
    lark::Node* getContainer() const { return container(); }
    void setViewSize(lark::Size size);
    lark::Size getViewSize() const { return viewSize(); }
    /// The container's size; setting it recomputes the bounce insets.
    void setContentSize(lark::Size size) override;
    lark::Size getContentSize() const { return contentSize(); }
    lark::Vec2 getContentOffset() const { return contentOffset(); }
    lark::Vec2 getMinInset() const { return minInset_; }
    lark::Vec2 getMaxInset() const { return maxInset_; }
    lark::Rect getViewRect() const { return viewRect(); }
    using lark::ScrollView::relocateContainer;

    void setDirection(DSScrollViewDirection direction);
    DSScrollViewDirection getDirection() const;
    void setDelegate(DSScrollViewDelegate* delegate) { delegate_ = delegate; }
    DSScrollViewDelegate* getDelegate() const { return delegate_; }
    /// Whether a release glides (the default) or reports its end at once.
    void setGlides(bool glides) { glides_ = glides; }
    bool glides() const { return glides_; }

    // --- zoom -----------------------------------------------------------------------------
    /// Zooms around the fingers while pinching, else around the middle of the view.
    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale(); }

    // --- fingers --------------------------------------------------------------------------
    /// One finger is down and may drag (not while pinching).
    bool isDragging() const;
    /// The dragging finger has passed the slop.
    bool isTouchMoved() const;
    /// The last movement of the dragging finger; while gliding, the glide's speed per frame.
    lark::Vec2 getScrollDistance() const { return scrollDistance_; }

    // --- children and switches ------------------------------------------------------------
    /// Children go into the container, placed by their lower-left corner.
    void addChild(lark::Node* child);
    void addChild(lark::Node* child, int z);
    void addChild(lark::Node* child, int z, int tag);
    /// Off also forgets the fingers being tracked.
    void setTouchEnabled(bool enabled);
    /// Pauses (resumes) the container and its children.
    void pause(lark::Ref* sender);
    void resume(lark::Ref* sender);
    using lark::Node::pause;
    using lark::Node::resume;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    void onTouchEnded(lark::Touch* touch) override;
    void onTouchCancelled(lark::Touch* touch) override;

protected:
    void scrolled() override;
    void released(bool cancelled) override;

private:
    void updateInset();
    void deaccelerateScrolling(float dt);
    void startGlide();
    void stopGlide();
    void gestureOver(bool endsAnyway);
    void forgetSecondFinger();
    void pinch();
    void pinchingFingerLifted();
    float fingerSpread() const;

    DSScrollViewDelegate* delegate_ = nullptr;
    lark::Vec2 maxInset_;
    lark::Vec2 minInset_;
    lark::Vec2 scrollDistance_;
    lark::Touch* second_ = nullptr;   // the pinching finger, retained; the first is the base's
    lark::Touch* first_ = nullptr;    // the base's finger while pinching (not retained here)
    lark::Vec2 touchPoint_;           // the fingers' middle, in this view's coordinates
    float touchLength_ = 0;           // their spread when the pinch began; 0 without one
    bool pinched_ = false;            // this gesture pinched: it drags no more
    bool pinchReported_ = false;      // the pinch reported a scroll or zoom: its end is owed
    bool glides_ = true;
    bool gliding_ = false;
    bool glideCutOff_ = false;        // a finger stopped the glide: its end is still owed
};
