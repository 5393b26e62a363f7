/*
 * Delivers keys to registered listeners while letting their callbacks change the registration.
 * During a dispatch, removals only mark entries and additions wait in a separate list; compact()
 * applies both when the outermost dispatch ends.
 */
#include "input/KeypadDispatcher.h"

#include <algorithm>

namespace lark {

KeypadDispatcher* KeypadDispatcher::instance() {
    static KeypadDispatcher dispatcher;
    return &dispatcher;
}

void KeypadDispatcher::addListener(KeypadListener* listener) {
    if (!listener || hasListener(listener)) return;
    if (dispatching_)
        pendingAdds_.push_back(listener);
    else
        entries_.push_back({listener, false});
}

void KeypadDispatcher::removeListener(KeypadListener* listener) {
    // A listener added during the current dispatch is still only pending, so it is dropped here
    // before any key reaches it.
    pendingAdds_.erase(std::remove(pendingAdds_.begin(), pendingAdds_.end(), listener),
                       pendingAdds_.end());
    for (auto& e : entries_)
        if (e.listener == listener) e.removed = true;
    if (!dispatching_) compact();
}

void KeypadDispatcher::removeAllListeners() {
    pendingAdds_.clear();
    for (auto& e : entries_) e.removed = true;
    if (!dispatching_) compact();
}

bool KeypadDispatcher::hasListener(const KeypadListener* listener) const {
    // A marked entry counts as absent, so a listener removed during a dispatch can be added again
    // before it ends.
    for (auto& e : entries_)
        if (e.listener == listener && !e.removed) return true;
    return std::find(pendingAdds_.begin(), pendingAdds_.end(), listener) != pendingAdds_.end();
}

void KeypadDispatcher::dispatchBack() { dispatch(&KeypadListener::keyBackClicked); }
void KeypadDispatcher::dispatchMenu() { dispatch(&KeypadListener::keyMenuClicked); }

void KeypadDispatcher::dispatch(void (KeypadListener::*key)()) {
    // A depth count rather than a flag, since a callback may dispatch another key; compacting at
    // an inner level would shift entries under the outer loop's index.
    ++dispatching_;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].removed) (entries_[i].listener->*key)();
    if (--dispatching_ == 0) compact();
}

void KeypadDispatcher::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed; }),
                   entries_.end());
    for (KeypadListener* l : pendingAdds_) entries_.push_back({l, false});
    pendingAdds_.clear();
}

}  // namespace lark
