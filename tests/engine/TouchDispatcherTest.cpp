/*
 * Drives the process-wide TouchDispatcher with hand-made finger events and compares the calls its
 * listeners receive with an expected sequence. Most tests register Recorder listeners, which
 * append "name:event" strings to one log owned by the fixture, so a single vector comparison
 * checks who was called, in what order, and who was left out. Since the dispatcher is a singleton,
 * listeners, held touches and the dispatch switch outlast a test; the fixture's reset() clears
 * them before and after each one. Table-driven tests run several cases in one body and have to
 * clear the log between cases themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/TouchDispatcher.h"

namespace {

using lark::Touch;
using lark::TouchDispatcher;
using lark::Vec2;

// Writes every call it hears into a shared log as "NAME:event".
struct Recorder : lark::TouchListener {
    // Claims touches unless told otherwise. The log is borrowed, so it has to outlive the
    // recorder; the fixture's member does, because recorders are locals of a test body.
    Recorder(std::string n, std::vector<std::string>* l, bool c = true) : name(std::move(n)), log(l), claims(c) {}
    bool touchBegan(Touch*) override {
        // Logged before the hook runs, so the entry is there even when the hook removes this
        // listener or changes the dispatcher.
        log->push_back(name + ":began");
        if (onBegan) onBegan();
        // The answer doesn't depend on the hook: a listener that unregisters itself in onBegan
        // still returns its claim afterwards.
        return claims;
    }
    void touchMoved(Touch*) override {
        log->push_back(name + ":moved");
        if (onMoved) onMoved();
    }
    void touchEnded(Touch*) override { log->push_back(name + ":ended"); }
    void touchCancelled(Touch*) override { log->push_back(name + ":cancelled"); }

    std::string name;
    std::vector<std::string>* log;
    bool claims;
    // Empty unless a test sets them. They let a test change the dispatcher from inside a callback,
    // while a dispatch is under way.
    std::function<void()> onBegan, onMoved;
};

// googletest builds a new fixture object for each test, so the log starts empty while the
// dispatcher behind the static pointer carries over.
class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Listeners go before touches, so cancelling the fingers still down has no registered listener
    // to report to. Dispatching is switched back on because one test turns it off and would
    // otherwise silence those that follow.
    static void reset() {
        d->removeAllListeners();
        d->cancelAllTouches();
        d->setDispatchEvents(true);
    }
    // One finger's whole life at three different points. With a claimant this yields began, moved,
    // ended; with none, only the began offers show up in a log.
    void tap(int id = 0) {
        d->touchesBegan(id, {1, 1});
        d->touchesMoved(id, {2, 2});
        d->touchesEnded(id, {3, 3});
    }
    static inline TouchDispatcher* d = TouchDispatcher::instance();
    std::vector<std::string> log;
};

// One row of addTargetedListener arguments plus the answer the recorder will give to touchBegan.
struct Registration {
    const char* name;
    int priority;
    bool swallows;
    bool claims;
};
struct OrderCase {
    const char* what;
    std::vector<Registration> listeners;   // in order of registration
    std::vector<std::string> expected;     // for one tap: began, moved, ended
};

// A smaller number is asked earlier, and equal numbers keep registration order. Swallowing counts
// only together with a claim: in the third case "a" at -10 does both, so "b" at 0 hears nothing
// although it registered first; in the fifth "a" swallows but declines, so "b" is still asked and
// gets the move and end alone.
TEST_F(TouchDispatch, OffersTouchesByPriorityAndSwallowsClaimedOnes) {
    const std::vector<OrderCase> cases = {
        {"lower priority asked first", {{"a", 0, false, false}, {"b", -1, false, false}, {"c", 5, false, false}},
         {"b:began", "a:began", "c:began"}},
        {"equal priorities in registration order", {{"a", 0, false, false}, {"b", 0, false, false}, {"c", 0, false, false}},
         {"a:began", "b:began", "c:began"}},
        {"a swallowing claimant hides the touch from later listeners", {{"b", 0, false, true}, {"a", -10, true, true}},
         {"a:began", "a:moved", "a:ended"}},
        {"a non-swallowing claimant shares the touch", {{"b", 0, true, true}, {"a", -10, false, true}},
         {"a:began", "b:began", "a:moved", "b:moved", "a:ended", "b:ended"}},
        {"a swallowing listener that declines lets the touch pass", {{"a", -10, true, false}, {"b", 0, true, true}},
         {"a:began", "b:began", "b:moved", "b:ended"}},
        {"only claimants hear moves and ends", {{"a", -2, false, true}, {"b", -1, false, false}, {"c", 0, false, true}},
         {"a:began", "b:began", "c:began", "a:moved", "c:moved", "a:ended", "c:ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        log.clear();
        // Held by pointer because the dispatcher is given raw addresses: growing the vector moves
        // the pointers, not the recorders.
        std::vector<std::unique_ptr<Recorder>> listeners;
        for (const auto& r : c.listeners) {
            listeners.push_back(std::make_unique<Recorder>(r.name, &log, r.claims));
            d->addTargetedListener(listeners.back().get(), r.priority, r.swallows);
        }
        tap();
        EXPECT_EQ(log, c.expected);
        // Whether claimed, shared or declined, the touch can no longer be looked up once its
        // finger has lifted.
        EXPECT_EQ(d->touchForId(0), nullptr);
        // Unregisters the recorders while they still exist; the vector destroys them at the end of
        // this iteration.
        reset();
    }
}

// The delta is the current location minus the previous one, and the end counts as a step too.
// Moving from (10, 20) to (15, 18) gives (5, -2); lifting at (20, 30) gives (5, 12), while the
// start stays at (10, 20).
TEST_F(TouchDispatch, TouchReportsLocationsAndDeltaInPoints) {
    struct Probe : lark::TouchListener {
        bool touchBegan(Touch* t) override {
            EXPECT_EQ(t->delta(), Vec2(0, 0));
            // With no earlier point to report, a new touch gives its starting point as the
            // previous location, which makes the delta zero.
            EXPECT_EQ(t->previousLocation(), Vec2(10, 20));
            return true;
        }
        void touchMoved(Touch* t) override { seen.push_back({t->location(), t->previousLocation(), t->startLocation(), t->delta()}); }
        void touchEnded(Touch* t) override { seen.push_back({t->location(), t->previousLocation(), t->startLocation(), t->delta()}); }
        struct Seen { Vec2 location, previous, start, delta; };
        std::vector<Seen> seen;
    } probe;
    d->addTargetedListener(&probe, 0, true);
    d->touchesBegan(7, {10, 20});
    d->touchesMoved(7, {15, 18});
    d->touchesEnded(7, {20, 30});
    // One entry from the move and one from the end; an assertion that stops the test here keeps
    // the indexing below in range.
    ASSERT_EQ(probe.seen.size(), 2u);
    EXPECT_EQ(probe.seen[0].location, Vec2(15, 18));
    EXPECT_EQ(probe.seen[0].previous, Vec2(10, 20));
    EXPECT_EQ(probe.seen[0].start, Vec2(10, 20));
    EXPECT_EQ(probe.seen[0].delta, Vec2(5, -2));
    EXPECT_EQ(probe.seen[1].location, Vec2(20, 30));
    EXPECT_EQ(probe.seen[1].previous, Vec2(15, 18));
    EXPECT_EQ(probe.seen[1].start, Vec2(10, 20));
    EXPECT_EQ(probe.seen[1].delta, Vec2(5, 12));
}

// "b" is registered when the touch arrives but is gone by its turn, so a removal takes effect
// within the running dispatch. Since "a" declines, the rest of the tap reaches nobody.
TEST_F(TouchDispatch, ListenerRemovedDuringBeganIsNotAsked) {
    Recorder a("a", &log, false), b("b", &log);
    a.onBegan = [&] { d->removeListener(&b); };
    d->addTargetedListener(&a, 0, false);
    d->addTargetedListener(&b, 1, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
    EXPECT_FALSE(d->hasListener(&b));
}

// At -5 "b" would come before "a", yet the touch during which it was added passes it by. Additions
// wait for the next touch, unlike removals, which count at once.
TEST_F(TouchDispatch, ListenerAddedDuringDispatchHearsOnlyLaterTouches) {
    Recorder a("a", &log, false), b("b", &log);
    a.onBegan = [&] { d->addTargetedListener(&b, -5, false); };
    d->addTargetedListener(&a, 0, false);
    d->touchesBegan(0, {1, 1});
    EXPECT_TRUE(d->hasListener(&b));
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
    // Without this the second touch would register "b" again from inside the dispatch.
    a.onBegan = nullptr;
    log.clear();
    d->touchesBegan(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a:began"}));
}

// Both claimed the touch, and "a" hears the move first. Removing "b" there costs it that same move
// as well as the end, while "a" keeps its claim to the finish.
TEST_F(TouchDispatch, ClaimantRemovedDuringMoveGetsNoFurtherCalls) {
    Recorder a("a", &log), b("b", &log);
    a.onMoved = [&] { d->removeListener(&b); };
    d->addTargetedListener(&a, 0, false);
    d->addTargetedListener(&b, 1, false);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "a:moved", "a:ended"}));
}

// Unregistering drops the claim without a farewell call: neither an end nor a cancel is logged.
TEST_F(TouchDispatch, ListenerRemovingItselfMidTouchHearsNoEnd) {
    Recorder a("a", &log);
    a.onMoved = [&] { d->removeListener(&a); };
    d->addTargetedListener(&a, 0, true);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved"}));
    EXPECT_EQ(d->listenerCount(), 0);
}

// The claim returned by touchBegan is honoured for swallowing even though the listener has already
// left the list. In neither case does "a" hear a move or an end; without swallowing, "b" takes
// over the touch.
TEST_F(TouchDispatch, AClaimantThatRemovesItselfWhileClaimingStillSwallowsTheTouch) {
    // A panel answering a touch by closing itself: what lies beneath never hears that touch.
    struct Case {
        bool swallows;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {true, {"a:began"}},
        {false, {"a:began", "b:began", "b:moved", "b:ended"}},
    };
    for (const Case& c : cases) {
        reset();
        log.clear();
        Recorder a("a", &log), b("b", &log);
        a.onBegan = [&] { d->removeListener(&a); };
        d->addTargetedListener(&a, 0, c.swallows);
        d->addTargetedListener(&b, 1, true);
        tap();
        EXPECT_EQ(log, c.expected) << "swallows " << c.swallows;
        d->removeAllListeners();
    }
}

// The new priority is stored during the dispatch but the running order stands, so "b" is still
// asked once, after "a". At -10 it leads from the next touch on.
TEST_F(TouchDispatch, PriorityChangedDuringDispatchAppliesAfterIt) {
    Recorder a("a", &log, false), b("b", &log, false);
    a.onBegan = [&] { d->setPriority(&b, -10); };
    d->addTargetedListener(&a, 0, false);
    d->addTargetedListener(&b, 1, false);
    d->touchesBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began"}));
    a.onBegan = nullptr;
    log.clear();
    d->touchesBegan(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "a:began"}));
}

// Ties are settled by the original registration, not by when the priority was set: "a" arrives at
// 0 last but was registered first, so it goes ahead of "b" and "c".
TEST_F(TouchDispatch, EqualPrioritiesKeepRegistrationOrderAfterPriorityChange) {
    Recorder a("a", &log, false), b("b", &log, false), c("c", &log, false);
    d->addTargetedListener(&a, 5, false);
    d->addTargetedListener(&b, 0, false);
    d->addTargetedListener(&c, 0, false);
    d->setPriority(&a, 0);
    d->touchesBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "c:began"}));
}

// "b" declined and so hears no cancel. A cancel finishes the touch, and an end for an id that is
// not being tracked is ignored.
TEST_F(TouchDispatch, CancelReachesClaimantsInsteadOfEnd) {
    Recorder a("a", &log), b("b", &log, false);
    d->addTargetedListener(&a, 0, false);
    d->addTargetedListener(&b, 1, false);
    d->touchesBegan(0, {1, 1});
    d->touchesCancelled(0, {1, 1});
    d->touchesEnded(0, {1, 1});   // the finger is no longer known
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "a:cancelled"}));
    EXPECT_EQ(d->touchForId(0), nullptr);
}

// The log doesn't name fingers, so this checks that two cancels came, not which finger was
// cancelled first.
TEST_F(TouchDispatch, CancelAllTouchesCancelsEveryFingerDown) {
    Recorder a("a", &log);
    d->addTargetedListener(&a, 0, true);
    d->touchesBegan(0, {1, 1});
    d->touchesBegan(1, {2, 2});
    d->cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:began", "a:cancelled", "a:cancelled"}));
    EXPECT_EQ(d->touchForId(0), nullptr);
    EXPECT_EQ(d->touchForId(1), nullptr);
}

// Swallowing applies per touch, not per listener: "first" holds finger 0 with swallowing on, yet
// finger 1, which it declines, still gets to "second". The moves are sent in reverse order to show
// that each goes to its own claimant.
TEST_F(TouchDispatch, FingersAreClaimedIndependently) {
    struct ById : lark::TouchListener {
        ById(int w, std::vector<std::string>* l, std::string n) : want(w), log(l), name(std::move(n)) {}
        bool touchBegan(Touch* t) override { return t->id() == want; }
        void touchMoved(Touch* t) override { log->push_back(name + ":moved" + std::to_string(t->id())); }
        int want;
        std::vector<std::string>* log;
        std::string name;
    } first(0, &log, "first"), second(1, &log, "second");
    d->addTargetedListener(&first, 0, true);
    d->addTargetedListener(&second, 1, true);
    d->touchesBegan(0, {1, 1});
    d->touchesBegan(1, {1, 1});
    d->touchesMoved(1, {2, 2});
    d->touchesMoved(0, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"second:moved1", "first:moved0"}));
}

// A dialog coming over the screen: the fingers held beneath it are cancelled, its own stay.
struct BeneathCase {
    const char* what;
    int from;                            // cancelTouchesBeneath(from)
    std::vector<std::string> expected;   // after: finger 0 down on all three, cancel, lift
};

// The bound is inclusive and runs towards larger numbers: -1 cancels the station, itself at -1,
// while -143 also takes in the menu at -128 but spares the dialog at -256. Remaining claimants
// still get the end of the same finger.
TEST_F(TouchDispatch, CancellingBeneathAPriorityEndsOnlyTheClaimsFromThere) {
    const BeneathCase cases[] = {
        {"everything beneath a dialog", -143,
         {"dialog:began", "menu:began", "station:began", "menu:cancelled", "station:cancelled", "dialog:ended"}},
        {"only the station", -1,
         {"dialog:began", "menu:began", "station:began", "station:cancelled", "dialog:ended", "menu:ended"}},
        {"nothing held there", 100,
         {"dialog:began", "menu:began", "station:began", "dialog:ended", "menu:ended", "station:ended"}},
    };
    for (const BeneathCase& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Recorder dialog("dialog", &log), menu("menu", &log), station("station", &log);
        d->addTargetedListener(&dialog, -256, false);
        d->addTargetedListener(&menu, -128, false);
        d->addTargetedListener(&station, -1, false);
        d->touchesBegan(0, {1, 1});
        d->cancelTouchesBeneath(c.from);
        d->touchesEnded(0, {2, 2});
        EXPECT_EQ(log, c.expected);
        // The recorders are destroyed when this iteration ends, so they are unregistered first.
        reset();
    }
}

// The cancel takes away the only claimant, so both touches are dropped and their later move and
// end go nowhere. The menu itself stays registered and is offered finger 2 normally.
TEST_F(TouchDispatch, AFingerNobodyHoldsAfterTheCancelIsForgottenAndNewOnesComeAsUsual) {
    Recorder menu("menu", &log);
    d->addTargetedListener(&menu, -128, true);
    d->touchesBegan(0, {1, 1});
    d->touchesBegan(1, {1, 1});
    d->cancelTouchesBeneath(-143);
    EXPECT_EQ(d->touchForId(0), nullptr);
    EXPECT_EQ(d->touchForId(1), nullptr);
    d->touchesMoved(0, {2, 2});
    d->touchesEnded(1, {2, 2});
    d->touchesBegan(2, {1, 1});
    d->touchesEnded(2, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"menu:began", "menu:began", "menu:cancelled", "menu:cancelled",
                                             "menu:began", "menu:ended"}));
}

// The opener's priority, -128, lies within the cancelled range, so finger 1, which it already
// held, is cancelled. Finger 0 is still being offered at that moment; it escapes, is claimed when
// touchBegan returns, and ends normally. "held" hears nothing because the opener swallows.
TEST_F(TouchDispatch, CancellingBeneathFromInsideABeganKeepsTheFingerBeingOffered) {
    // A listener that opens a dialog as a finger comes down: that finger still belongs to it.
    Recorder held("held", &log), opener("opener", &log);
    d->addTargetedListener(&opener, -128, true);
    d->addTargetedListener(&held, -1, true);
    d->touchesBegan(1, {5, 5});   // claimed by the opener (it swallows)
    log.clear();
    // Set only after finger 1 is down, so that the cancel runs during finger 0's began.
    opener.onBegan = [] { TouchDispatcher::instance()->cancelTouchesBeneath(-143); };
    d->touchesBegan(0, {1, 1});
    d->touchesEnded(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"opener:began", "opener:cancelled", "opener:ended"}));
}

// A second began for an id still down closes the earlier touch with a cancel before the new one is
// offered, so claimants see a finished sequence. The id then refers to the new touch, starting at
// (5, 5).
TEST_F(TouchDispatch, FingerDownAgainCancelsItsOldTouch) {
    Recorder a("a", &log);
    d->addTargetedListener(&a, 0, true);
    d->touchesBegan(3, {1, 1});
    d->touchesBegan(3, {5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:cancelled", "a:began"}));
    ASSERT_NE(d->touchForId(3), nullptr);
    EXPECT_EQ(d->touchForId(3)->startLocation(), Vec2(5, 5));
}

// No end is needed: once every listener has declined, the touch is dropped before touchesBegan
// returns.
TEST_F(TouchDispatch, UnclaimedTouchIsForgottenAtOnce) {
    Recorder a("a", &log, false);
    d->addTargetedListener(&a, 0, true);
    d->touchesBegan(0, {1, 1});
    EXPECT_EQ(d->touchForId(0), nullptr);
}

// The repeated call changes neither the count nor the priority. Had the 9 been taken, "b" at 1
// would have been asked first.
TEST_F(TouchDispatch, DuplicateRegistrationKeepsFirstPlace) {
    Recorder a("a", &log, false), b("b", &log, false);
    d->addTargetedListener(&a, 0, false);
    d->addTargetedListener(&b, 1, false);
    d->addTargetedListener(&a, 9, false);
    EXPECT_EQ(d->listenerCount(), 2);
    d->touchesBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began"}));
}

// Finger 1 leaves no entry at all, while finger 0, claimed before the switch, still gets its end,
// so no claimant is left waiting.
TEST_F(TouchDispatch, DisabledDispatchIgnoresNewFingersButFinishesOldOnes) {
    Recorder a("a", &log);
    d->addTargetedListener(&a, 0, true);
    d->touchesBegan(0, {1, 1});
    d->setDispatchEvents(false);
    d->touchesBegan(1, {1, 1});
    d->touchesEnded(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:ended"}));
}

// Touches are reference counted. After the end the dispatcher has let go of its share, so the
// count of 1 is the keeper's own, and the object still holds the lifting point.
TEST_F(TouchDispatch, ListenerMayRetainTouchPastItsEnd) {
    struct Keeper : lark::TouchListener {
        bool touchBegan(Touch* t) override {
            kept = t;
            t->retain();
            return true;
        }
        Touch* kept = nullptr;
    } keeper;
    d->addTargetedListener(&keeper, 0, true);
    d->touchesBegan(0, {4, 4});
    d->touchesEnded(0, {6, 8});
    ASSERT_NE(keeper.kept, nullptr);
    EXPECT_EQ(keeper.kept->referenceCount(), 1u);
    EXPECT_EQ(keeper.kept->location(), Vec2(6, 8));
    // Balances the retain() in touchBegan; the pointer must not be used after this.
    keeper.kept->release();
}

}  // namespace

namespace {

// A dialog opened over a panel that listens at its priority, then a second dialog over the
// first: who hears a new touch, in which order.
TEST_F(TouchDispatch, NewestModalListenerStandsOverOlderOnesOfItsPriority) {
    struct Case {
        const char* what;
        bool dialogClaims;
        std::vector<std::string> heard;
    } cases[] = {
        {"a claiming dialog swallows before the older panel", true, {"top:began"}},
        {"a dialog that lets the touch pass is still asked first; the older dialog is not", false,
         {"top:began", "panel:began", "after:began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        log.clear();
        Recorder panel("panel", &log, false), older("older", &log), top("top", &log, c.dialogClaims),
            after("after", &log, false);
        d->addTargetedListener(&panel, -143, true);
        d->addModalListener(&older, -143, true);
        d->addModalListener(&top, -143, true);
        d->addTargetedListener(&after, -130, false);
        // Being modal follows from how a listener was added, not from its priority: both of these
        // are at -143.
        EXPECT_TRUE(d->isModal(&top));
        EXPECT_FALSE(d->isModal(&panel));
        d->touchesBegan(0, {1, 1});
        d->touchesEnded(0, {1, 1});
        std::vector<std::string> expected = c.heard;
        // Only a claimant hears the end, so the case where the top dialog declines adds nothing.
        if (c.dialogClaims) expected.push_back("top:ended");
        EXPECT_EQ(log, expected);
    }
}

// A covered modal listener stays registered and is merely passed over. Removing the newer one is
// enough to bring it back, with no second registration.
TEST_F(TouchDispatch, OlderModalListenerHearsAgainWhenTheNewerGoes) {
    Recorder older("older", &log), top("top", &log);
    d->addModalListener(&older, -256, true);
    d->addModalListener(&top, -256, true);
    tap();
    d->removeListener(&top);
    tap();
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:moved", "top:ended", "older:began",
                                             "older:moved", "older:ended"}));
}

// Covering works only among modal listeners of the same priority. Each of these is the newest at
// its own, so all three are asked, by number and not in the order they were added.
TEST_F(TouchDispatch, ModalListenerOfOnePriorityLeavesOtherPrioritiesAlone) {
    Recorder buttons("buttons", &log, false), dialog("dialog", &log, false), lower("lower", &log, false);
    d->addModalListener(&dialog, -143, true);
    d->addModalListener(&buttons, -256, true);
    d->addModalListener(&lower, -1, true);
    d->touchesBegan(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"buttons:began", "dialog:began", "lower:began"}));
}

// Being covered affects only new touches. The finger was claimed before "top" arrived, so its end
// still goes to "older", and "top" hears nothing of a touch it was never offered.
TEST_F(TouchDispatch, ATouchClaimedByTheOlderModalListenerStillEndsThere) {
    Recorder older("older", &log), top("top", &log);
    d->addModalListener(&older, -143, true);
    d->touchesBegan(0, {1, 1});
    d->addModalListener(&top, -143, true);
    d->touchesEnded(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"older:began", "older:ended"}));
}

}  // namespace
