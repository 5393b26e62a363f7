/*
 * Keeps a tree of retained children and turns their positions, scales, rotations and z-orders into
 * draw calls. Setters only raise dirty flags; the matrices are worked out when asked for or when
 * `visit` walks down the tree, passing each parent's world transform and dirty state to its
 * children. Entering, leaving and cleaning up spread from a node to its children by way of copied
 * lists, so callbacks may edit the tree. Timers and actions are handed to the director's scheduler
 * and action manager with the node as target, and are paused whenever the node is off stage or
 * paused.
 */
#include "scene/Node.h"

#include <cmath>
#include <utility>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace lark {

namespace {
// Breaks ties between equal z-orders: later arrivals are drawn later.
uint64_t gOrderOfArrival = 0;

// Calls `f` for each current child, safe against the callbacks adding or removing children:
// the list is copied and every entry kept alive until the walk is over.
template <typename F>
void forEachChildSafely(const Node* parent, const std::vector<Node*>& children, F f) {
    if (children.empty()) return;
    std::vector<Node*> snapshot = children;
    for (Node* c : snapshot) c->retain();
    // A child that an earlier callback removed no longer has this parent and is skipped. One added
    // during the walk is not in the copy, so it gets no call from here.
    for (Node* c : snapshot)
        if (c->parent() == parent) f(c);
    for (Node* c : snapshot) c->release();
}
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node()
    : scheduler_(Director::instance()->scheduler()),
      actionManager_(Director::instance()->actionManager()) {}

// Timers go first because their callbacks may hold a plain pointer to this node. A child can
// outlive its parent if someone else retains it, so its back pointer is cleared before the
// release.
Node::~Node() {
    scheduler_->unscheduleAllForTarget(this);
    actionManager_->removeAllActionsFromTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
}

bool Node::init() { return true; }

// --- geometry -----------------------------------------------------------------------------

void Node::setTransformDirty() {
    // Two caches go stale together: the local matrix, and the world matrix built from it. Children
    // are not marked here; `visit` tells them through its `parentDirty` argument.
    transformDirty_ = true;
    worldDirty_ = true;
}

void Node::setPosition(Vec2 position) {
    position_ = position;
    setTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchorPoint_ = anchor;
    // This product depends on both anchor and size, so `setContentSize` works it out again too. A
    // 200 by 100 node with anchor (0.5, 0.5) gets (100, 50).
    anchorInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
    setTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    setTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    anchorInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
    setTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    setTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    setTransformDirty();
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    float x = position_.x, y = position_.y;
    // Ignoring the anchor puts the lower-left corner at the position; turning and scaling
    // still happen around the anchor point.
    if (ignoreAnchor_) {
        // Moves the target of the anchor, not the corner. With position (0, 0), anchor points
        // (100, 50) and scale 1, the corner lands at 100 - 100 = 0. At scale 2 it lands at 100 -
        // 200 = -100, since the node grows around its anchor.
        x += anchorInPoints_.x;
        y += anchorInPoints_.y;
    }
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        double radians = static_cast<double>(rotation_) * M_PI / 180.0;
        cosR = static_cast<float>(std::cos(radians));
        sinR = static_cast<float>(std::sin(radians));
    }
    // Clockwise rotation with y up: (1, 0) turns towards (0, -1).
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    // Chosen so that the anchor point maps exactly onto (x, y). With position (100, 50), anchor
    // points (20, 10), scale 2 and no rotation, tx = 100 - 40 = 60 and ty = 50 - 20 = 30; content
    // point (20, 10) then goes to (100, 50).
    t.tx = x - (t.a * anchorInPoints_.x + t.c * anchorInPoints_.y);
    t.ty = y - (t.b * anchorInPoints_.x + t.d * anchorInPoints_.y);
    transform_ = t;
    transformDirty_ = false;
    // The reference is to the cached member, so its contents change when this is next called after
    // a setter. Copy it to keep an old value.
    return transform_;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverse(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Walks up to the root, putting each ancestor's matrix on the left. It does not use the matrix
    // kept by `visit`, so the result is current even before the next frame is drawn, at a cost
    // that grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // Shifts the origin from the lower-left corner to the anchor: with anchor points (50, 50),
    // node point (70, 50) becomes (20, 0).
    return convertToNodeSpace(worldPoint) - anchorInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorInPoints_);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->location()) : Vec2();
}

