/*
 * Draws a small addition question, shows it over a parent node and runs a callback only after the
 * right answer has been held for kHoldSeconds. open() draws the question and builds the gate
 * through init(), which also registers for the back key and starts the per-frame update. Touches
 * then set or clear holding_, update() turns the held time into the width of a bar, and pass()
 * hands over to the callback. Closing always goes through shut(), from pass() too, and closing_
 * keeps it from happening twice.
 */
#include "shell/ParentalGate.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/SoundPlayer.h"
#include "utils/GameRandom.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {

const lark::Color4B kDimColour{0, 0, 0, 170};
const lark::Color3B kTextColour{92, 58, 38};
const lark::Color4B kBarColour{92, 203, 107, 255};
constexpr float kWordsSize = 28;
constexpr float kDigitsSize = 84;
constexpr float kAnswerSize = 48;
// In the panel, as shares of its size: the words at the top (under the frame's heart), the sum
// under them, the answers along the bottom.
constexpr float kWordsY = 0.74f;
constexpr float kWordsHeight = 0.19f;
constexpr float kDigitsY = 0.52f;
constexpr float kAnswersY = 75;
constexpr float kAnswerGap = 30;
constexpr float kBarHeight = 10;
constexpr float kBarInset = 18;
// A wrong answer can be off by one to three.
constexpr int kWrongOffsets[] = {-3, -2, -1, 1, 2, 3};
// Zero is not among the offsets, so a wrong answer can't equal the sum.
constexpr int kOffsets = sizeof(kWrongOffsets) / sizeof(kWrongOffsets[0]);

// Indexed by the number itself, so the table must reach kHighest: raising that above 15 needs more
// words here, or words() reads past the end.
const char* const kNumberWords[] = {"zero",   "one",    "two",     "three",    "four",    "five",
                                    "six",    "seven",  "eight",   "nine",     "ten",     "eleven",
                                    "twelve", "thirteen", "fourteen", "fifteen"};

// Maps one draw to 0 .. count - 1 by remainder; count must not be zero. A negative draw is negated
// in 64 bits, because the lowest int32_t has no positive twin in 32. A draw of -7 with count 11
// gives 7.
int from(const std::function<int32_t()>& draw, int count) {
    int32_t n = draw();
    return static_cast<int>((n < 0 ? -static_cast<int64_t>(n) : n) % count);
}

}  // namespace

// --- the question ---------------------------------------------------------------------------

ParentalGate::Question ParentalGate::ask(const std::function<int32_t()>& draw) {
    // The five draws come in a fixed order (a, b, two offsets, the place), so a scripted source
    // gives a repeatable question.
    Question q;
    // The + 1 makes kHighest reachable: a draw of 13 leaves 2 after division by 11, so a is 7.
    q.a = kLowest + from(draw, kHighest - kLowest + 1);
    q.b = kLowest + from(draw, kHighest - kLowest + 1);
    int first = from(draw, kOffsets);
    // Moves one to five places on from first, wrapping round the six offsets, so it can't come
    // back to first. With first = 4 and 3 drawn, (4 + 1 + 3) % 6 = 2 picks the offsets 2 and -1.
    int second = (first + 1 + from(draw, kOffsets - 1)) % kOffsets;   // never the same offset
    q.right = from(draw, kAnswers);
    int wrong[] = {q.sum() + kWrongOffsets[first], q.sum() + kWrongOffsets[second]};
    // w advances only at places other than right, so wrong needs exactly kAnswers - 1 entries. For
    // 7 + 9 with offsets 2 and -1 and right = 1, the answers read 18, 16, 15.
    for (int i = 0, w = 0; i < kAnswers; ++i) q.answers[i] = i == q.right ? q.sum() : wrong[w++];
    return q;
}

ParentalGate::Question ParentalGate::ask() { return ask([] { return GameRandom::next31(); }); }

