// Node geometry, children order, identity and life on the stage.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "render/Renderer.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace lark::test {
namespace {

// Compares within a small tolerance, because rotated and scaled corners are computed in floating
// point and seldom come out exact. `what` names the case in the failure message.
void expectRectNear(const Rect& r, const Rect& e, const char* what) {
    EXPECT_NEAR(r.origin.x, e.origin.x, 1e-3) << what;
    EXPECT_NEAR(r.origin.y, e.origin.y, 1e-3) << what;
    EXPECT_NEAR(r.size.width, e.size.width, 1e-3) << what;
    EXPECT_NEAR(r.size.height, e.size.height, 1e-3) << what;
}

void expectPointNear(Vec2 p, Vec2 e, const char* what) {
    EXPECT_NEAR(p.x, e.x, 1e-3) << what;
    EXPECT_NEAR(p.y, e.y, 1e-3) << what;
}

class NodeTest : public StageTest {};

TEST_F(NodeTest, PlainNodeDefaults) {
    auto* n = Node::create();
    EXPECT_EQ(n->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(n->tag(), -1);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->opacity(), 255);
    EXPECT_EQ(n->color(), Color3B::white());
    EXPECT_EQ(n->userData(), nullptr);
    EXPECT_FALSE(n->isRunning());
}

TEST_F(NodeTest, BoundingBoxIsTheContentRectThroughTheNodeToParentTransform) {
    // One placement of a 20 x 10 node and the box it should have in its parent's space.
    struct Case {
        const char* name;
        Vec2 position, anchor;
        float sx, sy, rotation;
        bool ignoreAnchor;
        Rect expected;
    };
    // The anchor point lands on the position: centred, 100 - 10 = 90 and 50 - 5 = 45; at scale 2,
    // 3 the distances grow to 20 and 15, giving 80 and 35. A quarter turn swaps width and height.
    // When the anchor is ignored the unscaled lower-left corner goes to the position, but scaling
    // still happens about the anchor, here (110, 55), so at scale 2 the corner moves out to (90,
    // 45).
    const Case cases[] = {
        {"plain", {100, 50}, {0, 0}, 1, 1, 0, false, {100, 50, 20, 10}},
        {"centred", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, false, {90, 45, 20, 10}},
        {"scaled about the anchor", {100, 50}, {0.5f, 0.5f}, 2, 3, 0, false, {80, 35, 40, 30}},
        {"mirrored", {100, 50}, {0, 0}, -1, 1, 0, false, {80, 50, 20, 10}},
        {"turned a quarter", {100, 50}, {0.5f, 0.5f}, 1, 1, 90, false, {95, 40, 10, 20}},
        {"turned about the lower-left corner", {0, 0}, {0, 0}, 1, 1, 90, false, {0, -20, 10, 20}},
        {"ignoring the anchor", {100, 50}, {0.5f, 0.5f}, 1, 1, 0, true, {100, 50, 20, 10}},
        {"ignoring the anchor, scaled", {100, 50}, {0.5f, 0.5f}, 2, 2, 0, true, {90, 45, 40, 20}},
    };
    for (const Case& c : cases) {
        auto* n = Node::create();
        n->setContentSize({20, 10});
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        expectRectNear(n->boundingBox(), c.expected, c.name);
    }
}

TEST_F(NodeTest, RotationIsClockwiseInDegrees) {
    auto* n = Node::create();
    n->setPosition(100, 100);
    n->setRotation(90);
    // The node's +x axis points down the screen after a clockwise quarter turn.
    expectPointNear(n->convertToWorldSpace({10, 0}), {100, 90}, "x axis");
    // With y pointing up, the same turn carries the node's +y axis to the right, so (0, 10) lands
    // 10 to the right of the position.
    expectPointNear(n->convertToWorldSpace({0, 10}), {110, 100}, "y axis");
}

TEST_F(NodeTest, WorldAndNodeConversionsAreInverse) {
    auto* outer = Node::create();
    outer->setPosition(200, 100);
    // Uneven scales and different rotations at two levels make the result depend on the order in
    // which the transforms are multiplied, so a wrong order would show up.
    outer->setScale(2);
    outer->setRotation(30);
    auto* inner = Node::create();
    inner->setContentSize({50, 40});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(10, 20);
    inner->setScale(0.5f, 1.5f);
    inner->setRotation(-45);
    outer->addChild(inner);
    stage_->addChild(outer);

    for (Vec2 p : {Vec2(0, 0), Vec2(25, 20), Vec2(-13, 77)}) {
        Vec2 world = inner->convertToWorldSpace(p);
        expectPointNear(inner->convertToNodeSpace(world), p, "round trip");
    }
    // The anchor of `inner` sits at its position in `outer`.
    expectPointNear(inner->convertToWorldSpace({25, 20}), outer->convertToWorldSpace({10, 20}), "anchor");
    // The AR form measures from the anchor, so (0, 0) there is the same point as (25, 20) in the
    // 50 x 40 node.
    expectPointNear(inner->convertToWorldSpaceAR({0, 0}), outer->convertToWorldSpace({10, 20}), "AR");
    expectPointNear(outer->convertToNodeSpace({200, 100}), {0, 0}, "outer origin");
}

TEST_F(NodeTest, LayersAndScenesFillTheWindowAndStandAtTheirLowerLeftCorner) {
    auto* layer = Layer::create();
    auto* scene = Scene::create();
    for (Node* n : {static_cast<Node*>(layer), static_cast<Node*>(scene)}) {
        EXPECT_EQ(n->contentSize(), Size(1024, 768));
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
        // With the anchor ignored, the box starts at the position itself rather than half a window
        // to the left and below.
        n->setPosition(30, 40);
        expectRectNear(n->boundingBox(), {30, 40, 1024, 768}, "full window");
    }
}

// Records the order in which nodes draw.
struct Drawn : Node {
    static Drawn* create(std::string label, std::vector<std::string>* out) {
        auto* d = createAutoreleased<Drawn>();
        d->label = std::move(label);
        d->out = out;
        return d;
    }
    // Logs instead of drawing, so the sequence in which visit reaches the nodes can be read from
    // the vector.
    void draw(Renderer&, const AffineTransform&) override { out->push_back(label); }
    std::string label;
    std::vector<std::string>* out = nullptr;
};

std::vector<std::string> childLabels(const Node* parent) {
    std::vector<std::string> labels;
    // The cast is unchecked, so this may be used on parents whose children are all Drawn.
    for (Node* c : parent->children()) labels.push_back(static_cast<Drawn*>(c)->label);
    return labels;
}

TEST_F(NodeTest, ChildrenAreKeptInZOrderAndEqualZOrdersKeepTheirArrival) {
    std::vector<std::string> drawn;
    auto* parent = Drawn::create("parent", &drawn);
    struct Add {
        const char* label;
        int z;
    };
    for (Add a : {Add{"a", 1}, Add{"b", 0}, Add{"c", 1}, Add{"d", -1}, Add{"e", 0}, Add{"f", -1}})
        parent->addChild(Drawn::create(a.label, &drawn), a.z);
    EXPECT_EQ(childLabels(parent), (std::vector<std::string>{"d", "f", "b", "e", "a", "c"}));

    Renderer renderer;   // no GL: these nodes draw nothing through it
    parent->visit(renderer, AffineTransform::identity(), true);
    // Children with a negative z order are drawn before their parent and so lie behind it; those
    // at 0 and above follow it.
    EXPECT_EQ(drawn, (std::vector<std::string>{"d", "f", "parent", "b", "e", "a", "c"}));

    // A re-ordered child goes last among its new equals.
    parent->children()[4]->setZOrder(0);   // "a"
    // The list looks unchanged: "a" went from 1 to 0 and belongs after "b" and "e", which is where
    // it already stood. The next check depends on it now being in the 0 group.
    EXPECT_EQ(childLabels(parent), (std::vector<std::string>{"d", "f", "b", "e", "a", "c"}));
    parent->children()[2]->setZOrder(1);   // "b"
    EXPECT_EQ(childLabels(parent), (std::vector<std::string>{"d", "f", "e", "a", "c", "b"}));
}

TEST_F(NodeTest, ManyEqualZOrdersKeepTheirOrder) {
    std::vector<std::string> unused;
    auto* parent = Node::create();
    std::vector<std::string> expected[3];
    for (int i = 0; i < 60; ++i) {
        std::string label = std::to_string(i);
        // The z orders arrive as 2, 1, 0, 2, 1, 0 and so on, which makes three groups of 20 mixed
        // together. With this many equals a sort that does not keep their order is likely to be
        // noticed, while a handful could hide it.
        parent->addChild(Drawn::create(label, &unused), 2 - i % 3);
        expected[2 - i % 3].push_back(label);
    }
    std::vector<std::string> all;
    for (auto& group : expected) all.insert(all.end(), group.begin(), group.end());
    EXPECT_EQ(childLabels(parent), all);
}

TEST_F(NodeTest, InvisibleNodesAndTheirChildrenAreNotDrawn) {
    std::vector<std::string> drawn;
    auto* parent = Drawn::create("parent", &drawn);
    auto* hidden = Drawn::create("hidden", &drawn);
    // This child is itself visible, so its absence from the log shows that the walk stops at the
    // hidden parent.
    hidden->addChild(Drawn::create("under hidden", &drawn));
    hidden->setVisible(false);
    parent->addChild(hidden);
    parent->addChild(Drawn::create("shown", &drawn));
    Renderer renderer;
    parent->visit(renderer, AffineTransform::identity(), true);
    EXPECT_EQ(drawn, (std::vector<std::string>{"parent", "shown"}));
}

TEST_F(NodeTest, VisitHandsEachNodeItsWorldTransform) {
    std::vector<std::string> unused;
    auto* parent = Drawn::create("p", &unused);
    parent->setPosition(100, 0);
    auto* child = Drawn::create("c", &unused);
    child->setPosition(5, 6);
    parent->addChild(child);
    Renderer renderer;
    parent->visit(renderer, AffineTransform::identity(), true);
    expectPointNear(child->lastWorldTransform().apply({0, 0}), {105, 6}, "first");
    parent->setPosition(200, 0);
    // The last argument is now false, so the parent's own change of position has to be enough to
    // refresh the child's transform: 200 + 5 = 205.
    parent->visit(renderer, AffineTransform::identity(), false);
    expectPointNear(child->lastWorldTransform().apply({0, 0}), {205, 6}, "after the parent moved");
}

TEST_F(NodeTest, TagsNamesAndUserData) {
    auto* parent = Node::create();
    auto* a = Node::create();
    auto* b = Node::create();
    int data = 0;
    b->setUserData(&data);
    b->setName("b");
    parent->addChild(a, 0, 311);
    parent->addChild(b, 0, 315);
    EXPECT_EQ(parent->getChildByTag(315), b);
    EXPECT_EQ(parent->getChildByName("b"), b);
    EXPECT_EQ(parent->getChildByTag(999), nullptr);
    EXPECT_EQ(b->userData(), &data);
    // Removal by tag must take out the matching child alone, leaving b attached.
    parent->removeChildByTag(311);
    EXPECT_EQ(parent->getChildByTag(311), nullptr);
    EXPECT_EQ(parent->childrenCount(), 1u);
    EXPECT_EQ(b->parent(), parent);
}

TEST_F(NodeTest, ParentRetainsItsChildren) {
    auto* parent = Node::create();
    // Draining the pool drops the reference that create() left there. Without these extra retains,
    // the parent and later the child would be destroyed while the test still uses them.
    parent->retain();
    auto* child = Node::create();
    child->retain();
    parent->addChild(child);
    EXPECT_EQ(child->referenceCount(), 3u);   // me, the pool, the parent
    AutoreleasePool::current().drain();
    // The pool has let go; the test and the parent remain.
    EXPECT_EQ(child->referenceCount(), 2u);
    parent->removeChild(child);
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->referenceCount(), 2u);   // the parent's reference waits for the frame's end
    AutoreleasePool::current().drain();
    EXPECT_EQ(child->referenceCount(), 1u);
    child->release();
    parent->release();
}

