#pragma once
// A window onto a larger node: the container, which one finger drags along the view's
// direction and which is drawn only inside the view.
//
// Geometry. The scroll view is a layer whose lower-left corner is its position and whose
// own rectangle is `viewSize()`. The container is a child whose lower-left corner sits at
// the content offset (`contentOffset()`, in the scroll view's coordinates): offset (0, 0)
// shows the container's lower-left part; (viewWidth − contentWidth, 0) shows its right
// end. `setContentSize` / `contentSize()` are the container's size (the scrollable
// extent), unlike other nodes. The offsets that keep the view covered run from
// `minContainerOffset()` = view − content × zoom up to `maxContainerOffset()` = (0, 0).
// Content goes into `container()`, not into the scroll view itself.
//
// Touches. Every touch that begins inside the view rectangle (and while the view and its
// ancestors are visible) is claimed. The first of them drags: its moves drag the container
// by the finger's movement along the allowed axis, as long as the finger is inside the view.
// A finger that comes down while another drags is claimed too but never drags (a drag stays
// one finger's): it is a tap of its own, with its own start point and its own tap slop, so a
// thumb resting on the view blocks no tap beside it. Priority 0 and no swallowing by default
// (like any layer, settable). `isTouchMoved(touch)` tells whether that finger has gone
// farther than the tap slop (7/160 inch on the device: the view's dpi and scale turn it into
// points), which subclasses use to tell taps from drags; `beganWhileGliding(touch)` whether
// it came down while the view glided. The handlers are virtual: a subclass overrides them and
// calls these. With `setFollowsAfterSlop(true)` the content stays put until the dragging
// finger has passed the slop, and the move that passes it moves nothing either, so the
// content never jumps by the slop (a paging strip wants that).
//
// Bouncing. A bounceable view (the default) takes any offset and, when a drag ends out of
// range, glides back into range in 0.15 s (`released`, which a subclass that places the
// content itself overrides). A view that is not bounceable clamps every offset it is given.
//
// Clipping. While clipping (the default), `visit` pushes the view rectangle on the
// renderer's scissor stack around the whole subtree, so nested clips intersect.
//
// Every offset change (a drag, `setContentOffset`, each frame of an animated scroll, a
// zoom) is reported to the delegate's `scrollViewDidScroll`.
//
// Ownership: the scroll view owns its container (a child). The delegate is only pointed to.
//
//     auto* strip = lark::ScrollView::create({1024, 300});
//     strip->setDirection(lark::ScrollView::Direction::Horizontal);
//     strip->setContentSize({2400, 300});
//     strip->container()->addChild(cards);
//     strip->setContentOffset({1024 - 2400, 0});
//     strip->setContentOffset({0, 0}, true);   // slides in
#include <vector>

#include "base/Geometry.h"
#include "scene/Layer.h"

namespace lark {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };
    /// Length of a bounce back into range, and of `setContentOffset(offset, true)`.
    static constexpr float kAnimatedScrollDuration = 0.15f;
    static constexpr float kTapSlopInches = 7.0f / 160.0f;

    /// A 200 x 200 view with a plain container.
    static ScrollView* create();
    /// Null container: a plain node is made.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(Size viewSize, Node* container);

    // --- geometry -------------------------------------------------------------------------
    Size viewSize() const { return viewSize_; }
    void setViewSize(Size size);
    Node* container() const { return container_; }
    /// Replaces the container (null ignored); it is placed by its lower-left corner.
    void setContainer(Node* container);
    /// The container's size.
    void setContentSize(Size size) override;
    Size contentSize() const;

    Direction direction() const { return direction_; }
    virtual void setDirection(Direction direction) { direction_ = direction; }

    Vec2 contentOffset() const;
    /// Animated: glides there in kAnimatedScrollDuration.
    void setContentOffset(Vec2 offset, bool animated = false);
    /// Glides to `offset` in `duration` seconds (0 or less: at once).
    void setContentOffsetInDuration(Vec2 offset, float duration);
    bool isAnimatingScroll() const { return animating_; }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }

    /// The container's scale; kept inside [min, max] (both 1 by default) around the view's
    /// centre.
    float zoomScale() const;
    void setZoomScale(float scale);
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float minScale() const { return minScale_; }
    float maxScale() const { return maxScale_; }

    /// The view rectangle in world coordinates.
    Rect viewRect() const;
    /// Whether a child of the container shows in the view (by its bounding box).
    bool isNodeVisible(const Node* node) const;

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    // --- touches --------------------------------------------------------------------------
    /// Switching touches off also forgets the touches being tracked.
    void setTouchEnabled(bool enabled);
    bool isDragging() const { return touch_ != nullptr; }
    /// The dragging (or last dragging) touch went farther than the tap slop.
    bool isTouchMoved() const { return touchMoved_; }
    /// Whether `touch` is the one that drags.
    bool isTracking(const Touch* touch) const { return touch && touch == touch_; }
    /// Whether this view holds `touch` (dragging or not).
    bool isClaimed(const Touch* touch) const;
    /// Whether that claimed finger went farther than the tap slop from where it began.
    bool isTouchMoved(const Touch* touch) const;
    /// Whether that claimed finger came down while the view glided to an offset.
    bool beganWhileGliding(const Touch* touch) const;
    /// Number of fingers the view holds.
    int claimedCount() const { return static_cast<int>(fingers_.size()); }
    /// The tap slop in design points for the director's view (7 points without one).
    static float tapSlop();
    /// Whether the content waits until the dragging finger has passed the tap slop (see above).
    void setFollowsAfterSlop(bool waits) { followsAfterSlop_ = waits; }
    bool followsAfterSlop() const { return followsAfterSlop_; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    void onExit() override;

protected:
    /// The offset changed; reports to the delegate. Subclasses extend it.
    virtual void scrolled();
    /// The dragging finger lifted (or was cancelled), and is forgotten. By default a bounceable
    /// view glides back into range.
    virtual void released(bool cancelled);
    /// Back into range along the allowed axes (when out of it).
    void relocateContainer(bool animated);
    bool isShownOnScreen() const;

private:
    static constexpr int kAnimatedScrollTag = 0x5C0115;
    Vec2 clampedOffset(Vec2 offset, bool allowedAxesOnly) const;
    void stopAnimatedScroll();
    void finishAnimatedScroll();
    struct Finger {
        Touch* touch;        // retained while held
        bool moved;          // went farther than the tap slop
        bool beganGliding;
    };
    const Finger* fingerOf(const Touch* touch) const;
    void forgetTouch();
    void forgetFingers();
    void finishTouch(Touch* touch, bool cancelled);

    Size viewSize_;
    Node* container_ = nullptr;   // a child
    Direction direction_ = Direction::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool animating_ = false;
    bool followsAfterSlop_ = false;
    float minScale_ = 1, maxScale_ = 1;

    std::vector<Finger> fingers_;   // every finger held, in the order they came down
    Touch* touch_ = nullptr;      // the dragging one, retained while tracked
    Vec2 startPoint_;             // world
    Vec2 lastPoint_;              // world
    bool touchMoved_ = false;
};

}  // namespace lark
