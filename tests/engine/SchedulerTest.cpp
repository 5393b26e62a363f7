// Timers with interval, repeat and delay, stepped at exactly 1/60 s.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "scene/Node.h"
#include "scene/Scheduler.h"

namespace lark::test {
namespace {

// Sixty steps make one second, so a time in seconds times 60 gives the frame in which a timer is
// due.
constexpr float kFrame = 1.0f / 60;
constexpr unsigned kForever = Scheduler::kRepeatForever;

/// Frames (1-based) in which a timer fired, over `n` frames.
std::vector<int> firingFrames(Scheduler& s, int n, float interval, unsigned repeat, float delay) {
    std::vector<int> fired;
    int frame = 0;
    int target = 0;
    // The callback captures frame by reference and so records the value the loop below has
    // reached. target serves only as a distinct address to identify the timer's owner.
    s.schedule([&](float) { fired.push_back(frame); }, &target, "t", interval, repeat, delay, false);
    for (frame = 1; frame <= n; ++frame) s.update(kFrame);
    // The callback refers to locals of this function while the scheduler belongs to the caller, so
    // it must be gone before returning.
    s.unscheduleAllForTarget(&target);
    return fired;
}

// repeat counts the firings after the first: 2 means three in all. A delay replaces the wait for
// the first firing and is not added to the interval.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<int> expected;
};

class TimerFiringTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerFiringTest, FiresInTheFramesThatReachItsTimes) {
    Scheduler s;
    const TimerCase& c = GetParam();
    EXPECT_EQ(firingFrames(s, c.frames, c.interval, c.repeat, c.delay), c.expected);
}