TEST_F(NodeTest, NodeWithAParentIsNotAddedTwice) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* child = Node::create();
    a->addChild(child);
    // The child stays with its first parent; the second call is ignored rather than moving it.
    b->addChild(child);
    EXPECT_EQ(child->parent(), a);
    EXPECT_EQ(b->childrenCount(), 0u);
    // A null child is ignored too, so the count stays at 1.
    a->addChild(nullptr);
    EXPECT_EQ(a->childrenCount(), 1u);
}

// Records its life callbacks.
struct LifeLog : Node {
    static LifeLog* create(std::string label, std::vector<std::string>* out) {
        auto* n = createAutoreleased<LifeLog>();
        n->label = std::move(label);
        n->out = out;
        return n;
    }
    // The base call comes first and runs the children's callbacks, so a child's entry is logged
    // before its parent's. The other overrides keep to the same order.
    void onEnter() override { Node::onEnter(); out->push_back("enter " + label); }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        out->push_back("finish " + label);
    }
    void onExit() override { Node::onExit(); out->push_back("exit " + label); }
    void cleanup() override { Node::cleanup(); out->push_back("cleanup " + label); }
    std::string label;
    std::vector<std::string>* out = nullptr;
};

TEST_F(NodeTest, AddingToTheStageEntersTheSubtreeAndRemovingLeavesIt) {
    std::vector<std::string> events;
    auto* parent = LifeLog::create("parent", &events);
    parent->addChild(LifeLog::create("child", &events));
    stage_->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->children()[0]->isRunning());
    // Plain removal also cleans up, and it does so after the whole subtree has left the stage.
    // Both exit entries therefore come before the first cleanup entry.
    parent->removeFromParent();
    EXPECT_EQ(events, (std::vector<std::string>{"enter child", "enter parent", "finish child",
                                                "finish parent", "exit child", "exit parent",
                                                "cleanup child", "cleanup parent"}));
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsTheNodesActionsForLater) {
    auto* n = Node::create();
    // Keeps the node alive after the stage drops its reference, so it can still be asked about its
    // schedule.
    n->retain();
    stage_->addChild(n);
    n->schedule([](float) {}, "t");
    n->removeFromParentAndCleanup(false);
    EXPECT_FALSE(n->isRunning());
    EXPECT_TRUE(n->isScheduled("t"));
    // What removal left undone is done by hand here, and this is what finally drops the scheduled
    // call.
    n->cleanup();
    EXPECT_FALSE(n->isScheduled("t"));
    n->release();
}

TEST_F(NodeTest, CascadedOpacityMultipliesDownTheTree) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(255);
    // Cascading is off on a plain node, so the parent's 128 does not reach the child yet.
    EXPECT_EQ(child->displayedOpacity(), 255);
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->displayedOpacity(), 128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, stored as
    // 64.
    EXPECT_EQ(child->displayedOpacity(), 64);
}

TEST_F(NodeTest, RemoveAllChildrenReleasesThemAll) {
    auto* parent = Node::create();
    // The parent is on the stage first, so the children are running by the time they are removed.
    stage_->addChild(parent);
    for (int i = 0; i < 5; ++i) parent->addChild(Node::create());
    parent->removeAllChildren();
    EXPECT_EQ(parent->childrenCount(), 0u);
}

}  // namespace
}  // namespace lark::test
