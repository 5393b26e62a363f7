#pragma once
// The element of the scene graph: a place, a size, a look and a list of children.
//
// Geometry. `position` is where the anchor point stands in the parent's coordinates;
// `anchorPoint` is a fraction of the content size ((0, 0) lower-left, (0.5, 0.5) centre);
// rotation (degrees, clockwise) and scale turn and stretch around the anchor point. A node
// that ignores the anchor for positioning (layers, scenes) puts its lower-left corner at
// `position` and still turns around its anchor. Defaults: a plain node's anchor is (0, 0);
// subclasses that centre themselves (sprites, labels, menu items) set (0.5, 0.5) through
// `setDefaultAnchorPoint`. `boundingBox()` is the content rectangle through the
// node-to-parent transform.
//
// Children are kept in z-order; equal z-orders keep the order in which they were added (or
// last re-ordered). Children with z < 0 are drawn before their parent, the rest after.
//
// Life: created → enters the stage (`onEnter`) → entry finished (`onEnterTransitionDidFinish`,
// right after, no transitions) → steps (actions, timers, `update`) → leaves the stage
// (`onExit`) → `cleanup` (actions and timers dropped) when removed for good. A node's
// actions and timers only run while it is on stage and not paused; `pause()` stops this
// node's own actions and timers (children go on), `resume()` lets them go on with the time
// they had left.
//
// Ownership: a node retains its children and only points to its parent. A removed child is
// released through the autorelease pool, at the end of the frame, so a node may remove
// itself (or its parent) from inside its own callbacks and still return safely. Actions given to
// `runAction` belong to the director's action manager; timers to its scheduler. Both are
// dropped by `cleanup()` and by the destructor.
//
//     auto* holder = lark::Node::create();
//     holder->setPosition({100, 50});
//     holder->addChild(badge, 2, kBadgeTag);
//     holder->runAction(lark::MoveBy::create(0.3f, {0, 40}));
//     holder->scheduleOnce([this](float) { next(); }, "next", 1.5f);
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace lark {

class Action;
class ActionManager;
class Renderer;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = UINT_MAX;
    using TimerCallback = std::function<void(float dt)>;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- geometry -------------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float positionX() const { return position_.x; }
    float positionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    Vec2 anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchor);
    /// The anchor in points of the content (anchorPoint × contentSize).
    Vec2 anchorPointInPoints() const { return anchorInPoints_; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore);

    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// The x scale (the common case of a uniform scale).
    float scale() const { return scaleX_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    /// Degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees);

    /// Content rectangle (0, 0, contentSize) in the parent's coordinates.
    Rect boundingBox() const;

    const AffineTransform& nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// As above, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    /// A touch's location in this node's space.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- look -----------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color);
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    /// When on, children multiply their opacity (colour) by this node's displayed one.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Opacity and colour after the cascade of the ancestors that cascade.
    uint8_t displayedOpacity() const;
    Color3B displayedColor() const;

    // --- identity -------------------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void* userData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // --- children -------------------------------------------------------------------------
    int zOrder() const { return zOrder_; }
    /// Re-orders this node among its siblings (it goes last among equal z-orders).
    void setZOrder(int z);
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int z);
    /// The first child with this tag (in z-order), or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    /// Children sorted by (z-order, order of arrival).
    const std::vector<Node*>& children() const;
    size_t childrenCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    /// Sorts the children now if an add or re-order left them unsorted.
    void sortAllChildren() const;

    // --- life -----------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    /// Stops this node's actions and timers, and those of its children.
    virtual void cleanup();

    // --- drawing --------------------------------------------------------------------------
    /// Draws this subtree: skips invisible nodes, draws children with z < 0, then `draw`,
    /// then the other children. World transforms are kept between frames and worked out
    /// again only below a node that changed. `parentDirty` says the parent's world transform
    /// changed since the last visit (pass true when visiting a subtree on its own, e.g. into
    /// a render texture; such a visit leaves the subtree to be worked out again on screen).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    /// Draws this node alone; `nodeToWorld` maps content points to world points.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    /// The world transform computed by the last visit.
    const AffineTransform& lastWorldTransform() const { return worldTransform_; }
    /// The drawing context was lost: rebuild GL objects this node owns (default: none).
    virtual void reloadGraphics() {}

    // --- actions --------------------------------------------------------------------------
    /// Starts `action` on this node and returns it (null is refused, logged).
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // --- timers ---------------------------------------------------------------------------
    /// Calls `update(dt)` every frame (lower priorities first; actions run before all).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// Per-frame step, called once `scheduleUpdate()` was asked for.
    virtual void update(float dt);

    /// Runs `callback` every `interval` seconds (0: every frame), first after `delay`
    /// (when given) and then `repeat` more times (kRepeatForever: until unscheduled).
    /// A key already scheduled on this node takes the new settings.
    void schedule(TimerCallback callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    /// Once, `delay` seconds from now.
    void scheduleOnce(TimerCallback callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Member-function forms: the method itself is the key.
    template <typename T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, methodKey(method), interval,
                 repeat, delay);
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0, 0, delay);
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) { unschedule(methodKey(method)); }
    template <typename T>
    bool isScheduled(void (T::*method)(float)) const { return isScheduled(methodKey(method)); }
    /// Drops every timer of this node, `update` included.
    void unscheduleAllSelectors();

    /// Stops this node's own timers and actions (children go on) until `resume()`.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    Scheduler* scheduler() const { return scheduler_; }
    ActionManager* actionManager() const { return actionManager_; }

protected:
    /// For subclasses whose natural anchor is not (0, 0): sets it without side effects.
    void setDefaultAnchorPoint(Vec2 anchor) { setAnchorPoint(anchor); }
    /// Marks the cached transforms stale (subclasses with their own geometry call it).
    void setTransformDirty();

    template <typename M>
    static std::string methodKey(M method) {
        char bytes[sizeof method];
        std::memcpy(bytes, &method, sizeof method);
        return std::string("\x01", 1) + std::string(bytes, sizeof method);
    }

private:
    void insertChild(Node* child, int z);
    bool ownTimersPaused() const { return paused_ || !running_; }

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorInPoints_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    bool worldDirty_ = true;
    AffineTransform worldTransform_;

    bool visible_ = true;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    Color3B color_;
    uint8_t opacity_ = 255;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    int zOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    mutable std::vector<Node*> children_;
    mutable bool reorderDirty_ = false;
    Node* parent_ = nullptr;

    bool running_ = false;
    bool paused_ = false;

    Scheduler* scheduler_;
    ActionManager* actionManager_;
};

/// One frame of `scene` (null: an empty frame) on `renderer`: beginFrame, the scene's visit
/// from the identity transform, endFrame. The walk over the tree lives here, on the scene side,
/// so the renderer knows no node.
void drawFrame(Renderer& renderer, Node* scene);

}  // namespace lark
