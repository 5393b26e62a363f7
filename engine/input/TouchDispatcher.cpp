#include "input/TouchDispatcher.h"

#include <algorithm>

#include "base/Assert.h"
#include "base/Log.h"

namespace lark {

namespace {
bool contains(const std::vector<Touch*>& touches, const Touch* touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}
void erase(std::vector<Touch*>& touches, const Touch* touch) {
    touches.erase(std::remove(touches.begin(), touches.end(), touch), touches.end());
}
}  // namespace

TouchDispatcher* TouchDispatcher::instance() {
    static TouchDispatcher dispatcher;
    return &dispatcher;
}

TouchDispatcher::~TouchDispatcher() {
    // Fingers still down when the process ends go with the dispatcher that retained them.
    for (Touch* touch : touches_) touch->release();
}

// Skips entries marked removed, so a listener removed and added again within one dispatch counts
// as new: the dead entry stays until the walk ends while the fresh one waits in `pendingAdds_`.
TouchDispatcher::Entry* TouchDispatcher::findEntry(const TouchListener* listener) {
    for (auto& e : entries_)
        if (e.listener == listener && !e.removed) return &e;
    return nullptr;
}

const TouchDispatcher::Entry* TouchDispatcher::findEntry(const TouchListener* listener) const {
    for (auto& e : entries_)
        if (e.listener == listener && !e.removed) return &e;
    return nullptr;
}

const TouchDispatcher::Entry* TouchDispatcher::findPending(const TouchListener* listener) const {
    for (auto& e : pendingAdds_)
        if (e.listener == listener) return &e;
    return nullptr;
}

void TouchDispatcher::addTargetedListener(TouchListener* listener, int priority, bool swallows) {
    add(listener, priority, swallows, false);
}

void TouchDispatcher::addModalListener(TouchListener* listener, int priority, bool swallows) {
    add(listener, priority, swallows, true);
}

bool TouchDispatcher::isModal(const TouchListener* listener) const {
    if (const Entry* e = findEntry(listener)) return e->modal;
    if (const Entry* e = findPending(listener)) return e->modal;
    return false;
}

void TouchDispatcher::add(TouchListener* listener, int priority, bool swallows, bool modal) {
    if (!listener) return;
    if (findEntry(listener) || findPending(listener)) {
        log("TouchDispatcher: listener %p is already registered", static_cast<void*>(listener));
        return;
    }
    // The sequence number is taken even when the add is deferred, so ties follow the order of the
    // calls, whenever the entries are merged.
    Entry entry{listener, priority, swallows, modal, false, nextOrder_++, {}};
    // Growing or sorting `entries_` now would move entries under a running walk, whose index and
    // references would then stand for other listeners.
    if (dispatching_) {
        pendingAdds_.push_back(std::move(entry));
        return;
    }
    entries_.push_back(std::move(entry));
    sortEntries();
}

void TouchDispatcher::removeListener(TouchListener* listener) {
    if (!listener) return;
    // Waiting adds go in either case: a listener added and removed within one dispatch would
    // otherwise be registered after all once that dispatch ends.
    pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(),
                                      [&](const Entry& e) { return e.listener == listener; }),
                       pendingAdds_.end());
    pendingPriorities_.erase(
        std::remove_if(pendingPriorities_.begin(), pendingPriorities_.end(),
                       [&](const PendingPriority& p) { return p.listener == listener; }),
        pendingPriorities_.end());
    if (dispatching_) {
        // The vector being walked must keep its shape; the entry goes when the walk ends.
        if (Entry* e = findEntry(listener)) {
            e->removed = true;
            // touchesBegan searches these lists without looking at `removed`, so a claim left here
            // would keep a touch alive that nobody hears.
            e->claimed.clear();
            pendingRemovals_ = true;
        }
        return;
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.listener == listener; }),
                   entries_.end());
}

