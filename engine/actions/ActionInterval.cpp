/*
 * Turns normalised time into changes on a node, and nests timed actions inside one another. Simple
 * actions that depend on the node's state read it in startWithTarget, and update(t) computes from
 * that stored start, so a start must come before the first update. The compositions override
 * step(dt) instead: they retain their children, pass them time, and hand what one run did not need
 * to the next. The finite ones count as done when their children have finished, not when their own
 * elapsed time says so. Reversing builds a new action, or gives null where a part has no reverse.
 */
#include "actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "scene/Node.h"

namespace lark {

namespace {
// At t = 1 rounding can make this miss b by a hair, so callers that must end exactly on a value
// write that value themselves.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// One coordinate of a cubic Bezier: a and d are the ends, b and c the control values. The weights
// sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so 0, 0, 100, 100 gives 50.
float bezierAt(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// Retains the non-null entries; logs the nulls.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions,
                                         const char* owner) {
    // Takes one reference per entry, so an action listed twice is retained twice and releaseAll
    // gives both back. Without the retain, autoreleased actions would not outlive their pool.
    std::vector<FiniteTimeAction*> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("%s: null action skipped", owner);
            continue;
        }
        a->retain();
        kept.push_back(a);
    }
    return kept;
}

// Emptying the list matters as much as releasing: init calls this before refilling, and a pointer
// left behind would be released again by the destructor.
void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}

// Fresh copies, autoreleased, for a composition's clone.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    // A null copy stays in the list here; retainAll drops it, with a log line, when the new
    // composition is built.
    for (FiniteTimeAction* a : actions) copies.push_back(a->clone());
    return copies;
}
}  // namespace

// --- MoveBy / MoveTo ----------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveBy::update(float t) {
    // Computed from the stored start rather than added to the current position, so rounding does
    // not pile up from frame to frame. A position set by other code during the run is overwritten
    // at the next update.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, Vec2 position) {
    end_ = position;
    return initWithDuration(duration);
}

// Copies end_, not delta_, because delta_ depends on where the last run happened to start.
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
MoveTo* MoveTo::reverse() const { return noReverse<MoveTo>("MoveTo"); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start_ that MoveBy has just read. Worked out afresh for each run: with end (100,
    // 0), a start at (40, 0) gives (60, 0), and a rerun from (90, 0) gives (10, 0).
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // start_ + (end_ - start_) may be off by rounding, so the last update writes the target
    // itself; a t beyond 1 lands there too.
    if (t >= 1)
        target_->setPosition(end_);
    else
        MoveBy::update(t);
}

// --- ScaleTo / ScaleBy --------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>(duration, sx, sy);
}

bool ScaleTo::init(float duration, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
ScaleTo* ScaleTo::reverse() const { return noReverse<ScaleTo>("ScaleTo"); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float fx, float fy) {
    return createAutoreleased<ScaleBy>(duration, fx, fy, false);
}

bool ScaleBy::init(float duration, float fx, float fy, bool divide) {
    factorX_ = fx;
    factorY_ = fy;
    divide_ = divide;
    // The factors are only provisional end values here; startWithTarget replaces them before
    // update uses them.
    return ScaleTo::init(duration, fx, fy);
}

// The copy keeps the direction but not forward_, so a cloned reverse finds its end by dividing
// instead of by looking up the forward run.
ScaleBy* ScaleBy::clone() const {
    return createAutoreleased<ScaleBy>(duration_, factorX_, factorY_, divide_);
}

ScaleBy::~ScaleBy() {
    if (forward_) forward_->release();
}

// The new action flips divide_ and retains this one, because its start reads this action's
// recorded start and end. The const_cast is there because retaining changes the reference count.
// Reversing a reverse links back in the same way.
ScaleBy* ScaleBy::reverse() const {
    ScaleBy* r = createAutoreleased<ScaleBy>(duration_, factorX_, factorY_, !divide_);
    ScaleBy* self = const_cast<ScaleBy*>(this);
    assignRetained(r->forward_, self);
    return r;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    lastTarget_ = target;
    // The exact float comparison is deliberate: it holds only if the scale is still the very value
    // the forward run ended on. From scale 1 with factor 0.8, the forward run ends at 0.8; the
    // reverse starts at that 0.8 and takes 1 as its end. Another node or a scale changed in
    // between falls through to the factors.
    if (forward_ && forward_->lastTarget_ == target && forward_->endX_ == startX_ &&
        forward_->endY_ == startY_) {
        // Undoing the forward run that just ended here: back to exactly where it began.
        endX_ = forward_->startX_;
        endY_ = forward_->startY_;
        return;
    }
    // The end depends on the scale at this start, so running a factor of 0.5 twice from 2 gives 1
    // and then 0.5.
    if (!divide_) {
        endX_ = startX_ * factorX_;
        endY_ = startY_ * factorY_;
        return;
    }
    // Dividing (rather than multiplying by 1/f) undoes the forward step exactly.
    if (factorX_ == 0 || factorY_ == 0) {
        // A zero in either factor keeps both axes as they are, which avoids the division below.
        log("ScaleBy: reverse of a scale by 0 keeps the scale");
        endX_ = startX_;
        endY_ = startY_;
        return;
    }
    endX_ = startX_ / factorX_;
    endY_ = startY_ / factorY_;
}

// --- RotateTo / RotateBy ------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }
RotateTo* RotateTo::reverse() const { return noReverse<RotateTo>("RotateTo"); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns first, so 730 starts from 10. fmod keeps the sign, so a negative rotation
    // stays negative.
    start_ = std::fmod(target->rotation(), 360.0f);
    diff_ = end_ - start_;
    // Moves a difference of more than half a turn to the other direction: from 350 to 10 the
    // difference is -340, which becomes 20, so the node turns 20 degrees forward rather than 340
    // back.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is kept whole, with no fmod and no choice of direction, so a delta of 720 really
    // makes two turns.
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- fades --------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(duration_, to_); }
FadeTo* FadeTo::reverse() const { return noReverse<FadeTo>("FadeTo"); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // The cast below cuts off the fraction, so a result a hair under the target would end one step
    // too low; at t >= 1 to_ is written directly. Capping t keeps the value between from_ and to_,
    // within what a uint8_t can hold.
    float value = lerp(from_, to_, std::min(t, 1.0f));
    target_->setOpacity(t >= 1 ? to_ : static_cast<uint8_t>(value));
}

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(duration_); }
ActionInterval* FadeIn::reverse() const { return FadeOut::create(duration_); }