std::string ParentalGate::words(const Question& q) {
    return std::string("For grown-ups: what is ") + kNumberWords[q.a] + " plus " + kNumberWords[q.b] +
           "? Hold the right answer.";
}

std::string ParentalGate::digits(const Question& q) {
    return std::to_string(q.a) + " + " + std::to_string(q.b) + " = ?";
}

// --- the panel ------------------------------------------------------------------------------

ParentalGate* ParentalGate::open(lark::Node* parent, std::function<void()> through) {
    if (!parent) {
        lark::log("ParentalGate: no scene to open over; nothing leaves");
        return nullptr;
    }
    // Drawn once, before the gate is built, so the panel and the trace lines carry the same
    // numbers.
    Question question = ask();
    auto* gate = lark::createAutoreleasedWith<ParentalGate>(
        [&](ParentalGate& g) { return g.init(question, std::move(through)); });
    if (!gate) {
        lark::log("ParentalGate: the gate could not be built; nothing leaves");
        return nullptr;
    }
    parent->addChild(gate, kZOrder);
    lark::Trace::line("dialog", words(question));
    lark::Trace::line("gate", std::to_string(question.a) + " " + std::to_string(question.b) + " " +
                                  std::to_string(question.answers[0]) + " " + std::to_string(question.answers[1]) +
                                  " " + std::to_string(question.answers[2]));
    return gate;
}

bool ParentalGate::init(const Question& question, std::function<void()> through) {
    if (!lark::LayerColor::initWithColor(kDimColour)) return false;
    setName("ParentalGate");
    question_ = question;
    through_ = std::move(through);

    frame_ = lark::Sprite::create(kFrameImage);
    if (!frame_) return false;
    frame_->setPosition(KelVisibleRect::getCenterOfScene());
    addChild(frame_);
    lark::Size panel = frame_->contentSize();

    words_ = lark::Label::create(words(question), kFont, kWordsSize,
                                 lark::Size(panel.width * 0.8f, panel.height * kWordsHeight),
                                 lark::TextAlignment::Center, lark::VerticalTextAlignment::Center);
    digits_ = lark::Label::create(digits(question), kFont, kDigitsSize);
    if (!words_ || !digits_) return false;
    words_->setColor(kTextColour);
    words_->setPosition(panel.width * 0.5f, panel.height * kWordsY);
    digits_->setColor(kTextColour);
    digits_->setPosition(panel.width * 0.5f, panel.height * kDigitsY);
    frame_->addChild(words_);
    frame_->addChild(digits_);

    for (int i = 0; i < kAnswers; ++i) {
        lark::Sprite* answer = lark::Sprite::create(kAnswerImage);
        if (!answer) return false;
        lark::Size size = answer->contentSize();
        // i - 1 centres a row of three: with buttons 150 wide the centres lie 180 apart and the
        // middle one sits on the panel's centre line. Another kAnswers needs another formula.
        float x = panel.width * 0.5f + (i - 1) * (size.width + kAnswerGap);
        answer->setPosition(x, kAnswersY);
        lark::Label* number = lark::Label::create(std::to_string(question.answers[i]), kFont, kAnswerSize);
        if (!number) return false;
        number->setColor(kTextColour);
        number->setPosition(size.width * 0.5f, size.height * 0.55f);
        answer->addChild(number, 1);
        lark::LayerColor* bar = lark::LayerColor::create(kBarColour, size.width - 2 * kBarInset, kBarHeight);
        bar->setPosition(kBarInset, kBarInset);
        // The bar is created at its full width, so its scale is simply the share of the hold that
        // is done.
        bar->setScaleX(0);
        answer->addChild(bar, 2);
        frame_->addChild(answer);
        answers_[i] = answer;
        bars_[i] = bar;
    }
    close_ = lark::Sprite::create(kCloseImage);
    // The close button is optional: without its picture the gate still opens, and onClose()
    // answers false.
    if (close_) {
        close_->setPosition(panel.width, panel.height);
        frame_->addChild(close_);
    }

    frame_->setScale(0);
    frame_->runAction(lark::ScaleTo::create(kOpenDuration, 1));
    // Comes after everything that can fail, so a gate whose init() returned false was never
    // registered for the back key or scheduled.
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    scheduleUpdate();
    return true;
}

