#pragma once
// The grown-ups' gate: a small panel with a sum that stands before everything that leaves the
// game or reaches outside it (more games, rating, the e-mail with its store link).
//
// It asks for the sum of two numbers from kLowest to kHighest, drawn afresh each time, in
// words for the parent ("For grown-ups: what is seven plus nine?") and as digits and signs
// ("7 + 9 = ?") for anyone, over three answer buttons big enough for an adult's finger: three
// different numbers, one of them the sum, in a random place. The grown-up holds the right
// answer for kHoldSeconds (a bar fills under the number): the gate closes, then the way out
// runs, once. A tap, however quick, is not enough: random tapping, a child's or the monkey's,
// never gets through.
//
// Anything else closes the gate and nothing leaves: a wrong answer, the back key, its close
// button, a touch beside the answers, a second finger while one holds. The touch that closes
// it stays the gate's: nothing beneath hears it. Lifting the finger or
// sliding off the right answer before the bar is full only empties the bar.
//
// While it is open it takes every touch (modal, over the dialogs' buttons), hears the back key
// first, and holds the idle hint off; photos never show it. It writes the trace lines
// "dialog WORDS" and "gate A B ANSWER ANSWER ANSWER" (the answers left to right).
//
// Ownership: the gate is a child of the scene it opens over and owns its panel and buttons;
// the way out is its own copy, run at most once and dropped when the gate goes.
//
//     ParentalGate::open(this, [] { KelSystemFunction().showMoreGame(); });
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "shell/KeypadDelegate.h"
#include "shell/ModalPanel.h"

namespace lark {
class Label;
class Sprite;
}

class ParentalGate : public ModalPanel, public KeypadDelegate {
public:
    static constexpr int kLowest = 5;
    static constexpr int kHighest = 15;
    static constexpr int kAnswers = 3;
    /// How long the right answer is held before the gate opens.
    static constexpr float kHoldSeconds = 1.0f;
    /// Asked before everything, the dialogs' buttons (−256) too.
    static constexpr int kTouchPriority = -300;
    /// Over the dialogs (9999).
    static constexpr int kZOrder = 10000;
    static constexpr float kOpenDuration = 0.3f;
    static constexpr const char* kFrameImage = "dialog/frame.png";
    static constexpr const char* kAnswerImage = "dialog/btn_answer.png";
    static constexpr const char* kCloseImage = "myfav/myfav_btn_delete.png";

    struct Question {
        int a = 0;
        int b = 0;
        /// Left to right; all different, exactly one is a + b.
        std::array<int, kAnswers> answers{};
        int right = 0;   // the index of a + b
        int sum() const { return a + b; }
    };
    /// A fresh question from `draw`, a source of non-negative integers (the game's random
    /// source unless a test gives another).
    static Question ask(const std::function<int32_t()>& draw);
    static Question ask();
    /// "For grown-ups: what is seven plus nine? Hold the right answer."
    static std::string words(const Question& question);
    /// "7 + 9 = ?"
    static std::string digits(const Question& question);

    /// Opens a gate over `parent` that runs `through` when it is answered; null (logged)
    /// without a parent or when it cannot be built.
    static ParentalGate* open(lark::Node* parent, std::function<void()> through);

    ParentalGate() = default;
    void update(float dt) override;
    void keyBackClicked() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    void onTouchEnded(lark::Touch* touch) override;
    void onTouchCancelled(lark::Touch* touch) override;

    // What a test or a curious reader looks at.
    const Question& question() const { return question_; }
    /// The answer button at `index` (left to right).
    lark::Sprite* answerButton(int index) const { return answers_[index]; }
    lark::Sprite* closeButton() const { return close_; }
    lark::Sprite* getFrame() const { return frame_; }
    lark::Label* wordsLabel() const { return words_; }
    lark::Label* digitsLabel() const { return digits_; }
    /// How far the right answer has been held (0 to 1).
    float held() const { return holding_ ? heldFor_ / kHoldSeconds : 0; }

protected:
    int modalPriority() const override { return kTouchPriority; }

private:
    bool init(const Question& question, std::function<void()> through);
    /// The index of the answer button under the world point, or −1.
    int answerAt(lark::Vec2 world) const;
    bool onClose(lark::Vec2 world) const;
    void stopHolding();
    /// Goes away; nothing leaves.
    void shut();
    void pass();

    Question question_;
    std::function<void()> through_;
    lark::Sprite* frame_ = nullptr;                       // children of the gate
    std::array<lark::Sprite*, kAnswers> answers_{};       // children of the frame
    std::array<lark::LayerColor*, kAnswers> bars_{};      // children of their answers
    lark::Sprite* close_ = nullptr;
    lark::Label* words_ = nullptr;
    lark::Label* digits_ = nullptr;
    lark::Touch* holding_ = nullptr;   // the finger on the right answer, not retained
    float heldFor_ = 0;
    bool closing_ = false;
};