void FadeIn::update(float t) {
    // Ignores the opacity the node had: the fade runs from 0 whatever it was. Halfway, 127.5 is
    // cut to 127. The cap on t keeps the product from passing 255, which the cast could not
    // represent.
    if (target_) target_->setOpacity(static_cast<uint8_t>(255 * std::min(t, 1.0f)));
}

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(duration_); }
ActionInterval* FadeOut::reverse() const { return FadeIn::create(duration_); }

void FadeOut::update(float t) {
    if (target_) target_->setOpacity(static_cast<uint8_t>(255 * (1 - std::min(t, 1.0f))));
}

// --- Blink --------------------------------------------------------------------------------

Blink* Blink::create(float duration, unsigned times) {
    return createAutoreleased<Blink>(duration, times);
}

bool Blink::init(float duration, unsigned times) {
    // At least one blink, since update divides by times_.
    times_ = times > 0 ? times : 1;
    return initWithDuration(duration);
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return create(duration_, times_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, because update overwrites the node's visibility and both the last update
    // and stop() must restore it.
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // Must come before the base stop(), which makes the action forget its target. This restores a
    // node whose blink is cut short while hidden.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice of the normalised time, hidden in its first half and visible in
    // its second. With times_ = 4 a slice is 0.25: t = 0.3 leaves m = 0.05, hidden; t = 0.45
    // leaves 0.2, above 0.125, visible.
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// --- DelayTime ----------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return create(duration_); }

// --- Bezier -------------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, relative to where the forward one ends.
    BezierConfig r;
    // The control points swap places and are measured from the old end. End (100, 0) with controls
    // (20, 50) and (80, 50) becomes end (-100, 0) with controls (-20, 50) and (-80, 50).
    r.endPosition = -config_.endPosition;
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    return create(duration_, r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void BezierBy::update(float t) {
    if (!target_) return;
    const BezierConfig& c = config_;
    // The curve begins at 0 because the points are offsets; start_ is added afterwards.
    float x = bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t);
    float y = bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t);
    target_->setPosition(start_ + Vec2(x, y));
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    // Kept apart from config_, which each start overwrites with offsets. Clones and reruns need
    // the positions as they were given.
    absolute_ = config;
    return BezierBy::init(duration, config);
}

BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }
BezierTo* BezierTo::reverse() const { return noReverse<BezierTo>("BezierTo"); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Turns the positions into the offsets BezierBy::update expects, using the start_ just read:
    // an end at x = 110 from a start at x = 10 becomes 100.
    config_.endPosition = absolute_.endPosition - start_;
    config_.controlPoint1 = absolute_.controlPoint1 - start_;
    config_.controlPoint2 = absolute_.controlPoint2 - start_;
}

void BezierTo::update(float t) {
    if (!target_) return;
    if (t >= 1)
        target_->setPosition(absolute_.endPosition);
    else
        BezierBy::update(t);
}

// --- Sequence -----------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    releaseAll(actions_);
    actions_ = retainAll(actions, "Sequence");
    // Summed in double so that rounding does not grow with the number of actions.
    double total = 0;
    for (FiniteTimeAction* a : actions_) total += a->duration();
    initWithDuration(static_cast<float>(total));
    return true;
}

