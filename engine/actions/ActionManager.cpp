/*
 * Runs actions on nodes, keeping one Element per target with its action slots in run order. While
 * update is stepping, removals only empty a slot and park the action in the graveyard, and
 * additions are marked fresh, so the loops never lose their place. compact then closes the gaps,
 * drops targets without actions and gives back the references taken by addAction. Outside a step,
 * the remove calls compact at once.
 */
#include "actions/ActionManager.h"

#include "actions/Action.h"
#include "base/Assert.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace lark {

ActionManager::~ActionManager() {
    removeAllActions();
    for (Action* a : graveyard_) a->release();
    graveyard_.clear();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The `paused` argument counts only when the target gets a new Element; a target that already has
// one keeps its current state. An Element emptied earlier in the same step is reused, so the
// target is not released by the compaction that follows.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: addAction needs an action and a target");
        return;
    }
    Element* e = find(target);
    if (e) {
        for (const Slot& s : e->actions) {
            if (s.action == action) {
                log("ActionManager: action already running on this node, not added again");
                return;
            }
        }
    } else {
        e = new Element{target, {}, paused};
        target->retain();
        elements_.push_back(e);
        byTarget_.emplace(target, e);
    }
    action->retain();
    // The slot is stored before startWithTarget, so calls made from there already find the action.
    e->actions.push_back({action, stepping_});
    if (stepping_) freshAdded_ = true;
    action->startWithTarget(target);
}

// The slot is emptied before stop() runs, so a nested removal cannot detach the same action twice.
// The manager's reference moves to the graveyard, which keeps the action valid for a caller still
// in its step.
void ActionManager::detach(Element* e, size_t index) {
    Action* a = e->actions[index].action;
    e->actions[index].action = nullptr;
    needsCompact_ = true;
    // stop() lets a composite that is being stepped see that it was removed.
    a->stop();
    graveyard_.push_back(a);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->originalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].action == action) {
            detach(e, i);
            break;
        }
    }
    if (!stepping_) compact();
}

// Removes just the first match in run order; others with the same tag go on.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i].action;
        if (a && a->tag() == tag) {
            detach(e, i);
            break;
        }
    }
    if (!stepping_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i].action) detach(e, i);
    if (!stepping_) compact();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* e = elements_[i];
        for (size_t j = 0; j < e->actions.size(); ++j)
            if (e->actions[j].action) detach(e, j);
    }
    if (!stepping_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->actions)
        if (s.action && s.action->tag() == tag) return s.action;
    return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    unsigned n = 0;
    for (const Slot& s : e->actions)
        if (s.action) ++n;
    return n;
}

// The flag lives in the Element, so this does nothing for a target without actions.
void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

// Elements added during the loop are visited too, but their slots are fresh and get skipped.
void ActionManager::update(float dt) {
    LARK_ASSERT(!stepping_, "ActionManager: update called from inside an update");
    if (stepping_) return;
    stepping_ = true;
    for (size_t i = 0; i < elements_.size(); ++i) {
        Element* e = elements_[i];
        // Indexes, not references: a step may add actions and so move the slots.
        for (size_t j = 0; j < e->actions.size() && !e->paused; ++j) {
            Action* a = e->actions[j].action;
            if (!a || e->actions[j].fresh) continue;
            a->step(dt);
            // The step may have removed its own action, which then already sits in the graveyard;
            // detaching it again would release it twice.
            if (e->actions[j].action == a && a->isDone()) detach(e, j);
        }
    }
    stepping_ = false;
    if (freshAdded_) {
        freshAdded_ = false;
        for (Element* e : elements_)
            for (Slot& s : e->actions) s.fresh = false;
    }
    compact();
}

void ActionManager::compact() {
    if (needsCompact_) {
        needsCompact_ = false;
        for (size_t i = 0; i < elements_.size();) {
            Element* e = elements_[i];
            auto& slots = e->actions;
            size_t kept = 0;
            // Slots A, null, B become A, B: kept ends at 2 and the resize cuts the tail.
            for (size_t j = 0; j < slots.size(); ++j)
                if (slots[j].action) slots[kept++] = slots[j];
            slots.resize(kept);
            if (slots.empty()) {
                byTarget_.erase(e->target);
                releasing_.push_back(e->target);
                delete e;
                // The next element moves into position i, so i stays put here.
                elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // Releases last: they may destroy nodes, whose destructors call back in here.
    while (!graveyard_.empty()) {
        // Taken off the list before release(), so a nested call that drains the same list cannot
        // release it again.
        Action* a = graveyard_.back();
        graveyard_.pop_back();
        a->release();
    }
    while (!releasing_.empty()) {
        Node* n = releasing_.back();
        releasing_.pop_back();
        n->release();
    }
}

}  // namespace lark
