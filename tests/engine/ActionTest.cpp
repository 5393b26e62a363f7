// Timed actions stepped by the director at exactly 1/60 s per frame.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "actions/Actions.h"
#include "scene/Node.h"

namespace lark::test {
namespace {

// Runs timed and instant actions on one node and checks in which frame they end and what they
// leave on the node. SetUp puts a new node on the stage, a test hands it actions with runAction(),
// and frames() moves time on, so nothing happens between two calls of it. Expected values follow
// from frame counts: 0.3 s is 18 frames, and a move of 60 units in 1 s covers one unit per frame.
// Exact comparisons are kept for end values, and points on the way get a small tolerance.
class ActionTest : public StageTest {
protected:
    // The base class sets up first, because the node is added to the stage_ inherited from it.
    void SetUp() override {
        StageTest::SetUp();
        node_ = Node::create();
        stage_->addChild(node_);
    }

    /// Frames until the node has no running action (cap: 10 s).
    int framesUntilDone() {
        // A frame is stepped before the node is looked at, so an action that ends on its first
        // step gives 1 and never 0. The result -1 therefore fails both an exact frame count and a
        // check for more than 0.
        for (int i = 1; i <= 600; ++i) {
            frames(1);
            if (node_->numberOfRunningActions() == 0) return i;
        }
        return -1;
    }