Rect Node::boundingBox() const {
    // Covers this node's own content size only; children that stick out do not enlarge it.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- look ---------------------------------------------------------------------------------

void Node::setVisible(bool visible) { visible_ = visible; }
void Node::setColor(Color3B color) { color_ = color; }
void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

uint8_t Node::displayedOpacity() const {
    // The parent's switch decides, not this node's own. The recursion ends at the first node whose
    // parent does not cascade, so ancestors above that have no effect.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // The product is computed as int, so it cannot overflow a byte before the division, which
    // rounds down: 128 under a displayed 128 gives 16384 / 255 = 64.
    return static_cast<uint8_t>(opacity_ * parent_->displayedOpacity() / 255);
}

Color3B Node::displayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->displayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

// --- children -----------------------------------------------------------------------------

void Node::setZOrder(int z) {
    // With a parent, the change must go through it so that the list is marked for sorting. Without
    // one the value is just stored, and `addChild(child)` uses it later.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        zOrder_ = z;
}

void Node::addChild(Node* child) {
    // Null is passed on so that the three-argument form does the logging.
    if (child) addChild(child, child->zOrder_, child->tag_);
    else addChild(child, 0, kInvalidTag);
}

void Node::addChild(Node* child, int z) {
    addChild(child, z, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("Node: addChild with a null child ignored");
        return;
    }
    // The second test catches a root being added to itself, which has no parent and would
    // otherwise pass.
    if (child->parent_ || child == this) {
        log("Node: addChild of a node that already has a parent ignored");
        return;
    }
    // This reference is the one the parent owns; removal or the parent's destructor gives it back.
    child->retain();
    child->tag_ = tag;
    insertChild(child, z);
    child->parent_ = this;
    // The child's kept world matrix may come from another parent, so it must be rebuilt even if
    // nothing here moved.
    child->worldDirty_ = true;
    // The parent is already set, so the child's callbacks can use it. If this node is off stage,
    // the child enters later, along with it.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    // The counter is shared by all nodes and never repeats in practice, so two siblings do not
    // compare equal and their order is fully determined.
    child->orderOfArrival_ = ++gOrderOfArrival;
    children_.push_back(child);
    reorderDirty_ = true;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = z;
    child->orderOfArrival_ = ++gOrderOfArrival;
    reorderDirty_ = true;
}

void Node::sortAllChildren() const {
    if (!reorderDirty_) return;
    // Insertion sort: stable, in place (no allocation), fast on the nearly sorted lists
    // that single re-orders leave.
    for (size_t i = 1; i < children_.size(); ++i) {
        Node* n = children_[i];
        size_t j = i;
        // Larger entries shift right until the place for `n` is found. Z-orders 0, 2, 1 become 0,
        // 1, 2 with one shift.
        while (j > 0 && (children_[j - 1]->zOrder_ > n->zOrder_ ||
                         (children_[j - 1]->zOrder_ == n->zOrder_ &&
                          children_[j - 1]->orderOfArrival_ > n->orderOfArrival_))) {
            children_[j] = children_[j - 1];
            --j;
        }
        children_[j] = n;
    }
    reorderDirty_ = false;
}

const std::vector<Node*>& Node::children() const {
    sortAllChildren();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    // Going through `children()` sorts first, so with duplicate tags the lowest in z-order wins.
    for (Node* c : children())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children())
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Exit and cleanup run while the child is still attached, so its callbacks can reach the
    // parent. Exit comes first, and a child that is off stage skips it.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The callbacks may have changed the list (or removed the child already).
    for (size_t i = 0; i < children_.size(); ++i) {
        // If a callback already removed the child, the search finds nothing and the parent's
        // reference is not given up twice.
        if (children_[i] == child) {
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            child->parent_ = nullptr;
            // Released at the end of the frame: the child (or something under it) may be
            // the one whose callback is removing it.
            child->autorelease();
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (!child) {
        log("Node: removeChildByTag: no child with tag %d", tag);
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    forEachChildSafely(this, children_, [cleanup](Node* c) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
    });
    std::vector<Node*> old;
    // The list is emptied before any child is detached, and each child then gives up the parent's
    // reference through the pool.
    old.swap(children_);
    for (Node* c : old) {
        if (c->parent_ != this) continue;
        c->parent_ = nullptr;
        c->autorelease();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// --- life ---------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so a child added from an `onEnter` callback enters at
    // once in `addChild`.
    running_ = true;
    // A node paused by hand stays paused when it comes on stage, until `resume()`.
    if (!paused_) {
        scheduler_->resumeTarget(this);
        actionManager_->resumeTarget(this);
    }
    forEachChildSafely(this, children_, [](Node* c) {
        // Skips a child that a callback already brought on stage, so it does not enter twice.
        if (!c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(this, children_, [](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExit() {
    // Timers and actions are paused, not dropped, so a node removed without cleanup picks them up
    // again when it next enters.
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    running_ = false;
    forEachChildSafely(this, children_, [](Node* c) {
        if (c->running_) c->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    // Goes down to children whether or not they are running.
    forEachChildSafely(this, children_, [](Node* c) { c->cleanup(); });
}

// --- drawing ------------------------------------------------------------------------------

void drawFrame(Renderer& renderer, Node* scene) {
    renderer.beginFrame();
    // The root's parent never moves: only nodes that changed (or were last drawn elsewhere)
    // work out their world transforms again.
    if (scene) scene->visit(renderer, AffineTransform::identity(), false);
    renderer.endFrame();
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!visible_) {
        // Recompute on the next visible frame: the parent may move meanwhile.
        if (parentDirty) worldDirty_ = true;
        return;
    }
    // Taken before the flag is cleared, then handed to every child below: one moved node makes its
    // visible subtree recompute, while unchanged branches reuse their matrices.
    bool dirty = parentDirty || worldDirty_;
    if (dirty) {
        worldTransform_ = parentToWorld.concat(nodeToParentTransform());
        worldDirty_ = false;
    }
    sortAllChildren();
    size_t i = 0;
    // Relies on the sort just above. With z-orders -1, 0, 3 the loop stops at index 1, this node
    // draws itself, and the second loop goes on from there.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, worldTransform_, dirty);
    draw(renderer, worldTransform_);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, worldTransform_, dirty);
    // Drawn into a render texture from another root: the next visit on screen works the
    // transform out again (for this node and, through `dirty`, everything under it).
    if (renderer.isDrawingToTarget()) worldDirty_ = true;
}

void Node::draw(Renderer&, const AffineTransform&) {}

// --- actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction with a null action ignored");
        return nullptr;
    }
    // An action started off stage or while paused is added in the paused state and waits for
    // `onEnter` or `resume`.
    actionManager_->addAction(action, this, ownTimersPaused());
    return action;
}

void Node::stopAction(Action* action) {
    // Ignores an action that was started on another node.
    if (action && action->originalTarget() == this) actionManager_->removeAction(action);
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }

unsigned Node::numberOfRunningActions() const {
    return actionManager_->numberOfRunningActionsInTarget(this);
}

// --- timers -------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a plain pointer to this node, which is why the destructor must
    // unschedule. The call is virtual, so a subclass's `update` runs.
    scheduler_->scheduleUpdate([this](float dt) { update(dt); }, this, priority,
                               ownTimersPaused());
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(TimerCallback callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    if (!callback) {
        log("Node: schedule of \"%s\" without a callback ignored", key.c_str());
        return;
    }
    scheduler_->schedule(std::move(callback), this, key, interval, repeat, delay,
                         ownTimersPaused());
}

void Node::scheduleOnce(TimerCallback callback, const std::string& key, float delay) {
    // A repeat of 0 means no further runs after the first.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllSelectors() { scheduler_->unscheduleAllForTarget(this); }

void Node::pause() {
    // The flag outlives the calls below: `onEnter` and newly added timers or actions check it as
    // well.
    paused_ = true;
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Off stage only the flag is cleared; `onEnter` then does the resuming, so nothing runs before
    // the node is on stage.
    if (!running_) return;
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

}  // namespace lark
