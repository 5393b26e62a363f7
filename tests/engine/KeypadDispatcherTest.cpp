/*
 * Checks the order in which key presses reach their listeners, and what happens when the listener
 * list changes in the middle of a dispatch. Listeners append their name and the key to a shared
 * log, which the tests compare with the expected sequence. The dispatcher is one shared instance,
 * so the fixture empties it before and after a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/KeypadDispatcher.h"

namespace {

using lark::KeypadDispatcher;

struct Keys : lark::KeypadListener {
    Keys(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void keyBackClicked() override {
        log->push_back(name + ":back");
        // Runs after the log entry, so a listener that removes itself here has still recorded the
        // key.
        if (onBack) onBack();
    }
    void keyMenuClicked() override { log->push_back(name + ":menu"); }
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> onBack;
};

class Keypad : public ::testing::Test {
protected:
    void SetUp() override { d->removeAllListeners(); }
    void TearDown() override { d->removeAllListeners(); }
    static inline KeypadDispatcher* d = KeypadDispatcher::instance();
    std::vector<std::string> log;
};

TEST_F(Keypad, EveryListenerHearsEachKeyInRegistrationOrder) {
    Keys a("a", &log), b("b", &log);
    d->addListener(&a);
    d->addListener(&b);
    d->addListener(&a);   // no second registration
    d->dispatchBack();
    d->dispatchMenu();
    EXPECT_EQ(log, (std::vector<std::string>{"a:back", "b:back", "a:menu", "b:menu"}));
}

TEST_F(Keypad, ListenerRemovedDuringDispatchIsNotCalled) {
    Keys a("a", &log), b("b", &log), c("c", &log);
    a.onBack = [&] {
        d->removeListener(&a);
        d->removeListener(&b);
    };
    d->addListener(&a);
    d->addListener(&b);
    d->addListener(&c);
    // The first press logs a, whose hook removes a and b, so b is skipped and c still hears it;
    // the second reaches c alone.
    d->dispatchBack();
    d->dispatchBack();
    EXPECT_EQ(log, (std::vector<std::string>{"a:back", "c:back", "c:back"}));
    EXPECT_FALSE(d->hasListener(&a));
    EXPECT_FALSE(d->hasListener(&b));
}

TEST_F(Keypad, ListenerAddedDuringDispatchHearsTheNextKey) {
    Keys a("a", &log), b("b", &log);
    a.onBack = [&] { d->addListener(&b); };
    d->addListener(&a);
    d->dispatchBack();
    EXPECT_TRUE(d->hasListener(&b));
    a.onBack = nullptr;
    d->dispatchBack();
    EXPECT_EQ(log, (std::vector<std::string>{"a:back", "a:back", "b:back"}));
}

}  // namespace