void TouchDispatcher::removeAllListeners() {
    pendingAdds_.clear();
    pendingPriorities_.clear();
    if (dispatching_) {
        for (auto& e : entries_) {
            e.removed = true;
            e.claimed.clear();
        }
        pendingRemovals_ = true;
        return;
    }
    entries_.clear();
}

void TouchDispatcher::setPriority(TouchListener* listener, int priority) {
    // A listener still waiting to be added is not part of the walk, so its priority can change in
    // place; the merge sorts it.
    for (auto& e : pendingAdds_) {
        if (e.listener == listener) {
            e.priority = priority;
            return;
        }
    }
    Entry* e = findEntry(listener);
    if (!e) return;
    if (dispatching_) {
        // Applied in call order, so the last of several changes wins; until then the entry keeps
        // its old place in the walk.
        pendingPriorities_.push_back({listener, priority});
        return;
    }
    e->priority = priority;
    sortEntries();
}

bool TouchDispatcher::hasListener(const TouchListener* listener) const {
    return findEntry(listener) || findPending(listener);
}

int TouchDispatcher::listenerCount() const {
    // No listener is counted twice, since add refuses one that is live or pending. With three
    // entries, one of them marked removed, and one pending add, the count is 3.
    int n = static_cast<int>(pendingAdds_.size());
    for (auto& e : entries_)
        if (!e.removed) ++n;
    return n;
}

Touch* TouchDispatcher::touchForId(int id) const {
    for (Touch* t : touches_)
        if (t->id() == id) return t;
    return nullptr;
}

void TouchDispatcher::sortEntries() {
    // At one priority, ordinary listeners of order 0 and 2 and modal ones of order 1 and 3 sort as
    // 3, 1, 0, 2. Orders are distinct, so std::sort gives one fixed result although it is not
    // stable.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        if (a.priority != b.priority) return a.priority < b.priority;
        if (a.modal != b.modal) return a.modal;
        // The newest modal listener first: it stands over the older ones.
        return a.modal ? a.order > b.order : a.order < b.order;
    });
}

void TouchDispatcher::applyPending() {
    // Most dispatches change nothing: a finger moving is not worth a sort.
    if (!pendingRemovals_ && pendingAdds_.empty() && pendingPriorities_.empty()) return;
    // Dead entries go before new ones are merged, so a listener removed and added again ends up
    // with one entry, the new one.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed; }),
                   entries_.end());
    pendingRemovals_ = false;
    for (auto& p : pendingPriorities_)
        if (Entry* e = findEntry(p.listener)) e->priority = p.priority;
    pendingPriorities_.clear();
    for (auto& e : pendingAdds_) entries_.push_back(std::move(e));
    pendingAdds_.clear();
    sortEntries();
}

void TouchDispatcher::endDispatch() {
    LARK_ASSERT(dispatching_ > 0, "TouchDispatcher: a dispatch ended that never began");
    if (--dispatching_ == 0) applyPending();
}

void TouchDispatcher::dispatchBegan(Touch* touch) {
    ++dispatching_;
    bool askedModal = false;   // a modal listener of `modalPriority` has been asked
    int modalPriority = 0;
    // Indexes, not iterators: a listener may re-enter the dispatcher from its callback.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].removed) continue;
        if (entries_[i].modal) {
            // Only the newest modal listener of a priority hears new touches.
            if (askedModal && modalPriority == entries_[i].priority) continue;
            askedModal = true;
            modalPriority = entries_[i].priority;
        }
        bool claims = entries_[i].listener->touchBegan(touch);
        Entry& e = entries_[i];
        if (!claims) continue;
        // A claimant that removed itself while claiming (a panel closing on the touch) keeps
        // the touch from those beneath all the same; nobody holds it afterwards.
        if (e.removed) {
            if (e.swallows) break;
            continue;
        }
        // The touch may have ended inside the callback (a re-entrant end).
        if (!contains(touches_, touch)) break;
        e.claimed.push_back(touch);
        if (e.swallows) break;
    }
    endDispatch();
}