    // Plain pointer that the tests never delete.
    Node* node_ = nullptr;
};

TEST_F(ActionTest, CallAfterAMoveRunsInTheFrameThatReachesTheMovesEnd) {
    // The call captures `frame` by reference and the loop below counts it up before it steps, so
    // calledAt holds the number of the frame in which the call ran. It stays 0 if the call never
    // runs.
    int calledAt = 0;
    int frame = 0;
    node_->runAction(Sequence::create({
        MoveTo::create(0.3f, {300, 0}),
        CallFunc::create([&] { calledAt = frame; }),
    }));
    // Two frames more than the 18 that 0.3 s takes, so a late call shows up as 19 or 20.
    for (frame = 1; frame <= 20; ++frame) frames(1);
    EXPECT_EQ(calledAt, 18);
    EXPECT_EQ(node_->position(), Vec2(300, 0));
}

// One row of the timing table. `make` is a function because the table is built when the tests are
// registered, before a stage exists; the action itself is created inside the test. `name` becomes
// part of the test's name, so it must be unique and hold only letters, digits and underscores.
struct DurationCase {
    const char* name;
    std::function<Action*()> make;
    int frames;
};

class ActionDurationTest : public ActionTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(ActionDurationTest, EndsInTheFrameItsTimeIsReached) {
    node_->runAction(GetParam().make());
    EXPECT_EQ(framesUntilDone(), GetParam().frames);
}

// The expected frames are seconds times 60. Parts of a sequence add up (0.1 + 0.2 s is 18 frames),
// a spawn takes its longest part (0.5 s is 30), and actions without length still need one frame to
// be stepped. A rounding error that carries an end past its frame would give one more, such as 19
// for 0.3 s.
INSTANTIATE_TEST_SUITE_P(
    Timing, ActionDurationTest,
    ::testing::Values(
        DurationCase{"MoveBy", [] { return MoveBy::create(0.3f, {10, 0}); }, 18},
        DurationCase{"Delay", [] { return DelayTime::create(1.0f); }, 60},
        DurationCase{"ZeroLengthMove", [] { return MoveTo::create(0, {5, 5}); }, 1},
        DurationCase{"ZeroLengthScale", [] { return ScaleTo::create(0, 2); }, 1},
        DurationCase{"Instant", [] { return Hide::create(); }, 1},
        DurationCase{"SequenceOfDelays",
                     [] { return Sequence::create({DelayTime::create(0.1f), DelayTime::create(0.2f)}); }, 18},
        DurationCase{"SequenceOfInstants", [] { return Sequence::create({Hide::create(), Show::create()}); }, 1},
        DurationCase{"SpawnLastsAsLongAsTheLongest",
                     [] { return Spawn::create({DelayTime::create(0.3f), MoveBy::create(0.5f, {1, 0})}); }, 30},
        DurationCase{"RepeatThreeTimes", [] { return Repeat::create(DelayTime::create(0.1f), 3); }, 18},
        DurationCase{"RepeatOfSequence",
                     [] {
                         // Up and down take 0.4 s together, and two rounds make 0.8 s, which is 48
                         // frames.
                         return Repeat::create(Sequence::create({MoveBy::create(0.2f, {0, 50}),
                                                                  MoveBy::create(0.2f, {0, -50})}),
                                               2);
                     },
                     48},
        DurationCase{"SpeedDoubles", [] { return Speed::create(DelayTime::create(1.0f), 2); }, 30},
        DurationCase{"BlinkTakesItsDuration", [] { return Blink::create(0.5f, 5); }, 30}),
    [](const ::testing::TestParamInfo<DurationCase>& info) { return std::string(info.param.name); });

TEST_F(ActionTest, SequenceHandsTheRestOfAStepToTheNextAction) {
    node_->runAction(Sequence::create({
        MoveBy::create(0.26f, {100, 0}),
        MoveBy::create(0.25f, {0, 100}),
    }));
    frames(16);   // 16/60 s: the first move ended 0.00667 s ago, which the second one got
    // The step passes the end of the first move, which must still finish at its full distance and
    // not beyond it.
    EXPECT_FLOAT_EQ(node_->position().x, 100);
    // The second move has had 0.00667 s of its 0.25 s, so y is about 2.67. If the rest of the step
    // were dropped, y would still be 0 here.
    EXPECT_NEAR(node_->position().y, 100 * (16.0 / 60 - 0.26) / 0.25, 1e-3);
}

TEST_F(ActionTest, ZeroLengthIntervalGetsTheSmallestDurationAndEndsOnItsFirstStep) {
    auto* move = MoveTo::create(0, {7, 9});
    // The duration is not left at 0, so elapsed time can be divided by it. A step of 1/60 s is far
    // longer, which is why one frame is enough.
    EXPECT_EQ(move->duration(), FLT_EPSILON);
    node_->runAction(move);
    frames(1);
    EXPECT_EQ(node_->position(), Vec2(7, 9));
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

// A game action that writes its duration itself (0 stays 0) and records its steps.
class Recorder : public ActionInterval {
public:
    static Recorder* create(float duration, std::vector<float>* ts) {
        return createAutoreleased<Recorder>(duration, ts);
    }
    // Sets duration_ directly, without the replacement of 0 that MoveTo::create makes, so the
    // stepping code has to cope with a true zero.
    bool init(float duration, std::vector<float>* ts) {
        duration_ = duration;
        ts_ = ts;
        return true;
    }
    void update(float t) override { ts_->push_back(t); }
    // The clone writes into the same vector as the original, so steps of both would land in one
    // list.
    Recorder* clone() const override { return create(duration_, ts_); }

private:
    // Borrowed from the test, so the vector must live for as long as the action is stepped.
    std::vector<float>* ts_ = nullptr;
};

TEST_F(ActionTest, SubclassedIntervalActionIsSteppedWithNormalisedTime) {
    std::vector<float> ts;
    node_->runAction(Recorder::create(0.05f, &ts));
    // 0.05 s is three frames. The two extra ones would add entries if the action were stepped
    // after its end, and an update at time 0 would also break the count of three.
    frames(5);
    ASSERT_EQ(ts.size(), 3u);
    EXPECT_NEAR(ts[0], 1.0 / 3, 1e-5);
    EXPECT_NEAR(ts[1], 2.0 / 3, 1e-5);
    // The last step must give exactly 1, since an action that computes its end value from t would
    // otherwise stop just short of it or beyond.
    EXPECT_EQ(ts[2], 1.0f);
}

TEST_F(ActionTest, SubclassWithADurationOfZeroEndsOnItsFirstStepAtTheEnd) {
    std::vector<float> ts;
    bool after = false;
    node_->runAction(Sequence::create({Recorder::create(0, &ts), CallFunc::create([&] { after = true; })}));
    frames(1);
    // Elapsed time over a duration of 0 has no usable value, so the action must get a single step
    // at 1. The call behind it in the sequence has to run in that same frame.
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_EQ(ts[0], 1.0f);
    EXPECT_TRUE(after);
}

TEST_F(ActionTest, PulseOfScaleByAndItsReverseReturnsToTheStartWithoutDrift) {
    struct Case {
        float start;
        float factor;
    };
    for (Case c : {Case{1.0f, 0.8f}, Case{1.37f, 0.8f}, Case{0.6f, 1.1f}}) {
        // A RepeatForever does not end by itself, and its call refers to the `ends` of the
        // previous round, so it has to be stopped before another frame is stepped.
        node_->stopAllActions();
        node_->setScale(c.start);
        std::vector<float> ends;   // the scale each time a pulse has just ended
        auto* pulse = ScaleBy::create(0.4f, c.factor);
        node_->runAction(RepeatForever::create(Sequence::create({
            pulse, pulse->reverse(), CallFuncN::create([&ends](Node* n) { ends.push_back(n->scaleX()); }),
        })));
        float lowest = c.start, highest = c.start;
        // Each half takes 24 frames and a pulse 48, so this loop covers 500 pulses and the turning
        // point of each falls on a frame.
        for (int i = 0; i < 500 * 48; ++i) {
            frames(1);
            lowest = std::min(lowest, node_->scaleX());
            highest = std::max(highest, node_->scaleX());
        }
        ASSERT_EQ(ends.size(), 500u) << c.start;
        // Compared without tolerance: a rounding error of one pulse would become the start of the
        // next and grow over the 500.
        for (float e : ends) ASSERT_EQ(e, c.start) << c.start;
        // From 1.37 with factor 0.8 the scale must reach 1.096 and go no lower. With factor 1.1
        // the start is the lowest value and 0.6 rises to 0.66.
        EXPECT_NEAR(std::min(c.start, c.start * c.factor), lowest, 1e-6);
        EXPECT_NEAR(std::max(c.start, c.start * c.factor), highest, 1e-6);
    }
}

TEST_F(ActionTest, SpeedFoundByItsTagChangesThePaceOfWhatItWraps) {
    constexpr int kSpeedTag = 7;
    auto* speed = Speed::create(MoveBy::create(1.0f, {60, 0}), 1);
    speed->setTag(kSpeedTag);
    node_->runAction(speed);
    frames(30);
    EXPECT_NEAR(node_->position().x, 30, 1e-3);
    // The cast succeeds only if the tag leads to the Speed wrapper and not to the move inside it.
    auto* found = dynamic_cast<Speed*>(node_->getActionByTag(kSpeedTag));
    ASSERT_NE(found, nullptr);
    found->setSpeed(2);
    // Half of the move is left, 0.5 s, which takes 15 frames at double speed. After 14 the move
    // stands at 0.5 + 28/60, about 0.967, and is still running.
    frames(14);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(node_->position().x, 60);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ToAndByActionsEndExactlyOnTheirValues) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<Action*()> make;
        std::function<bool()> check;
    };
    // A local copy that the lambdas can capture by value, which a member cannot be.
    Node* n = node_;
    std::vector<Case> cases = {
        {"MoveTo", [n] { n->setPosition(3, 4); }, [] { return MoveTo::create(0.3f, {10.1f, -7}); },
         [n] { return n->position() == Vec2(10.1f, -7); }},
        {"MoveByThenReverse", [n] { n->setPosition(3, 4); },
         [] {
             // The sum goes from (3, 4) to (53, 29) and back, and the check asks for the exact
             // start again.
             auto* m = MoveBy::create(0.2f, {50, 25});
             return Sequence::create({m, m->reverse()});
         },
         [n] { return n->position() == Vec2(3, 4); }},
        {"ScaleTo", [n] { n->setScale(0); }, [] { return ScaleTo::create(0.3f, 1); },
         [n] { return n->scaleX() == 1 && n->scaleY() == 1; }},
        {"ScaleByXY", [n] { n->setScale(2); }, [] { return ScaleBy::create(0.1f, 0.5f, 3); },
         [n] { return n->scaleX() == 1 && n->scaleY() == 6; }},
        {"RotateBy", [n] { n->setRotation(10); }, [] { return RotateBy::create(0.5f, 90); },
         [n] { return n->rotation() == 100; }},
        {"RotateToTakesTheShortWay", [n] { n->setRotation(350); }, [] { return RotateTo::create(0.5f, 10); },
         [n] { return std::fabs(std::fmod(n->rotation() + 360, 360) - 10) < 1e-4; }},
        {"FadeTo", [n] { n->setOpacity(255); }, [] { return FadeTo::create(0.2f, 100); },
         [n] { return n->opacity() == 100; }},
        {"FadeIn", [n] { n->setOpacity(40); }, [] { return FadeIn::create(0.2f); },
         [n] { return n->opacity() == 255; }},
        {"FadeOut", [n] { n->setOpacity(255); }, [] { return FadeOut::create(0.2f); },
         [n] { return n->opacity() == 0; }},
        {"BezierTo", [n] { n->setPosition(0, 0); },
         [] { return BezierTo::create(0.5f, {{200, 10}, {50, 300}, {150, 300}}); },
         [n] { return n->position() == Vec2(200, 10); }},
        {"BezierByThenReverse", [n] { n->setPosition(20, 30); },
         [] {
             // The way back along the curve is summed from offsets, so this case is checked to
             // within 0.001 and not exactly.
             auto* b = BezierBy::create(0.5f, {{200, 10}, {50, 300}, {150, 300}});
             return Sequence::create({b, b->reverse()});
         },
         [n] { return std::fabs(n->position().x - 20) < 1e-3 && std::fabs(n->position().y - 30) < 1e-3; }},
        {"Place", [n] { n->setPosition(0, 0); }, [] { return Place::create({8, 9}); },
         [n] { return n->position() == Vec2(8, 9); }},
    };
    for (auto& c : cases) {
        // Stopped before prepare() runs, so nothing left from an earlier case can move the node
        // away from its new start. The start values must in turn be set before the action runs, as
        // the relative actions build on them.
        node_->stopAllActions();
        c.prepare();
        node_->runAction(c.make());
        EXPECT_GT(framesUntilDone(), 0) << c.name;
        EXPECT_TRUE(c.check()) << c.name;
    }
}

TEST_F(ActionTest, BezierPassesThroughTheCubicCurve) {
    node_->setPosition(0, 0);
    // end (100, 0), controls (0, 100) and (100, 100): at t = 0.5 the point is (50, 75).
    node_->runAction(BezierBy::create(1.0f, {{100, 0}, {0, 100}, {100, 100}}));
    frames(30);
    // At the middle the four curve points weigh 1/8, 3/8, 3/8 and 1/8, so x is 3/8 * 100 + 1/8 *
    // 100 = 50 and y is 2 * 3/8 * 100 = 75.
    EXPECT_NEAR(node_->position().x, 50, 1e-3);
    EXPECT_NEAR(node_->position().y, 75, 1e-3);
}

TEST_F(ActionTest, BlinkTogglesAndRestoresTheVisibilityItStartedWith) {
    for (bool initially : {true, false}) {
        node_->setVisible(initially);
        node_->runAction(Blink::create(1.0f, 4));
        int changes = 0;
        bool last = node_->isVisible();
        for (int i = 0; i < 59; ++i) {
            frames(1);
            if (node_->isVisible() != last) ++changes;
            last = node_->isVisible();
        }
        // Four blinks make eight half-slices of 7.5 frames each, so seven borders between them
        // fall within the 59 frames. The bound leaves one to spare.
        EXPECT_GE(changes, 6);
        frames(1);
        // Both starting values are tried because an ending that simply shows the node would pass
        // for one of them.
        EXPECT_EQ(node_->isVisible(), initially);
        EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, StoppedBlinkRestoresTheVisibility) {
    node_->runAction(Blink::create(1.0f, 2));
    frames(5);   // t = 1/12: the first half-slice, hidden
    EXPECT_FALSE(node_->isVisible());
    // The action is far from its end, so the visibility has to be restored by the stopping itself.
    node_->stopAllActions();
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(ActionTest, CallsReceiveTheNodeAndTheData) {
    Node* seen = nullptr;
    void* data = nullptr;
    int token = 0;
    node_->runAction(Sequence::create({
        CallFuncN::create([&](Node* n) { seen = n; }),
        CallFuncND::create([&](Node*, void* d) { data = d; }, &token),
    }));
    frames(1);
    EXPECT_EQ(seen, node_);
    EXPECT_EQ(data, &token);
}

TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndTakesTheNodeOff) {
    bool after = false;
    node_->runAction(Sequence::create({
        DelayTime::create(0.1f),
        RemoveSelf::create(),
        CallFunc::create([&] { after = true; }),
    }));
    frames(6);
    EXPECT_EQ(stage_->childrenCount(), 0u);
    EXPECT_FALSE(after);   // cleanup stopped the sequence
    // Steps on after the removal, to show that nothing of the stopped sequence is run. The node is
    // not touched any more, because leaving the stage may have released it.
    frames(2);
}

TEST_F(ActionTest, CallThatStopsAllActionsOfItsNodeIsSafe) {
    int calls = 0;
    node_->runAction(MoveBy::create(1.0f, {100, 0}));
    node_->runAction(Sequence::create({
        CallFunc::create([&] { ++calls; node_->stopAllActions(); }),
        CallFunc::create([&] { ++calls; }),
    }));
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionRunFromACallStartsSteppingInTheNextFrame) {
    node_->runAction(Sequence::create({
        DelayTime::create(0.1f),
        CallFunc::create([this] { node_->runAction(MoveBy::create(0.1f, {60, 0})); }),
    }));
    frames(6);   // the call ran in frame 6
    // The new move covers 10 units per frame, so x would already be 10 if it were stepped in the
    // frame that started it.
    EXPECT_EQ(node_->position().x, 0);
    frames(1);
    EXPECT_NEAR(node_->position().x, 10, 1e-3);
}

TEST_F(ActionTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    auto* off = Node::create();
    off->runAction(MoveBy::create(0.1f, {60, 0}));
    // Ten frames would be enough to finish the 0.1 s move, so a node whose time ran off stage
    // would jump to 60 on entering instead of being half-way after three frames.
    frames(10);
    EXPECT_EQ(off->position().x, 0);
    stage_->addChild(off);
    frames(3);
    EXPECT_NEAR(off->position().x, 30, 1e-3);
}

TEST_F(ActionTest, PausedNodeKeepsTheTimeLeftOfItsActions) {
    node_->runAction(MoveBy::create(1.0f, {60, 0}));
    frames(20);
    node_->pause();
    frames(100);
    EXPECT_NEAR(node_->position().x, 20, 1e-3);
    node_->resume();
    // 20 frames before the pause and 39 after it make 59 of 60, so the move must still be running;
    // the 100 paused frames count for nothing.
    frames(39);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_FLOAT_EQ(node_->position().x, 60);
}

TEST_F(ActionTest, StopActionByTagStopsOnlyThatAction) {
    auto* a = MoveBy::create(1.0f, {60, 0});
    a->setTag(1);
    auto* b = RotateBy::create(1.0f, 60);
    b->setTag(2);
    node_->runAction(a);
    node_->runAction(b);
    frames(10);
    node_->stopActionByTag(1);
    EXPECT_EQ(node_->getActionByTag(1), nullptr);
    EXPECT_EQ(node_->getActionByTag(2), b);
    frames(10);
    // Both actions change by one per frame: x stays where it was at the stop, while the rotation
    // goes on to 20.
    EXPECT_NEAR(node_->position().x, 10, 1e-3);
    EXPECT_NEAR(node_->rotation(), 20, 1e-3);
}

TEST_F(ActionTest, ReverseOfASequenceRunsTheReversesBackwards) {
    auto* seq = Sequence::create({MoveBy::create(0.1f, {10, 0}), MoveBy::create(0.1f, {0, 20})});
    node_->runAction(Sequence::create({seq, seq->reverse()}));
    // The reverse takes the y move first: 3 of its 6 frames bring y from 20 to 10 while x is still
    // 10. With the order kept, x would be 5 and y 20.
    frames(15);   // forward done after 12 frames; half-way down the reversed y move
    EXPECT_FLOAT_EQ(node_->position().x, 10);
    EXPECT_NEAR(node_->position().y, 10, 1e-3);
    frames(9);
    EXPECT_NEAR(node_->position().x, 0, 1e-4);
    EXPECT_NEAR(node_->position().y, 0, 1e-4);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, NoReverseForToActionsIsANullNotACrash) {
    // A move to a fixed point does not know where it will start, so it has no reverse, and one
    // such part leaves the whole sequence without one.
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {1, 1}), MoveTo::create(1, {1, 1})})->reverse(), nullptr);
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
}

}  // namespace
}  // namespace lark::test
