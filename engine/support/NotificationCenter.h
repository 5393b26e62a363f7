#pragma once
// Named notifications: posters and observers that do not know each other.
//
// An observer is any address that identifies who registered (usually `this`); it is only
// compared, never called or owned. An observer registered with a sender hears only posts
// whose object is that sender. Observers removed during a post are not called afterwards,
// not even by that post; observers added during a post hear the posts that start after it.
// Objects and senders are only pointed to, never retained.
//
//     auto* nc = lark::NotificationCenter::instance();
//     nc->addObserver(this, "event_come_to_foreground", [this](lark::Ref*) { reload(); });
//     nc->postNotification("event_come_to_foreground");
//     nc->removeAllObservers(this);   // before `this` goes away
#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace lark {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* object)>;

    static NotificationCenter* instance();

    /// The same observer is registered at most once per name: a repeat is ignored.
    void addObserver(const void* observer, const std::string& name, Handler handler,
                     Ref* sender = nullptr);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    /// Calls, in order of registration, every observer of `name` whose sender filter matches.
    void postNotification(const std::string& name, Ref* object = nullptr);

    bool hasObserver(const void* observer, const std::string& name) const;
    /// Registrations in force (for tests and leak checks).
    int observerCount() const;

private:
    struct Entry {
        const void* observer;
        std::string name;
        Handler handler;
        Ref* sender;
        bool removed;
    };
    NotificationCenter() = default;
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> pendingAdds_;
    int posting_ = 0;
};

}  // namespace lark
