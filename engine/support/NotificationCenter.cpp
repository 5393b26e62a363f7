/*
 * Delivers named notifications synchronously to registered handlers, in the order they were added.
 * Handlers may add, remove or post while a post is running: posting_ counts the nested posts, and
 * while it is above zero additions wait in pendingAdds_ and removals only set a flag. When the
 * outermost post ends, compact() applies both.
 */
#include "support/NotificationCenter.h"

#include <algorithm>

namespace lark {

NotificationCenter* NotificationCenter::instance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name,
                                     Handler handler, Ref* sender) {
    // One entry per observer and name; sender is not part of the key, so a second add with another
    // sender is ignored.
    if (!handler || hasObserver(observer, name)) return;
    Entry entry{observer, name, std::move(handler), sender, false};
    // Growing the walked vector would move the handler that is running.
    if (posting_)
        pendingAdds_.push_back(std::move(entry));
    else
        entries_.push_back(std::move(entry));
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    auto matches = [&](const Entry& e) { return e.observer == observer && e.name == name; };
    pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(), matches),
                       pendingAdds_.end());
    // Flagged rather than erased, because a handler may be removing itself while it runs. A
    // flagged entry is skipped even by the post in progress.
    for (auto& e : entries_)
        if (matches(e)) e.removed = true;
    if (!posting_) compact();
}

void NotificationCenter::removeAllObservers(const void* observer) {
    auto matches = [&](const Entry& e) { return e.observer == observer; };
    pendingAdds_.erase(std::remove_if(pendingAdds_.begin(), pendingAdds_.end(), matches),
                       pendingAdds_.end());
    for (auto& e : entries_)
        if (matches(e)) e.removed = true;
    if (!posting_) compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++posting_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.removed || e.name != name) continue;
        // An entry without a sender hears every object; otherwise the pointers must be equal.
        if (e.sender && e.sender != object) continue;
        e.handler(object);
    }
    // Only the outermost post may compact, since an outer loop still holds an index and a
    // reference into entries_.
    if (--posting_ == 0) compact();
}

bool NotificationCenter::hasObserver(const void* observer, const std::string& name) const {
    // Flagged entries are passed over, so an observer removed during a post can be added again at
    // once.
    for (auto& e : entries_)
        if (!e.removed && e.observer == observer && e.name == name) return true;
    for (auto& e : pendingAdds_)
        if (e.observer == observer && e.name == name) return true;
    return false;
}

int NotificationCenter::observerCount() const {
    int n = static_cast<int>(pendingAdds_.size());
    for (auto& e : entries_)
        if (!e.removed) ++n;
    return n;
}

// Call only while posting_ is 0. Waiting entries go to the end in the order they were added, and
// first hear the next post.
void NotificationCenter::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.removed; }),
                   entries_.end());
    for (auto& e : pendingAdds_) entries_.push_back(std::move(e));
    pendingAdds_.clear();
}

}  // namespace lark
