/*
 * Runs a small per-frame state machine around one hand sprite. Each update asks the scene for its
 * move, compares it with the one the clock started on, and either restarts the clock or lets it
 * run until show() turns the move into one long action sequence. That sequence ends in shown(),
 * while a touch or a changed move cuts it short through hide(); both paths reset the clock. The
 * geometry is worked out in world points and converted to the hint's own space only when actions
 * are built. A process-wide list of holders silences all hints at once.
 */
#include "utils/IdleHint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "base/Log.h"
#include "input/TouchDispatcher.h"
#include "nodes/Sprite.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {

constexpr int kFingers = 10;
constexpr float kPi = 3.14159265f;
/// A tap comes from this far outside the thing's edge.
constexpr float kTapFrom = 40;
/// Closer to the screen's centre than this, a thing is tapped from below.
constexpr float kCentreZone = 40;
constexpr float kPressScale = 0.88f;
constexpr int kStirSteps = 12;

// One list shared by all hints, built on first use, so it does not depend on the order in which
// static objects are initialised.
std::vector<const void*>& holders() {
    static std::vector<const void*> all;
    return all;
}

// Vectors of length 0.5 or less have no dependable direction and give `otherwise`, which also
// avoids dividing by zero.
lark::Vec2 unit(lark::Vec2 v, lark::Vec2 otherwise) {
    float length = v.length();
    return length > 0.5f ? v / length : otherwise;
}

/// Clockwise degrees that turn the upright hand to point along `d`.
float turnFor(lark::Vec2 d) { return std::atan2(d.x, d.y) * 180 / kPi; }

lark::Vec2 centreOf(const lark::Rect& r) { return {r.midX(), r.midY()}; }

/// The point just inside `box` where a finger coming along `d` towards its centre stops: on
/// the ellipse the box holds, so a round plate's empty corners do not count as the plate.
lark::Vec2 entryPoint(const lark::Rect& box, lark::Vec2 d) {
    lark::Vec2 c = centreOf(box);
    float a = box.size.width * 0.5f, b = box.size.height * 0.5f;
    if (a <= 0 || b <= 0) return c;
    // Distance from the centre to the ellipse along `d`, which must have length 1. For a 200 x 100
    // box and d = (1, 0) it is 100, so the tip stops 80 left of the centre. For a 40 x 40 box it
    // is 20, and the inset shrinks from 20 to 8, which keeps the tip short of the middle.
    float reach = 1 / std::sqrt((d.x / a) * (d.x / a) + (d.y / b) * (d.y / b));
    float in = std::min(IdleHint::kTipInset, reach * 0.4f);
    return c - d * (reach - in);
}

/// Any finger on the screen that someone took.
bool fingerDown() {
    auto* touches = lark::TouchDispatcher::instance();
    for (int id = 0; id < kFingers; ++id)
        if (touches->touchForId(id)) return true;
    return false;
}

/// Holds hints off while it is on stage.
class Quiet : public lark::Node {
public:
    void onEnter() override {
        lark::Node::onEnter();
        IdleHint::holdOff(this);
    }
    void onExit() override {
        IdleHint::letGo(this);
        lark::Node::onExit();
    }
    // Covers a node destroyed without leaving the stage first: a pointer left in the list would
    // keep isHeldOff() true. Letting go twice does no harm.
    ~Quiet() override { IdleHint::letGo(this); }
};

}  // namespace

// --- moves ------------------------------------------------------------------------------------

IdleHint::Move IdleHint::Move::tap(lark::Rect thing) {
    Move move;
    move.kind = Kind::Tap;
    move.target = thing;
    return move;
}

IdleHint::Move IdleHint::Move::drag(lark::Vec2 grip, lark::Rect target) {
    Move move;
    move.kind = Kind::Drag;
    move.path[0] = grip;
    move.points = 1;
    move.target = target;
    return move;
}

