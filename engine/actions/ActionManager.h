#pragma once
// Steps the running actions of every node, once per frame, before any timer.
//
// Targets are stepped in the order they first got an action, and each target's actions in
// the order they were run. An action run during a step starts stepping in the next frame
// (it starts at the moment it was run, so it must not also get the whole of this frame's
// dt). Actions and nodes removed during a step stay alive until the step is over.
//
// Owns (retains) the actions it runs and, while they run, their targets. Nodes use it
// through `Node::runAction` and friends; the director owns the one instance.
//
//     auto* actions = lark::Director::instance()->actionManager();
//     node->runAction(lark::FadeOut::create(0.2f));       // the usual way in
//     unsigned n = actions->numberOfRunningActionsInTarget(node);
//     actions->pauseTarget(node);                          // what Node::pause does
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace lark {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; `paused` for a target that is not stepping now.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        Action* action;   // null: removed during the step, compacted after it
        bool fresh;       // run during the step: first stepped in the next frame
    };
    struct Element {
        Node* target;
        std::vector<Slot> actions;
        bool paused;
    };

    Element* find(const Node* target) const;
    void detach(Element* e, size_t index);
    void compact();

    std::vector<Element*> elements_;                 // in order of first action
    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<Action*> graveyard_;                 // stopped during a step, released after it
    std::vector<Node*> releasing_;                   // targets left without actions
    bool stepping_ = false;
    bool needsCompact_ = false;
    bool freshAdded_ = false;   // an action was run during this step
};

}  // namespace lark