// --- touches --------------------------------------------------------------------------------

int ParentalGate::answerAt(lark::Vec2 world) const {
    for (int i = 0; i < kAnswers; ++i) {
        lark::Sprite* answer = answers_[i];
        lark::Size size = answer->contentSize();
        if (lark::Rect(0, 0, size.width, size.height).containsPoint(answer->convertToNodeSpace(world))) return i;
    }
    return -1;
}

bool ParentalGate::onClose(lark::Vec2 world) const {
    if (!close_) return false;
    lark::Size size = close_->contentSize();
    return lark::Rect(0, 0, size.width, size.height).containsPoint(close_->convertToNodeSpace(world));
}

// Returns true on every path, so touches that begin while the gate is closing are claimed too.
bool ParentalGate::onTouchBegan(lark::Touch* touch) {
    if (closing_) return true;
    // One finger at a time, and only on the right answer: anything else shuts the gate.
    int answer = answerAt(touch->location());
    // A second finger shuts the gate even on the right answer. The close button needs no branch of
    // its own, since it ends the same way as a miss, and it wins wherever it overlaps an answer.
    if (holding_ || answer < 0 || onClose(touch->location())) {
        shut();
        return true;
    }
    if (answer != question_.right) {
        SoundPlayer::getInstance()->gamewrongGroundMusic();
        shut();
        return true;
    }
    SoundPlayer::getInstance()->selectGroundMusic();
    // A non-null holding_ is what makes update() count, and each hold counts from zero.
    holding_ = touch;
    heldFor_ = 0;
    answers_[answer]->setColor({200, 200, 200});
    return true;
}

void ParentalGate::onTouchMoved(lark::Touch* touch) {
    // Sliding back onto the answer does not resume the hold, because holding_ is null by then; it
    // takes a new touch.
    if (touch == holding_ && answerAt(touch->location()) != question_.right) stopHolding();
}

void ParentalGate::onTouchEnded(lark::Touch* touch) {
    if (touch == holding_) stopHolding();
}

void ParentalGate::onTouchCancelled(lark::Touch* touch) { onTouchEnded(touch); }

// The gate stays open with the same question, so the right answer can be pressed again.
void ParentalGate::stopHolding() {
    holding_ = nullptr;
    heldFor_ = 0;
    answers_[question_.right]->setColor({255, 255, 255});
    bars_[question_.right]->setScaleX(0);
}

void ParentalGate::update(float dt) {
    if (!holding_ || closing_) return;
    heldFor_ += dt;
    // Capped because the last frame can overshoot: 0.98 s held plus a frame of 0.05 s would give
    // 1.03.
    bars_[question_.right]->setScaleX(std::min(1.0f, heldFor_ / kHoldSeconds));
    if (heldFor_ >= kHoldSeconds) pass();
}

void ParentalGate::keyBackClicked() { shut(); }

// --- closing --------------------------------------------------------------------------------

void ParentalGate::shut() {
    if (closing_) return;
    closing_ = true;
    holding_ = nullptr;
    // Drops the way out, which is why pass() has to take it before calling here.
    through_ = nullptr;
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
    // Gone from sight at once, but it leaves the scene only in the next frame: a listener
    // that leaves while a touch begins does not keep that touch, which would then press
    // whatever lies beneath (the main menu's play button).
    setVisible(false);
    runAction(lark::Sequence::create({lark::DelayTime::create(0), lark::RemoveSelf::create()}));
}

// The order matters: the callback is moved out before shut() clears through_, and it runs last,
// with the gate already hidden and closing. No member is touched after it.
void ParentalGate::pass() {
    std::function<void()> through = std::move(through_);
    SoundPlayer::getInstance()->gamerightGroundMusic();
    shut();
    if (through) through();
}