IdleHint::Move IdleHint::Move::drag(lark::Vec2 grip, lark::Vec2 via, lark::Rect target) {
    static_assert(kMaxPoints >= 2, "a grip and one point on the way");
    Move move = drag(grip, target);
    move.path[1] = via;
    move.points = 2;
    return move;
}

IdleHint::Move IdleHint::Move::stir(lark::Vec2 grip, lark::Rect pot) {
    Move move = drag(grip, pot);
    move.kind = Kind::Stir;
    return move;
}

IdleHint::Move IdleHint::Move::tapWhenUp(const lark::Node* button) {
    // A button still growing in is not offered until it reaches half its full scale.
    if (!button || !button->isVisible() || button->scaleX() < 0.5f) return {};
    if (!button->parent() || !button->parent()->isVisible()) return {};
    return tap(worldBox(button));
}

bool IdleHint::Move::sameAs(const Move& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::None) return true;
    // Compares centres, not sizes, so a box that pulses about its centre stays the same move. With
    // a limit of 4, a shift of 3 points is the same move and one of 5 is not.
    if (centreOf(target).distance(centreOf(other.target)) > kSameWithin) return false;
    if (points != other.points) return false;
    // Only the grip is compared; a different `via` point alone does not make a new move.
    return points == 0 || path[0].distance(other.path[0]) <= kSameWithin;
}

lark::Rect IdleHint::worldBox(const lark::Node* node) {
    if (!node) return {};
    lark::Size size = node->contentSize();
    // The rectangle starts at (0, 0) because the node's transform already accounts for its anchor.
    return node->nodeToWorldTransform().applyToRect(lark::Rect(0, 0, size.width, size.height));
}