// Expected frames are seconds times 60. A delay of 1.0 with interval 0.5 fires at 60 and 90, a
// delay of 3.8 at 228, and a delay of 0.05 at 3, then in each frame because the interval is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFiringTest,
    ::testing::Values(
        TimerCase{"EveryHalfSecond", 0.5f, kForever, 0, 95, {30, 60, 90}},
        TimerCase{"EveryFrame", 0, kForever, 0, 4, {1, 2, 3, 4}},
        TimerCase{"RepeatTwiceMore", 0.1f, 2, 0, 40, {6, 12, 18}},
        TimerCase{"DelayThenInterval", 0.5f, 1, 1.0f, 200, {60, 90}},
        TimerCase{"OnceAfterADelay", 0, 0, 3.8f, 300, {228}},
        TimerCase{"DelayThenEveryFrame", 0, 2, 0.05f, 10, {3, 4, 5}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST(SchedulerTest, TimerGetsTheTimeSinceItLastFired) {
    Scheduler s;
    int target = 0;
    std::vector<float> dts;
    // A quarter second is 15 frames, so 30 updates give two firings. Each receives the whole 0.25,
    // not the 1/60 of the frame it fired in.
    s.schedule([&](float dt) { dts.push_back(dt); }, &target, "t", 0.25f, kForever, 0, false);
    for (int i = 0; i < 30; ++i) s.update(kFrame);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.25f, 1e-4);
    EXPECT_NEAR(dts[1], 0.25f, 1e-4);
}

TEST(SchedulerTest, UnschedulingInsideTheCallbackStopsIt) {
    Scheduler s;
    int a = 0, b = 0;
    int calls = 0, otherCalls = 0;
    s.schedule([&](float) {
        // Both timers run in frames 1 and 2. In frame 3 the first one removes the second before
        // its turn, which is why the counts are 3 and 2.
        if (++calls == 3) {
            s.unschedule("t", &a);
            s.unscheduleAllForTarget(&b);   // later in this same update
        }
    }, &a, "t", 0, kForever, 0, false);
    s.schedule([&](float) { ++otherCalls; }, &b, "u", 0, kForever, 0, false);
    for (int i = 0; i < 10; ++i) s.update(kFrame);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(otherCalls, 2);
    EXPECT_FALSE(s.isScheduled("t", &a));
}

TEST(SchedulerTest, RescheduleInsideItsOwnCallbackTakesTheNewSettings) {
    Scheduler s;
    int target = 0;
    std::vector<int> fired;
    int frame = 0;
    // Held in a named std::function so that the callback can schedule itself again.
    std::function<void(float)> cb = [&](float) {
        fired.push_back(frame);
        // The same target and key change the existing timer. It fires at frame 6, then waits 0.5
        // s, or 30 frames, from there: frame 36. Doing this at the first firing only keeps later
        // ones from restarting the wait.
        if (fired.size() == 1) s.schedule(cb, &target, "t", 0.5f, kForever, 0, false);
    };
    s.schedule(cb, &target, "t", 0.1f, kForever, 0, false);
    for (frame = 1; frame <= 40; ++frame) s.update(kFrame);
    EXPECT_EQ(fired, (std::vector<int>{6, 36}));
}

TEST(SchedulerTest, TimerScheduledDuringAnUpdateFirstRunsInTheNextFrame) {
    Scheduler s;
    int a = 0, b = 0;
    std::vector<int> fired;
    int frame = 0;
    // Fires once, in frame 1, so the timer it adds has frames 2 and 3 left to run in.
    s.schedule([&](float) {
        s.schedule([&](float) { fired.push_back(frame); }, &b, "late", 0, kForever, 0, false);
    }, &a, "t", 0, 0, 0, false);
    for (frame = 1; frame <= 3; ++frame) s.update(kFrame);
    EXPECT_EQ(fired, (std::vector<int>{2, 3}));
}

TEST(SchedulerTest, PausedTargetResumesWithTheTimeThatWasLeft) {
    Scheduler s;
    int target = 0;
    std::vector<int> fired;
    int frame = 0;
    s.schedule([&](float) { fired.push_back(frame); }, &target, "t", 1.0f, kForever, 0, false);
    for (frame = 1; frame <= 30; ++frame) s.update(kFrame);
    s.pauseTarget(&target);
    // frame carries on from 31, so 100 updates pass during the pause without counting towards the
    // timer.
    for (; frame <= 130; ++frame) s.update(kFrame);
    EXPECT_TRUE(fired.empty());
    s.resumeTarget(&target);
    for (; frame <= 200; ++frame) s.update(kFrame);
    // 30 frames before the pause, 30 after it (frame 131 is the first after resuming).
    EXPECT_EQ(fired, (std::vector<int>{160}));
}

// Registered in a different order from the one expected, so that only priority, lowest first, can
// explain the result. Target a has both an update and a timer, and the two are kept apart.
TEST(SchedulerTest, UpdatesRunByPriorityBeforeTimers) {
    Scheduler s;
    int a = 0, b = 0, c = 0;
    std::vector<std::string> order;
    s.schedule([&](float) { order.push_back("timer"); }, &a, "t", 0, kForever, 0, false);
    s.scheduleUpdate([&](float) { order.push_back("late"); }, &b, 5, false);
    s.scheduleUpdate([&](float) { order.push_back("early"); }, &c, -5, false);
    s.scheduleUpdate([&](float) { order.push_back("zero"); }, &a, 0, false);
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "zero", "late", "timer"}));
}

TEST(SchedulerTest, UnscheduleUpdateFromInsideItself) {
    Scheduler s;
    int target = 0;
    int calls = 0;
    s.scheduleUpdate([&](float) { if (++calls == 2) s.unscheduleUpdate(&target); }, &target, 0, false);
    for (int i = 0; i < 5; ++i) s.update(kFrame);
    EXPECT_EQ(calls, 2);
}

// At double speed half a second takes 15 frames instead of 30; a third firing would come at frame
// 45, past the 40 run here.
TEST(SchedulerTest, TimeScaleStretchesTime) {
    Scheduler s;
    s.setTimeScale(2);
    EXPECT_EQ(firingFrames(s, 40, 0.5f, kForever, 0), (std::vector<int>{15, 30}));
}

