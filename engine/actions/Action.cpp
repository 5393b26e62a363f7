/*
 * Keeps the run state that concrete actions build on: the target, the elapsed time and the turning
 * of that time into calls of update. An interval action adds dt to elapsed_ and derives t from it,
 * an instant action fires once, and Speed forwards a scaled dt to the action it wraps.
 * startWithTarget has to precede the first step of a run, because it resets the elapsed time and
 * the done flag.
 */
#include "actions/Action.h"

#include <algorithm>

#include "base/Log.h"
#include "scene/Node.h"

namespace lark {

void Action::logNoReverse(const char* name) { log("%s: this action has no reverse", name); }

Action* Action::reverse() const { return noReverse<Action>("Action"); }

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

// The null target is also how a composition notices, after stepping a part, that a call inside
// that part has stopped it.
void Action::stop() { target_ = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

// --- FiniteTimeAction ---------------------------------------------------------------------

double FiniteTimeAction::overshoot() const {
    // With a duration of 0.3 and 0.35 elapsed, 0.05 is left over. An interval action may count as
    // done slightly before its duration, and the clamp keeps that from giving a negative
    // remainder.
    return std::max(0.0, elapsed_ - static_cast<double>(duration_));
}

FiniteTimeAction* FiniteTimeAction::reverse() const { return noReverse<FiniteTimeAction>("Action"); }

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// --- ActionInterval -----------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    if (duration < 0) log("Action: negative duration %f taken as 0", static_cast<double>(duration));
    duration_ = duration > 0 ? duration : FLT_EPSILON;
    elapsed_ = 0;
    return true;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeTolerance >= duration_; }

float ActionInterval::normalisedTime() const {
    // The same test as in isDone, so the step that finishes the action has passed exactly 1 to
    // update.
    if (elapsed_ + kTimeTolerance >= duration_) return 1;
    return static_cast<float>(std::max(0.0, elapsed_ / duration_));
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(normalisedTime());
}

void ActionInterval::stepTo(float t) {
    // With a duration of 2 and 0.5 elapsed, t = 0.5 means time 1, so the action steps by 0.5.
    double target = static_cast<double>(t) * duration_;
    if (target > elapsed_) step(static_cast<float>(target - elapsed_));
}

void ActionInterval::startWithTarget(Node* target) { FiniteTimeAction::startWithTarget(target); }

ActionInterval* ActionInterval::reverse() const { return noReverse<ActionInterval>("Action"); }

// --- ActionInstant ------------------------------------------------------------------------

void ActionInstant::step(float dt) {
    // Counted although the duration is 0, so overshoot() gives the whole dt back to an enclosing
    // sequence.
    elapsed_ += dt;
    if (done_) return;
    done_ = true;
    update(1);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

ActionInstant* ActionInstant::reverse() const { return noReverse<ActionInstant>("Action"); }

// --- Speed --------------------------------------------------------------------------------

Speed* Speed::create(Action* inner, float speed) { return createAutoreleased<Speed>(inner, speed); }

bool Speed::init(Action* inner, float speed) {
    if (!inner) {
        log("Speed: no action to wrap");
        return false;
    }
    assignRetained(inner_, inner);
    speed_ = speed;
    return true;
}

Speed::~Speed() {
    if (inner_) inner_->release();
}

Speed* Speed::clone() const {
    Action* c = inner_->clone();
    return c ? create(c, speed_) : nullptr;
}

Speed* Speed::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

bool Speed::isDone() const { return inner_->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// A new speed affects later steps only; time the inner action has already counted stays as it is.
void Speed::step(float dt) { inner_->step(dt * speed_); }

}  // namespace lark
