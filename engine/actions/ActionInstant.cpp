/*
 * Implements actions that make one change to their target, or one call, when ActionInstant::step
 * invokes update. They ignore t, and those that change the node do nothing without a target. The
 * call actions keep their function after the call, so the same action can be run again or cloned.
 */
#include "actions/ActionInstant.h"

#include "base/Log.h"
#include "scene/Node.h"

namespace lark {

Show* Show::create() { return createAutoreleased<Show>(); }
Show* Show::clone() const { return create(); }
// The reverse does not remember the earlier visibility: it hides the node even if it was already
// visible before the Show.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createAutoreleased<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// Toggling twice restores the first state, so the action is its own reverse.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

// Place has no reverse of its own and inherits the one that logs and returns null, so a Sequence
// or Spawn containing it cannot be reversed either.
Place* Place::create(Vec2 position) { return createAutoreleased<Place>(position); }
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    // The action manager keeps the node alive until the frame's step is over.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}
bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}
CallFunc* CallFunc::clone() const { return create(function_); }
// A call cannot be undone, so the reverse makes the same call again; this lets a sequence with
// calls in it still be reversed.
CallFunc* CallFunc::reverse() const { return clone(); }
void CallFunc::update(float) {
    // Invoking an empty std::function would throw, so an action created without a function does
    // nothing.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>(std::move(function));
}
bool CallFuncN::init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
}
CallFuncN* CallFuncN::clone() const { return create(function_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::update(float) {
    if (function_) function_(target_);
}

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> function, void* data) {
    return createAutoreleased<CallFuncND>(std::move(function), data);
}
bool CallFuncND::init(std::function<void(Node*, void*)> function, void* data) {
    function_ = std::move(function);
    data_ = data;
    return true;
}
// The copy shares the data pointer, so the data must outlive the runs of both actions.
CallFuncND* CallFuncND::clone() const { return create(function_, data_); }
CallFuncND* CallFuncND::reverse() const { return clone(); }
void CallFuncND::update(float) {
    if (function_) function_(target_, data_);
}

}  // namespace lark