lark::Vec2 IdleHint::worldCentre(const lark::Node* node) {
    if (!node) return {};
    lark::Size size = node->contentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

lark::Rect IdleHint::around(lark::Vec2 centre, float width, float height) {
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

lark::Vec2 IdleHint::restingTip(const Move& move, lark::Vec2 screenCentre, float* angle) {
    lark::Vec2 c = centreOf(move.target);
    lark::Vec2 d;
    if (move.kind == Move::Kind::Tap) {
        // From the side of the screen's centre, so the hand stays on screen.
        lark::Vec2 away = c - screenCentre;
        // With the screen's centre at (512, 384), a thing at (800, 384) gives d = (1, 0), so the
        // hand comes from the left, turned 90 degrees. Near the centre that direction would swing
        // with tiny shifts, so straight up is used.
        d = away.length() < kCentreZone ? lark::Vec2(0, 1) : unit(away, {0, 1});
    } else {
        lark::Vec2 last = move.points > 0 ? move.path[move.points - 1] : c - lark::Vec2(0, 1);
        d = unit(c - last, {0, 1});
    }
    if (angle) *angle = turnFor(d);
    return entryPoint(move.target, d);
}

// --- the node ---------------------------------------------------------------------------------

IdleHint* IdleHint::addTo(lark::Node* scene, Source nextMove) {
    if (!scene) return nullptr;
    IdleHint* hint = lark::createAutoreleased<IdleHint>();
    if (!hint) return nullptr;
    hint->nextMove_ = std::move(nextMove);
    scene->addChild(hint, kZOrder);
    return hint;
}

bool IdleHint::init() {
    if (!lark::Node::init()) return false;
    setName("IdleHint");
    hand_ = lark::Sprite::create(kHandImage);
    if (!hand_) {
        lark::log("IdleHint: no hand picture \"%s\"; no hints", kHandImage);
        return false;
    }
    lark::Size size = hand_->contentSize();
    // Anchoring at the fingertip makes the hand's position, turn and scale all act there, so the
    // moves can be planned for the tip alone.
    hand_->setAnchorPoint({size.width > 0 ? kTipX / size.width : 0.5f, size.height > 0 ? kTipY / size.height : 1});
    hand_->setVisible(false);
    addChild(hand_);
    scheduleUpdate();
    return true;
}

void IdleHint::onEnter() {
    lark::Node::onEnter();
    lark::TouchDispatcher::instance()->addTargetedListener(this, kTouchPriority, false);
    listening_ = true;
    idle_ = 0;
}

void IdleHint::onExit() {
    if (listening_) lark::TouchDispatcher::instance()->removeListener(this);
    listening_ = false;
    lark::Node::onExit();
}

bool IdleHint::touchBegan(lark::Touch*) {
    // fingerDown() sees only touches that someone took; a tap on empty space restarts the clock
    // here.
    idle_ = 0;
    if (showing_) hide();
    return false;   // heard, never taken
}

void IdleHint::update(float dt) {
    // While hints are held off the scene is not asked at all, and the empty move makes the branch
    // below fade a showing hand.
    Move move = isHeldOff() || !nextMove_ ? Move() : nextMove_();
    offered_ = move;
    // Measured against the move the clock started with, so a slow glide counts as a change.
    bool changed = !move.sameAs(since_);
    // Checked before the showing test, so a hand already on screen also goes when its move ends or
    // changes.
    if (move.isNone() || changed || fingerDown()) {
        since_ = move;
        idle_ = 0;
        if (showing_) hide();
        return;
    }
    // The clock stands still during a showing; shown() sets it to zero, so the next one needs a
    // full kIdleSeconds again.
    if (showing_) return;
    idle_ += dt;
    if (idle_ >= kIdleSeconds) show(move);
}

lark::Vec2 IdleHint::local(lark::Vec2 world) const { return convertToNodeSpace(world); }

IdleHint::Way IdleHint::wayOf(const Move& move) {
    Way way;
    way.rest = restingTip(move, KelVisibleRect::getCenterOfScene(), &way.turn);
    // Turns the angle back into a direction, undoing turnFor(): 90 degrees gives (1, 0), and a tap
    // then starts 40 points left of its resting point.
    lark::Vec2 d(std::sin(way.turn * kPi / 180), std::cos(way.turn * kPi / 180));
    way.start = move.kind == Move::Kind::Tap ? way.rest - d * kTapFrom : move.path[0];
    return way;
}

void IdleHint::addRound(const Move& move, const Way& way, std::vector<lark::FiniteTimeAction*>& steps) {
    const lark::Vec2 start = way.start, rest = way.rest;
    const float turn = way.turn;
    // Each round sets place, turn and scale afresh, because the second begins with whatever the
    // first left behind. These steps take no time and run while the hand is transparent.
    steps.push_back(lark::Place::create(local(start)));
    steps.push_back(lark::RotateTo::create(0, turn));
    steps.push_back(lark::ScaleTo::create(0, 1));
    steps.push_back(lark::FadeIn::create(kFadeIn));
    switch (move.kind) {
        case Move::Kind::Tap:
            steps.push_back(lark::MoveTo::create(kTapApproach, local(rest)));
            for (int press = 0; press < 2; ++press) {
                steps.push_back(lark::ScaleTo::create(kTapPress, kPressScale));
                steps.push_back(lark::ScaleTo::create(kTapPress, 1));
            }
            break;
        case Move::Kind::Drag: {
            // Along the way, each stretch in its share of the glide.
            float length = 0;
            lark::Vec2 at = start;
            for (int i = 1; i <= move.points; ++i) {
                lark::Vec2 next = i < move.points ? move.path[i] : rest;
                length += at.distance(next);
                at = next;
            }
            at = start;
            for (int i = 1; i <= move.points; ++i) {
                lark::Vec2 next = i < move.points ? move.path[i] : rest;
                // Sharing time by length keeps the speed even: stretches of 300 and 100 points get
                // 0.525 and 0.175 of the 0.7 seconds. A path of no length would divide by zero, so
                // it takes the whole share.
                float share = length > 0 ? at.distance(next) / length : 1;
                steps.push_back(lark::MoveTo::create(kGlide * share, local(next)));
                at = next;
            }
            break;
        }
        case Move::Kind::Stir: {
            steps.push_back(lark::MoveTo::create(kStirGlide, local(rest)));
            // Round the rim inside, the finger always pointing at the middle.
            lark::Vec2 c = centreOf(move.target);
            lark::Vec2 from = rest - c;
            float radius = from.length();
            float a0 = std::atan2(from.y, from.x);
            for (int i = 1; i <= kStirSteps; ++i) {
                // Twelve steps of 30 degrees, starting from the resting point's own angle and
                // radius, so the last one ends back at `rest`.
                float a = a0 + 2 * kPi * i / kStirSteps;
                lark::Vec2 p = c + lark::Vec2(std::cos(a), std::sin(a)) * radius;
                steps.push_back(lark::Spawn::create({
                    lark::MoveTo::create(kStirCircle / kStirSteps, local(p)),
                    lark::RotateTo::create(kStirCircle / kStirSteps, turnFor(c - p)),
                }));
            }
            break;
        }
        case Move::Kind::None: break;
    }
    steps.push_back(lark::DelayTime::create(kRest));
    steps.push_back(lark::FadeOut::create(kFadeOut));
}

void IdleHint::show(const Move& move) {
    showing_ = true;
    shown_ = move;
    Way way = wayOf(move);
    const char* kind = move.kind == Move::Kind::Tap ? "tap" : move.kind == Move::Kind::Stir ? "stir" : "drag";
    char line[160];
    std::snprintf(line, sizeof line, "%s %.1f %.1f %.1f %.1f %.1f", kind, way.start.x, way.start.y, way.rest.x,
                  way.rest.y, way.turn);
    lark::Trace::line("hint", line);

    std::vector<lark::FiniteTimeAction*> steps;
    for (int round = 0; round < kRounds; ++round) addRound(move, way, steps);
    // Runs only if both rounds play out: 4.8 seconds for a tap or drag, 6 for a stir.
    steps.push_back(lark::CallFunc::create(this, &IdleHint::shown));
    // A fade left over from hide() ends by hiding the sprite, so it must be cleared before the new
    // sequence starts.
    hand_->stopAllActions();
    hand_->setOpacity(0);
    hand_->setVisible(true);
    hand_->runAction(lark::Sequence::create(steps));
}

void IdleHint::shown() {
    showing_ = false;
    hand_->setVisible(false);
    idle_ = 0;
}

void IdleHint::hide() {
    // Cleared at once, though the picture takes kTouchFade to vanish, so update() does not call
    // hide() again and restart the fade.
    showing_ = false;
    idle_ = 0;
    // Also drops the pending call to shown().
    hand_->stopAllActions();
    hand_->runAction(lark::Sequence::create({lark::FadeTo::create(kTouchFade, 0), lark::Hide::create()}));
}

// --- who holds it off -------------------------------------------------------------------------

void IdleHint::holdOff(const void* holder) {
    auto& all = holders();
    // Holds are not counted: a holder entered twice is listed once, and a single letGo() frees it.
    if (std::find(all.begin(), all.end(), holder) == all.end()) all.push_back(holder);
}

void IdleHint::letGo(const void* holder) {
    auto& all = holders();
    all.erase(std::remove(all.begin(), all.end(), holder), all.end());
}

bool IdleHint::isHeldOff() { return !holders().empty(); }

void IdleHint::quietFor(lark::Node* scene, float seconds) {
    if (!scene) return;
    auto* quiet = lark::createAutoreleased<Quiet>();
    if (!quiet) return;
    // The hold begins when the child enters the stage. RemoveSelf then takes it off, and its
    // onExit() lets go, just as when the scene leaves early.
    scene->addChild(quiet);
    quiet->runAction(lark::Sequence::create({lark::DelayTime::create(seconds), lark::RemoveSelf::create()}));
}
