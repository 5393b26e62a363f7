#pragma once
// Timed actions: the base classes every action derives from.
//
// An action changes its target node over time. The action manager steps it once per frame
// with the frame's dt (`step(dt)`); an interval action turns its elapsed time into a
// normalised time t in [0, 1] and calls `update(t)`, which is where a concrete action sets
// the node's property. Time is exact: a step of dt advances the action by exactly dt, and
// an action that finishes inside a step reports the time left over (`overshoot()`), which
// sequences and repeats hand on to what comes next.
//
// Life of one run: `startWithTarget(node)` (reads the start values), steps until
// `isDone()`, then `stop()`. Re-running an action calls `startWithTarget` again, so start
// values are read afresh. `clone()` makes a fresh copy to run elsewhere; `reverse()` the
// action that undoes it (null where none exists, logged).
//
// Subclassing an interval action (the game does this):
//
//     class Wobble : public lark::ActionInterval {
//     public:
//         static Wobble* create(float d) { return lark::createAutoreleased<Wobble>(d); }
//         bool init(float d) { return initWithDuration(d); }
//         void update(float t) override { target()->setRotation(10 * std::sin(t * 6.283f)); }
//         Wobble* clone() const override { return create(duration_); }
//     };
//
// An action only points to its target (the node owns the run through the action manager,
// which retains both). Created actions are autoreleased, like nodes.
#include <cfloat>

#include "base/Ref.h"

namespace lark {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A fresh copy of this action, autoreleased, not started.
    virtual Action* clone() const = 0;
    /// The undoing action, autoreleased, or null when there is none.
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    /// Called by the action manager when the action is run on `target`.
    virtual void startWithTarget(Node* target);
    /// Called once the action is done or removed; the action forgets its target.
    virtual void stop();
    /// Advances the action by `dt` seconds.
    virtual void step(float dt);
    /// Applies normalised time `t` (0 start, 1 end).
    virtual void update(float t);

    Node* target() const { return target_; }
    Node* originalTarget() const { return originalTarget_; }
    void setTarget(Node* target) { target_ = target; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    /// What `reverse()` answers for an action that has none: null, with a log line naming it.
    template <typename T>
    static T* noReverse(const char* name) {
        logNoReverse(name);
        return nullptr;
    }

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;

private:
    static void logNoReverse(const char* name);
};

/// An action that lasts a known time (instant actions last 0 s).
class FiniteTimeAction : public Action {
public:
    /// Differences below this (seconds) count as equal times: durations are floats, frame
    /// times add up in floating point, and "0.3 s" must end in the frame that reaches it.
    static constexpr double kTimeTolerance = 1e-5;

    float duration() const { return duration_; }
    /// Time since the start of this run.
    double elapsed() const { return elapsed_; }
    /// Time stepped beyond the end (0 while running).
    double overshoot() const;

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    FiniteTimeAction() = default;

    float duration_ = 0;
    double elapsed_ = 0;
};

/// An action with a duration, stepped into `update(t)` with t = elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    /// A duration of 0 becomes FLT_EPSILON, so the action still divides safely and ends on
    /// its first step. (A subclass may write `duration_` directly; 0 is handled too.)
    bool initWithDuration(float duration);

    bool isDone() const override;
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    ActionInterval() = default;
    /// The normalised time for the current elapsed time.
    float normalisedTime() const;
    /// Steps on to normalised time `t` (never back): how compositions, which step their
    /// parts by time, follow a wrapper that drives them by t.
    void stepTo(float t);
};

/// An action with no duration: `update(1)` on its first step, then done.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

protected:
    ActionInstant() = default;

private:
    bool done_ = false;
};

/// Runs an interval action at a changeable pace (2 = twice as fast). Find it by its tag to
/// change the pace while it runs.
///
///     auto* s = lark::Speed::create(lark::RepeatForever::create(spin), 1.0f);
///     s->setTag(kSpinSpeed);
///     wheel->runAction(s);
///     static_cast<lark::Speed*>(wheel->getActionByTag(kSpinSpeed))->setSpeed(3);
class Speed : public Action {
public:
    static Speed* create(Action* inner, float speed);
    bool init(Action* inner, float speed);
    ~Speed() override;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    Action* innerAction() const { return inner_; }

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    Action* inner_ = nullptr;
    float speed_ = 1;
};

}  // namespace lark
