#pragma once
// A clipped window (the view) onto a larger node (the container) that one finger drags and
// flings, and two fingers pinch.
//
// Geometry. The scroll view is a layer: its position is its lower-left corner and its own
// content size is the view size. The container sits inside with its lower-left corner at
// the content offset; its scale is the zoom scale. `setContentSize` / `getContentSize` are the
// container's size, the scrollable extent. Offsets that keep the view covered run from
// `minContainerOffset()` = view − content × zoom up to `maxContainerOffset()` = (0, 0). Content
// goes into the container: `addChild` on the scroll view puts it there.
//
// Touches. Registered at the layer's priority without swallowing. A finger that begins
// inside the view rectangle is tracked (two at most). One finger drags once it has moved
// 7/160 inch (the view's dots per inch and scale turn that into points); the event that
// crosses the threshold does not move the content, so nothing jumps. A second finger, before
// the first has dragged, turns the gesture into a pinch within [min scale, max scale].
//
// Gliding. Releasing a dragged finger glides the container by the last movement, decaying by
// 0.95 each frame (counted in frames, whatever their length). It stops when the movement is
// 1 point or less, or when the offset reaches the bounds (the bounce insets, 20 % of the view
// beyond the offset range, when bounceable; the offset range otherwise), and then tells the
// delegate `scrollViewDidScrollEnd`. The container is left where it stopped: the delegate
// decides where it goes (a gallery snaps to a page). A release without an accepted movement
// does not glide and reports no end, unless its finger stopped a glide: that glide's end is
// reported at the lift, so a touch never leaves the content where the glide was cut off. A
// cancelled drag ends the same way. Nothing is scheduled while at rest.
//
// Clipping. While clipping (the default) the whole subtree is drawn inside the view
// rectangle, intersected with any scissor already in force; a parent scissor that the view
// rectangle does not meet stays in force unchanged.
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
#include <vector>

#include "base/Geometry.h"
#include "scene/Layer.h"

namespace lark {
class Renderer;
}

class DSScrollView;

class DSScrollViewDelegate {
public:
    virtual ~DSScrollViewDelegate() {}
    virtual void scrollViewDidScroll(DSScrollView* view) = 0;
    virtual void scrollViewDidZoom(DSScrollView* view) = 0;
    /// A fling has come to rest, or a finger that stopped one (or a cancelled drag) is gone.
    virtual void scrollViewDidScrollEnd(DSScrollView* view) = 0;
};

enum DSScrollViewDirection {
    DSScrollViewDirectionHorizontal = 0,
    DSScrollViewDirectionVertical = 1,
    DSScrollViewDirectionBoth = 2,
};

class DSScrollView : public lark::Layer {
public:
    static constexpr float kDragThresholdInches = 7.0f / 160.0f;
    static constexpr float kGlideDecayPerFrame = 0.95f;
    /// A glide ends once both components of the per-frame movement are at most this (points).
    static constexpr float kGlideRestSpeed = 1.0f;
    /// How far beyond the offset range a bounceable glide may go, as a fraction of the view.
    static constexpr float kBounceInsetFraction = 0.2f;
    static constexpr float kAnimatedScrollDuration = 0.15f;
    static constexpr int kMaxTrackedTouches = 2;

    /// A 200 x 200 view with a plain container.
    static DSScrollView* create();
    /// A null container: a plain layer placed by its lower-left corner is made.
    static DSScrollView* create(lark::Size viewSize, lark::Node* container);
    ~DSScrollView() override;
    bool init() override;
    bool initWithViewSize(lark::Size viewSize, lark::Node* container);

    // --- geometry -------------------------------------------------------------------------
    /// Replaces the container (null ignored): every child goes, the node is placed by its
    /// lower-left corner, and the view size is applied again.
    void setContainer(lark::Node* container);
    lark::Node* getContainer() const { return container_; }
    void setViewSize(lark::Size size);
    lark::Size getViewSize() const { return viewSize_; }
    /// The container's size; setting it recomputes the bounce insets.
    void setContentSize(lark::Size size) override;
    lark::Size getContentSize() const;
    lark::Vec2 maxContainerOffset() const { return {0, 0}; }
    lark::Vec2 minContainerOffset() const;
    lark::Vec2 getMinInset() const { return minInset_; }
    lark::Vec2 getMaxInset() const { return maxInset_; }

    virtual void setDirection(DSScrollViewDirection direction) { direction_ = direction; }
    DSScrollViewDirection getDirection() const { return direction_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setClippingToBounds(bool clipping) { clippingToBounds_ = clipping; }
    bool isClippingToBounds() const { return clippingToBounds_; }
    void setDelegate(DSScrollViewDelegate* delegate) { delegate_ = delegate; }
    DSScrollViewDelegate* getDelegate() const { return delegate_; }

    // --- offset and zoom ------------------------------------------------------------------
    /// Animated: over 0.15 s. A view that is not bounceable clamps the offset into range.
    void setContentOffset(lark::Vec2 offset, bool animated = false);
    void setContentOffsetInDuration(lark::Vec2 offset, float duration);
    lark::Vec2 getContentOffset() const;

    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float duration);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    /// Brings the container back into the offset range along the allowed axes.
    void relocateContainer(bool animated);
    /// Whether `node` (a child of the container) shows in the view.
    bool isNodeVisible(lark::Node* node) const;
    /// The view in world coordinates, after the scales of this view and its ancestors.
    lark::Rect getViewRect() const;

    bool isDragging() const { return dragging_; }
    bool isTouchMoved() const { return touchMoved_; }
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

    void visit(lark::Renderer& renderer, const lark::AffineTransform& parentToWorld,
               bool parentDirty) override;

    // --- rules, on their own --------------------------------------------------------------
    /// Whether a finger that moved `distance` points along the allowed axis counts as a
    /// drag, on a screen of `dpi` dots per inch showing `scaleX` x `scaleY` pixels per point.
    static bool passesDragThreshold(float distance, float scaleX, float scaleY, float dpi);
    /// The clip for a view rectangle inside the clip already in force (`parent`, null when
    /// none): their intersection when they meet, else the parent's clip unchanged.
    static lark::Rect nestedClipRect(const lark::Rect* parent, const lark::Rect& view);

private:
    void updateInset();
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(lark::Node* node);
    void deaccelerateScrolling(float dt);
    void startGlide();
    void stopGlide();
    void lastFingerGone(bool endsAnyway);
    void beforeDraw(lark::Renderer& renderer);
    void afterDraw(lark::Renderer& renderer);
    bool isTracked(const lark::Touch* touch) const;
    void forget(lark::Touch* touch);
    void forgetAllTouches();
    lark::Vec2 axisOnly(lark::Vec2 move) const;

    DSScrollViewDelegate* delegate_ = nullptr;
    DSScrollViewDirection direction_ = DSScrollViewDirectionBoth;
    bool dragging_ = false;
    lark::Node* container_ = nullptr;
    bool touchMoved_ = false;
    lark::Vec2 maxInset_;
    lark::Vec2 minInset_;
    bool bounceable_ = true;
    bool clippingToBounds_ = true;
    lark::Vec2 scrollDistance_;
    lark::Vec2 touchPoint_;
    float touchLength_ = 0;
    std::vector<lark::Touch*> touches_;   // retained
    lark::Size viewSize_;
    float minScale_ = 1, maxScale_ = 1;
    bool scissorPushed_ = false;
    bool gliding_ = false;
    bool glideCutOff_ = false;   // a finger stopped the glide: its end is still owed
};