Sequence::~Sequence() { releaseAll(actions_); }

Sequence* Sequence::clone() const { return create(cloneAll(actions_)); }

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // Giving up midway leaks nothing: the reverses made so far are autoreleased.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// Goes by position in the list, since the children decide when they are finished and the summed
// float duration may differ slightly. An empty sequence is done at once.
bool Sequence::isDone() const { return current_ >= actions_.size(); }

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The first child is not started here but in step(), when its turn comes.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped as they finished, later
    // ones have not been started. This comes before the base stop(), which clears the target.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    // This override replaces the interval's own stepping, so it must keep elapsed_ itself; an
    // enclosing composition reads overshoot() from it.
    elapsed_ += dt;
    double remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            // Started only now, so the child reads the values its predecessors left on the node.
            // Two MoveBy actions in a row therefore add up.
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        a->step(static_cast<float>(remaining));
        if (!target_) return;   // a call in `a` stopped this sequence
        if (!a->isDone()) break;
        // The time `a` did not need goes to the next action in this same step.
        remaining = a->overshoot();
        // The bookkeeping moves on before a->stop(), so a Sequence::stop() reached from inside
        // that call does not stop the same child twice.
        currentStarted_ = false;
        ++current_;
        a->stop();
    }
}

void Sequence::update(float t) { stepTo(t); }

// --- Spawn --------------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    releaseAll(actions_);
    actions_ = retainAll(actions, "Spawn");
    float longest = 0;
    for (FiniteTimeAction* a : actions_) longest = std::max(longest, a->duration());
    // All children count as stopped until a start clears the flags, so stop() before a start
    // leaves them alone. The list must match actions_ in length, as both are indexed together.
    stopped_.assign(actions_.size(), true);
    initWithDuration(longest);
    return true;
}

Spawn::~Spawn() { releaseAll(actions_); }

Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (FiniteTimeAction* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// Relies on the children's flags, not on elapsed time, so the spawn ends once the last child has
// reported itself done. With no children it is done at once.
bool Spawn::isDone() const {
    for (bool s : stopped_)
        if (!s) return false;
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Unlike in a sequence, the children all start together and read the node's values before
        // any of them has been stepped.
        actions_[i]->startWithTarget(target);
        stopped_[i] = false;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (stopped_[i]) continue;
        // Set before the child's stop(), so re-entering Spawn::stop() from there does not stop
        // this child again.
        stopped_[i] = true;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    elapsed_ += dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (stopped_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        // Every running child gets the full dt, as they run side by side. Shorter ones are stopped
        // in the step that finishes them and skipped from then on.
        a->step(dt);
        // A call in the child may have stopped the spawn, and stop() has then already dealt with
        // the remaining children.
        if (!target_) return;
        if (a->isDone()) {
            stopped_[i] = true;
            a->stop();
        }
    }
}

void Spawn::update(float t) { stepTo(t); }

// --- Repeat -------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    assignRetained(inner_, action);
    times_ = times;
    // Multiplied in double and narrowed once. With times 0 the repeat is done before its first
    // step and never starts its action.
    initWithDuration(static_cast<float>(static_cast<double>(action->duration()) * times));
    return true;
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* c = inner_->clone();
    return c ? create(c, times_) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

bool Repeat::isDone() const { return done_ >= times_; }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    // Each run starts the inner action in step(), so it reads fresh start values: a MoveBy
    // repeated 3 times moves 3 times its delta.
    innerRunning_ = false;
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    elapsed_ += dt;
    double remaining = dt;
    // One step may finish several runs. With a 0.3 s action and a step of 0.5 s, the first run
    // leaves 0.2 s over, which goes straight into the second.
    while (done_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        inner_->step(static_cast<float>(remaining));
        // The target is gone if a call in the inner action stopped this repeat; going on would
        // start another run without a node.
        if (!target_) return;
        if (!inner_->isDone()) break;
        remaining = inner_->overshoot();
        innerRunning_ = false;
        ++done_;
        inner_->stop();
    }
}

void Repeat::update(float t) { stepTo(t); }

// --- RepeatForever ------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    assignRetained(inner_, action);
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const {
    FiniteTimeAction* c = inner_->clone();
    return c ? create(c) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Started together with the wrapper, so step() can assume a running inner action and needs no
    // flag for it.
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    double remaining = dt;
    for (;;) {
        // Loops until the time is used up: a 0.4 s action stepped by 1 s finishes two runs and is
        // left 0.2 s into the third.
        inner_->step(static_cast<float>(remaining));
        if (!target_) return;
        if (!inner_->isDone()) return;
        // Must be read before the restart below, which begins a new run and its elapsed time.
        remaining = inner_->overshoot();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A run that takes no time would loop without end: one run per frame then.
        if (inner_->duration() <= FiniteTimeAction::kTimeTolerance) return;
    }
}

}  // namespace lark