// Nodes: timers live with the node's life and its pause.
class NodeTimerTest : public StageTest {};

TEST_F(NodeTimerTest, PausingANodeStopsItsOwnTimersButNotItsChildren) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    stage_->addChild(parent);
    int parentCalls = 0, childCalls = 0;
    // With no interval given the timer fires in each frame, so the counts equal the frames in
    // which the node was running: 2 + 1 for the parent by the end.
    parent->schedule([&](float) { ++parentCalls; }, "p");
    child->schedule([&](float) { ++childCalls; }, "c");
    frames(2);
    parent->pause();
    frames(3);
    EXPECT_EQ(parentCalls, 2);
    EXPECT_EQ(childCalls, 5);
    parent->resume();
    frames(1);
    EXPECT_EQ(parentCalls, 3);
}

TEST_F(NodeTimerTest, OnceTimerOfAPausedNodeWaitsWithIt) {
    auto* node = Node::create();
    stage_->addChild(node);
    int fired = 0;
    // 1.5 s is 90 frames: 45 pass before the pause and 45 must pass after it, so the timer is
    // still silent at 44. The 600 paused frames count for nothing.
    node->scheduleOnce([&](float) { ++fired; }, "once", 1.5f);
    frames(45);
    node->pause();
    frames(600);
    EXPECT_EQ(fired, 0);
    node->resume();
    frames(44);
    EXPECT_EQ(fired, 0);
    frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(NodeTimerTest, TimersRunOnlyWhileOnStageAndStopForGoodOnCleanup) {
    auto* node = Node::create();
    // Keeps the node alive while it is off the stage, both before it is added and between removal
    // and adding it back.
    node->retain();
    int calls = 0;
    // Scheduling off stage is allowed: the timer waits and starts to count once the node is added.
    node->schedule([&](float) { ++calls; }, "t");
    frames(3);
    EXPECT_EQ(calls, 0);
    stage_->addChild(node);
    frames(3);
    EXPECT_EQ(calls, 3);
    // Removal cleans the node up and discards its timers, so adding it again does not bring them
    // back and calls stays at 3.
    node->removeFromParent();
    stage_->addChild(node);
    frames(3);
    EXPECT_EQ(calls, 3);
    node->release();
}

// Counts the per-frame update and the method timer separately, so a test can see that each starts
// and stops by its own call.
struct Ticker : Node {
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void update(float dt) override { total += dt; ++calls; }
    void tick(float) { ++ticks; }
    float total = 0;
    int calls = 0;
    int ticks = 0;
};

TEST_F(NodeTimerTest, ScheduleUpdateAndMethodTimers) {
    auto* t = Ticker::create();
    stage_->addChild(t);
    t->scheduleUpdate();
    t->schedule(&Ticker::tick, 0.1f);
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    // Twelve frames are 0.2 s: update runs 12 times and its steps add up to 0.2, while the 0.1 s
    // timer fires at frames 6 and 12.
    frames(12);
    EXPECT_EQ(t->calls, 12);
    EXPECT_NEAR(t->total, 0.2f, 1e-5);
    EXPECT_EQ(t->ticks, 2);
    t->unschedule(&Ticker::tick);
    t->unscheduleUpdate();
    frames(12);
    EXPECT_EQ(t->calls, 12);
    EXPECT_EQ(t->ticks, 2);
}

TEST_F(NodeTimerTest, CallbackThatRemovesItsOwnNodeIsSafe) {
    auto* node = Node::create();
    stage_->addChild(node);
    int calls = 0;
    // Removing the node can drop its last reference and discard this timer, so the callback counts
    // first and touches nothing after the removal.
    node->schedule([&calls, node](float) {
        ++calls;
        node->removeFromParent();
    }, "t");
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stage_->childrenCount(), 0u);
}

}  // namespace
}  // namespace lark::test
