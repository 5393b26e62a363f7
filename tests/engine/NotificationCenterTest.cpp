/*
 * Drives the process-wide notification center through its singleton and logs which callbacks run,
 * in what order and with what object. The fixture hands out observer identities, then removes them
 * after the test and checks that the observer count is back where it started, so a leaked
 * registration fails the test that caused it. Callbacks capture the fixture or test locals by
 * reference, so nothing may post between the end of a test body and that removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/NotificationCenter.h"

namespace {

using lark::NotificationCenter;
using lark::Ref;

struct Box : Ref {};

class Notifications : public ::testing::Test {
protected:
    void TearDown() override {
        for (const void* o : observers) nc->removeAllObservers(o);
        EXPECT_EQ(nc->observerCount(), baseline);
    }
    // Observer identities: any distinct addresses do.
    const void* observer(int i) {
        while (static_cast<int>(observers.size()) <= i) observers.push_back(&slots[observers.size()]);
        return observers[i];
    }
    static inline NotificationCenter* nc = NotificationCenter::instance();
    // Read while the fixture is constructed, before the test body registers anything, so observers
    // that already exist in the process do not upset the check in TearDown.
    int baseline = nc->observerCount();
    // observer(i) takes its addresses from here, so i must stay below 8; asking for observer(2)
    // first also hands out slots 0 and 1.
    char slots[8] = {};
    std::vector<const void*> observers;
    std::vector<std::string> log;
};

TEST_F(Notifications, PostReachesObserversOfThatNameInRegistrationOrder) {
    nc->addObserver(observer(0), "ping", [&](Ref*) { log.push_back("0"); });
    nc->addObserver(observer(1), "pong", [&](Ref*) { log.push_back("1"); });
    nc->addObserver(observer(2), "ping", [&](Ref*) { log.push_back("2"); });
    nc->postNotification("ping");
    EXPECT_EQ(log, (std::vector<std::string>{"0", "2"}));
}

TEST_F(Notifications, ObjectIsHandedToObservers) {
    Box box;
    Ref* seen = nullptr;
    nc->addObserver(observer(0), "sheet", [&](Ref* o) { seen = o; });
    nc->postNotification("sheet", &box);
    EXPECT_EQ(seen, &box);
    // Box sits on the stack with a count of 1, so whatever the post does to the count must be
    // balanced by the time it returns.
    EXPECT_EQ(box.referenceCount(), 1u);
}

TEST_F(Notifications, SenderFilterPassesOnlyThatSendersPosts) {
    Box mine, other;
    int heard = 0, heardAll = 0;
    nc->addObserver(observer(0), "done", [&](Ref*) { ++heard; }, &mine);
    nc->addObserver(observer(1), "done", [&](Ref*) { ++heardAll; });
    nc->postNotification("done", &other);
    nc->postNotification("done");
    nc->postNotification("done", &mine);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(heardAll, 3);
}

TEST_F(Notifications, ObserverRemovedDuringPostIsNotCalledAfterwards) {
    nc->addObserver(observer(0), "bg", [&](Ref*) {
        log.push_back("0");
        nc->removeAllObservers(observer(1));
        // The observer also removes itself while its own callback runs. The first post logs 0 and
        // then 2, the second reaches only 2.
        nc->removeObserver(observer(0), "bg");
    });
    nc->addObserver(observer(1), "bg", [&](Ref*) { log.push_back("1"); });
    nc->addObserver(observer(2), "bg", [&](Ref*) { log.push_back("2"); });
    nc->postNotification("bg");
    nc->postNotification("bg");
    EXPECT_EQ(log, (std::vector<std::string>{"0", "2", "2"}));
}

TEST_F(Notifications, ObserverAddedDuringPostHearsTheNextPost) {
    nc->addObserver(observer(0), "fg", [&](Ref*) {
        log.push_back("0");
        // On the second post this registers observer 1 again under the same name, which is ignored
        // as a repeat; the 1 in the log comes from the first registration.
        nc->addObserver(observer(1), "fg", [&](Ref*) { log.push_back("1"); });
    });
    nc->postNotification("fg");
    EXPECT_TRUE(nc->hasObserver(observer(1), "fg"));
    nc->postNotification("fg");
    EXPECT_EQ(log, (std::vector<std::string>{"0", "0", "1"}));
}

TEST_F(Notifications, PostFromInsideAnObserverIsDelivered) {
    nc->addObserver(observer(0), "outer", [&](Ref*) {
        log.push_back("outer");
        nc->postNotification("inner");
    });
    nc->addObserver(observer(1), "inner", [&](Ref*) { log.push_back("inner"); });
    nc->postNotification("outer");
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(Notifications, RepeatedRegistrationIsIgnoredAndRemovalIsPerName) {
    nc->addObserver(observer(0), "a", [&](Ref*) { log.push_back("a"); });
    nc->addObserver(observer(0), "a", [&](Ref*) { log.push_back("again"); });
    nc->addObserver(observer(0), "b", [&](Ref*) { log.push_back("b"); });
    nc->removeObserver(observer(0), "b");
    nc->postNotification("a");
    nc->postNotification("b");
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(nc->hasObserver(observer(0), "b"));
}

}  // namespace
