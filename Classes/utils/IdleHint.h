#pragma once
// The idle hint: a pointing hand that shows a child who has stopped what to do next.
//
// A scene that waits for a move adds one hint (`addTo`) with a function that names the next
// move from the scene's own state: a drag (the hand glides from the item along its way to the
// target), a stir (it glides to the pot and circles inside its rim), a tap (it taps on the
// thing), or nothing (the scene is busy, or asks for nothing now). Once that same move has
// been on offer for kIdleSeconds with no finger on the screen, the hand shows it: it fades in
// where the move starts, goes through it, rests at the end and fades, twice over; then the
// clock starts again, so it comes back after another idle spell.
//
// What the hint holds to, whatever the scene names:
// - the first touch of any finger fades it at once and restarts the clock; a move that changes
//   (a new item, a new target) restarts the clock too;
// - never while something holds it off (`holdOff` / `letGo`: an open dialog, the grown-ups'
//   gate, a celebration), never while the scene names no move (an animation runs, say), and
//   never in a photo (the share bar leaves every IdleHint out, as it leaves out the dialogs);
// - its fingertip stops just inside the target's edge (of the ellipse its box holds: plates
//   are round), the hand turned to come from outside the target, and every part of the hand
//   lies behind the fingertip: it never covers the target's middle. For a tap it comes from
//   the side of the screen's centre, so it stays in sight.
// - a move is the same move while its start and its target's centre stay within kSameWithin
//   of where they were when the clock started (a pulsing button is one move; an item that
//   glides is not).
//
// Showing, it writes a trace line: "hint KIND X0 Y0 X1 Y1 ANGLE", the fingertip's first and
// resting points in world points and the hand's turn in degrees clockwise from pointing up.
//
// The hint is a node of the scene (over the scene's things, under its dialogs). It listens to
// touches at kTouchPriority without claiming them, so every touch still goes where it went.
// Ownership: the hand is its child; the scene owns the hint; the move function is its own copy
// (it may point to the scene, which outlives it). The holders are only compared, never read.
//
//     IdleHint::addTo(this, [this] {
//         if (!m_pTomato->getTouchEnble()) return IdleHint::Move();
//         return IdleHint::Move::drag(IdleHint::worldCentre(m_pTomato), IdleHint::worldBox(m_pBoard));
//     });
//     IdleHint::holdOff(dialog);   // in a dialog's entry; IdleHint::letGo(dialog) at its exit
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "input/Touch.h"
#include "scene/Node.h"

namespace lark {
class FiniteTimeAction;
class Sprite;
}  // namespace lark

class IdleHint : public lark::Node, public lark::TouchListener {
public:
    /// No touch for this long, with the same move on offer, brings the hand.
    static constexpr float kIdleSeconds = 6;
    static constexpr const char* kHandImage = "guide/hand.png";
    /// Its picture, for the scenes' lists of pictures kept ahead.
    static std::vector<std::string> pictures() { return {kHandImage}; }
    /// The fingertip in the hand picture, from its lower-left corner (design points).
    static constexpr float kTipX = 52;
    static constexpr float kTipY = 136;
    /// How far inside the target's edge the fingertip stops (at most 0.4 of the way in).
    static constexpr float kTipInset = 20;
    /// Asked before anyone else, claiming nothing.
    static constexpr int kTouchPriority = -100000;
    /// Over the scene's things, under its dialogs (9999).
    static constexpr int kZOrder = 9000;

    // One showing, twice over: fade in, the gesture, a rest at its end, fade out.
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kGlide = 0.7f;
    static constexpr float kTapApproach = 0.3f;
    static constexpr float kTapPress = 0.1f;      // down, then up, twice
    static constexpr float kStirGlide = 0.3f;
    static constexpr float kStirCircle = 1.0f;
    static constexpr float kRest = 1.3f;
    static constexpr float kFadeOut = 0.2f;
    static constexpr int kRounds = 2;
    /// A touch fades the hand this fast.
    static constexpr float kTouchFade = 0.25f;

    /// What the scene waits for. A value: points and boxes in world points.
    struct Move {
        enum class Kind { None, Tap, Drag, Stir };
        static constexpr int kMaxPoints = 2;

        Kind kind = Kind::None;
        /// Drag, stir: where the finger takes the item, then the points it passes on the way;
        /// the target's box comes last. Tap: unused.
        std::array<lark::Vec2, kMaxPoints> path{};
        int points = 0;
        /// The tapped thing, the box the item must reach, the pot to stir in.
        lark::Rect target;

        static Move tap(lark::Rect thing);
        static Move drag(lark::Vec2 grip, lark::Rect target);
        /// By the way of `via` (one point), as the tongs go to the plate and then the pan.
        static Move drag(lark::Vec2 grip, lark::Vec2 via, lark::Rect target);
        static Move stir(lark::Vec2 grip, lark::Rect pot);
        /// A tap on the button once it has come up (shown and grown, in a shown menu); else none.
        static Move tapWhenUp(const lark::Node* button);

        bool isNone() const { return kind == Kind::None; }
        /// The same move: kind, start and target's centre within kSameWithin.
        bool sameAs(const Move& other) const;
        static constexpr float kSameWithin = 4;
    };
    using Source = std::function<Move()>;

    /// A new hint in `scene` (at kZOrder) asking `nextMove` each frame; null (logged) when the
    /// hand picture is missing.
    static IdleHint* addTo(lark::Node* scene, Source nextMove);
    /// The node's bounding box in world points.
    static lark::Rect worldBox(const lark::Node* node);
    /// The centre of the node's content in world points.
    static lark::Vec2 worldCentre(const lark::Node* node);
    /// A box of that size centred on `centre`.
    static lark::Rect around(lark::Vec2 centre, float width, float height);

    /// While anything holds it off, no hint shows anywhere (a showing one fades).
    static void holdOff(const void* holder);
    static void letGo(const void* holder);
    static bool isHeldOff();
    /// Holds hints off in `scene` for `seconds` (a celebration), by a hidden child that lets
    /// go when its time is up or the scene leaves.
    static void quietFor(lark::Node* scene, float seconds);

    /// Where the fingertip rests for the move, and the hand's turn (degrees clockwise from
    /// pointing up) as it arrives there.
    static lark::Vec2 restingTip(const Move& move, lark::Vec2 screenCentre, float* angle = nullptr);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool touchBegan(lark::Touch* touch) override;

    // What a test or a curious reader looks at.
    bool isShowing() const { return showing_; }
    lark::Sprite* hand() const { return hand_; }
    float idleSeconds() const { return idle_; }
    const Move& shownMove() const { return shown_; }
    /// What the scene named in the last frame (none while something holds hints off).
    const Move& offeredMove() const { return offered_; }

private:
    void show(const Move& move);
    void hide();
    void shown();
    /// Where the fingertip starts and rests, and the hand's turn.
    struct Way {
        lark::Vec2 start, rest;
        float turn = 0;
    };
    static Way wayOf(const Move& move);
    /// One round of the gesture for the move, ending where the fingertip rests.
    void addRound(const Move& move, const Way& way, std::vector<lark::FiniteTimeAction*>& steps);
    lark::Vec2 local(lark::Vec2 world) const;

    Source nextMove_;
    lark::Sprite* hand_ = nullptr;   // a child
    Move offered_;                   // what the scene named in the last frame
    Move since_;                     // what it named when the clock last started
    Move shown_;                     // what the hand shows (or showed last)
    float idle_ = 0;
    bool showing_ = false;
    bool listening_ = false;
};