void TouchDispatcher::dispatchClaimed(Touch* touch, Phase phase) {
    ++dispatching_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // The walk does not stop at the first match: claimants that do not swallow can share a
        // touch with later ones.
        if (e.removed || !contains(e.claimed, touch)) continue;
        // Dropped before the call, so a re-entrant end or cancellation from inside the callback
        // cannot reach this listener a second time.
        if (phase != Phase::Moved) erase(e.claimed, touch);
        TouchListener* listener = e.listener;
        switch (phase) {
            case Phase::Moved: listener->touchMoved(touch); break;
            case Phase::Ended: listener->touchEnded(touch); break;
            case Phase::Cancelled: listener->touchCancelled(touch); break;
        }
    }
    endDispatch();
}

void TouchDispatcher::releaseTouch(Touch* touch) {
    // Claims hold plain pointers, so they are cleared before the dispatcher gives up its reference
    // and the touch may be deleted.
    for (auto& e : entries_) erase(e.claimed, touch);
    erase(touches_, touch);
    touch->release();
}

void TouchDispatcher::touchesBegan(int id, Vec2 point) {
    if (!dispatchEvents_) return;
    if (Touch* old = touchForId(id)) {
        log("TouchDispatcher: finger %d began again; cancelling its old touch", id);
        dispatchClaimed(old, Phase::Cancelled);
        releaseTouch(old);
    }
    Touch* touch = new Touch(id, point);
    touches_.push_back(touch);
    touch->retain();  // alive for the whole dispatch even if a re-entrant end releases it
    dispatchBegan(touch);
    // A touch nobody claimed has no one to hear it: forget it at once.
    bool claimed = false;
    for (auto& e : entries_)
        if (contains(e.claimed, touch)) claimed = true;
    // The touch is already out of `touches_` if a callback ended the finger; releasing it again
    // would give back a reference the dispatcher no longer holds.
    if (!claimed && contains(touches_, touch)) releaseTouch(touch);
    touch->release();
}

void TouchDispatcher::touchesMoved(int id, Vec2 point) { dispatchFinger(id, point, Phase::Moved); }
void TouchDispatcher::touchesEnded(int id, Vec2 point) { dispatchFinger(id, point, Phase::Ended); }
void TouchDispatcher::touchesCancelled(int id, Vec2 point) { dispatchFinger(id, point, Phase::Cancelled); }

void TouchDispatcher::dispatchFinger(int id, Vec2 point, Phase phase) {
    Touch* touch = touchForId(id);
    if (!touch) return;
    touch->moveTo(point);
    touch->retain();   // alive for the whole dispatch even if a listener's call releases it
    dispatchClaimed(touch, phase);
    if (phase != Phase::Moved && contains(touches_, touch)) releaseTouch(touch);
    touch->release();
}

void TouchDispatcher::cancelAllTouches() {
    // The front is fetched afresh each round, because each cancellation takes its touch out of the
    // vector and callbacks may change it too.
    while (!touches_.empty()) {
        Touch* touch = touches_.front();
        touchesCancelled(touch->id(), touch->location());
    }
}

void TouchDispatcher::cancelTouchesBeneath(int priority) {
    ++dispatching_;
    // A copy: cancellations may end other fingers re-entrantly.
    std::vector<Touch*> fingers = touches_;
    for (Touch* touch : fingers) touch->retain();
    for (Touch* touch : fingers) {
        bool cancelled = false;
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.removed || e.priority < priority || !contains(e.claimed, touch)) continue;
            erase(e.claimed, touch);
            cancelled = true;
            e.listener->touchCancelled(touch);
        }
        // A finger whose claims all went is forgotten; one being offered right now is not.
        bool held = false;
        for (auto& e : entries_)
            if (!e.removed && contains(e.claimed, touch)) held = true;
        if (cancelled && !held && contains(touches_, touch)) releaseTouch(touch);
    }
    for (Touch* touch : fingers) touch->release();
    endDispatch();
}

}  // namespace lark
