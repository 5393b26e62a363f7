// The grown-ups' gate: its sums (two numbers from 5 to 15, three different answers, one right),
// its words and digits, and the panel as a child and a grown-up meet it: only the right answer,
// held, lets the way out run, once; everything else closes it and nothing leaves. Then the
// share bar's e-mail behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "input/TouchDispatcher.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "shell/ParentalGate.h"
#include "utils/GameRandom.h"
#include "utils/IdleHint.h"
#include "utils/NodeHelper.h"

namespace {

using Question = ParentalGate::Question;

// The rules each question must keep, whatever numbers it was drawn from. A failed ASSERT here
// leaves only this helper, so a caller that loops has to look at HasFailure itself.
void expectFair(const Question& q) {
    EXPECT_GE(q.a, ParentalGate::kLowest);
    EXPECT_LE(q.a, ParentalGate::kHighest);
    EXPECT_GE(q.b, ParentalGate::kLowest);
    EXPECT_LE(q.b, ParentalGate::kHighest);
    // The place is checked first, because it is used as an index into the answers just below.
    ASSERT_GE(q.right, 0);
    ASSERT_LT(q.right, ParentalGate::kAnswers);
    EXPECT_EQ(q.answers[q.right], q.a + q.b);
    std::set<int> different(q.answers.begin(), q.answers.end());
    EXPECT_EQ(different.size(), 3u) << "three different answers";
    EXPECT_EQ(std::count(q.answers.begin(), q.answers.end(), q.a + q.b), 1) << "exactly one is right";
    for (int answer : q.answers) EXPECT_GT(answer, 0);
}

TEST(ParentalGateSums, EveryQuestionHasThreeDifferentAnswersOneOfThemRight) {
    // The edges of the source first (its smallest and largest draws), then a long random run.
    const std::vector<std::vector<int32_t>> edges = {
        {0, 0, 0, 0, 0}, {GameRandom::kMax, GameRandom::kMax, GameRandom::kMax, GameRandom::kMax, GameRandom::kMax},
        {10, 10, 5, 4, 2}, {0, 10, 5, 0, 1}, {-7, -1, -3, -2, -5}};
    for (const auto& draws : edges) {
        size_t next = 0;
        // The draws start over when ask takes more than the list holds. A list of equal draws also
        // shows that ask can't depend on drawing again until the answers differ: with such a
        // source that would never end.
        Question q = ParentalGate::ask([&] { return draws[next++ % draws.size()]; });
        SCOPED_TRACE(ParentalGate::digits(q));
        expectFair(q);
    }
    std::mt19937 source(31);
    std::set<int> as, bs, places;
    for (int i = 0; i < 20000; ++i) {
        // The shift leaves 31 bits, so the largest draw, 4294967295, becomes 2147483647 and none
        // turns negative. The fixed seed gives the same questions on each run.
        Question q = ParentalGate::ask([&] { return static_cast<int32_t>(source() >> 1); });
        expectFair(q);
        // Stops at the first unfair question instead of reporting the same fault thousands of
        // times.
        if (HasFailure()) return;
        as.insert(q.a);
        bs.insert(q.b);
        places.insert(q.right);
    }
    // 5 to 15 with both ends is 11 numbers, so a range that is one short at either end fails here.
    EXPECT_EQ(as.size(), 11u) << "every number from 5 to 15 comes";
    EXPECT_EQ(bs.size(), 11u);
    EXPECT_EQ(places.size(), 3u) << "the right answer stands in every place";
}

TEST(ParentalGateSums, TheQuestionIsInWordsAndInDigits) {
    Question q;
    q.a = 7;
    q.b = 15;
    EXPECT_EQ(ParentalGate::words(q), "For grown-ups: what is seven plus fifteen? Hold the right answer.");
    EXPECT_EQ(ParentalGate::digits(q), "7 + 15 = ?");
}

// --- the panel ------------------------------------------------------------------------------

class ParentalGateTest : public sharetest::ShareStage {
public:
    void SetUp() override {
        ShareStage::SetUp();
        scene_ = show(stage::PlainScene::create());
        openAgain();
    }
    // Opens a gate and notes where its answers lie. The wait outlasts the opening, so the centres
    // are measured on a panel that has come to rest. The way out only adds to passed_, which is
    // never set back, so a test sees each pass since its start.
    void openAgain() {
        gate_ = ParentalGate::open(scene_, [this] { ++passed_; });
        ASSERT_NE(gate_, nullptr);
        seconds(ParentalGate::kOpenDuration + 0.05);
        // Kept while the gate stands, so a finger can still lift where it pressed once the
        // gate has shut and gone.
        question_ = gate_->question();
        for (int i = 0; i < ParentalGate::kAnswers; ++i) answers_[i] = centreOf(gate_->answerButton(i));
    }
    // Asks the stage instead of gate_, since that pointer keeps its old value after the gate has
    // closed.
    bool open() const { return openGate() != nullptr; }
    lark::Vec2 right() const { return answers_[question_.right]; }
    // The next place, going round: with the right answer in place 2 this gives place 0.
    lark::Vec2 wrong() const { return answers_[(question_.right + 1) % ParentalGate::kAnswers]; }
    static void press(int finger, lark::Vec2 at) { lark::TouchDispatcher::instance()->touchesBegan(finger, at); }
    static void lift(int finger, lark::Vec2 at) { lark::TouchDispatcher::instance()->touchesEnded(finger, at); }

    stage::PlainScene* scene_ = nullptr;
    ParentalGate* gate_ = nullptr;
    Question question_;
    lark::Vec2 answers_[ParentalGate::kAnswers];
    int passed_ = 0;
};

TEST_F(ParentalGateTest, ItAsksInWordsAndDigitsOverThreeBigAnswers) {
    const Question& q = gate_->question();
    ASSERT_EQ(traced("dialog").size(), 1u);
    EXPECT_EQ(traced("dialog")[0], ParentalGate::words(q));
    ASSERT_EQ(traced("gate").size(), 1u);
    // One line with both numbers and then the answers in button order, such as "7 15 20 22 25" for
    // 7 + 15.
    EXPECT_EQ(traced("gate")[0], std::to_string(q.a) + " " + std::to_string(q.b) + " " + std::to_string(q.answers[0]) +
                                     " " + std::to_string(q.answers[1]) + " " + std::to_string(q.answers[2]));
    EXPECT_EQ(gate_->wordsLabel()->string(), ParentalGate::words(q));
    EXPECT_EQ(gate_->digitsLabel()->string(), ParentalGate::digits(q));
    for (int i = 0; i < ParentalGate::kAnswers; ++i) {
        lark::Rect box = IdleHint::worldBox(gate_->answerButton(i));
        EXPECT_GE(box.size.width, 150) << "wide enough for an adult's finger";
        EXPECT_GE(box.size.height, 80);
        if (i > 0) {
            // The gap runs from the right edge of the button before to the left edge of this one,
            // so the buttons must also stand from left to right in index order.
            EXPECT_GE(box.minX() - IdleHint::worldBox(gate_->answerButton(i - 1)).maxX(), 20) << "apart";
        }
    }
    EXPECT_TRUE(IdleHint::isHeldOff()) << "no idle hint over the gate";
}

TEST_F(ParentalGateTest, TheRightAnswerHeldASecondLetsTheWayOutRunOnce) {
    press(0, right());
    // Stops 0.1 s short of the hold; the next wait of 0.15 s goes 0.05 s past it. The pass must
    // fall between the two, with the finger still down.
    seconds(ParentalGate::kHoldSeconds - 0.1);
    EXPECT_EQ(passed_, 0);
    EXPECT_GT(gate_->held(), 0.8f) << "the bar fills";
    seconds(0.15);
    EXPECT_EQ(passed_, 1);
    EXPECT_FALSE(open());
    seconds(2);
    // The finger lifts long after the gate has gone, and a tap follows at the same place. Neither
    // may run the way out again.
    lift(0, right());
    tap(right().x, right().y);
    seconds(2);
    EXPECT_EQ(passed_, 1) << "once";
    // Closing has to let go of the idle hint, or it would stay silent for the rest of the scene.
    EXPECT_FALSE(IdleHint::isHeldOff());
}

TEST_F(ParentalGateTest, AnythingElseClosesItOrLeavesItWaitingAndNothingLeaves) {
    // Each row acts on an open gate and says whether the gate survives it. In no row may the way
    // out run.
    const struct {
        const char* what;
        bool staysOpen;
        std::function<void(ParentalGateTest&)> act;
    } cases[] = {
        {"a wrong answer", false, [](ParentalGateTest& t) { tap(t.wrong().x, t.wrong().y); }},
        {"a wrong answer held", false,
         [](ParentalGateTest& t) {
             press(0, t.wrong());
             // Twice the time that the right answer needs, so holding long is not enough by
             // itself.
             seconds(ParentalGate::kHoldSeconds * 2);
             lift(0, t.wrong());
         }},
        {"the back key", false, [](ParentalGateTest&) { back(); }},
        {"the close button", false, [](ParentalGateTest& t) { tapOn(t.gate_->closeButton()); }},
        {"a touch on the panel beside the answers", false,
         [](ParentalGateTest& t) { tapOn(t.gate_->digitsLabel()); }},
        {"a touch on the dim screen around it", false, [](ParentalGateTest&) { tap(20, 20); }},
        {"a second finger while one holds the right answer", false,
         [](ParentalGateTest& t) {
             press(0, t.right());
             seconds(0.3);
             // The right answer is held on for more than the full time after the second finger
             // lands, so only that finger can have stopped it. Both are lifted at the end, leaving
             // no touch open for the next row.
             press(1, {100, 600});
             seconds(ParentalGate::kHoldSeconds);
             lift(1, {100, 600});
             lift(0, t.right());
         }},
        {"a quick tap on the right answer", true, [](ParentalGateTest& t) { tap(t.right().x, t.right().y); }},
        {"the right answer let go too soon", true,
         [](ParentalGateTest& t) {
             press(0, t.right());
             // Long enough to fill part of the bar but short of the hold, so there is something to
             // empty afterwards.
             seconds(ParentalGate::kHoldSeconds * 0.6);
             lift(0, t.right());
         }},
        {"a finger sliding off the right answer", true,
         [](ParentalGateTest& t) {
             press(0, t.right());
             seconds(0.3);
             lark::TouchDispatcher::instance()->touchesMoved(0, {20, 20});
             // The finger stays down past the hold time, but off the button, so that time must not
             // count.
             seconds(ParentalGate::kHoldSeconds);
             lift(0, {20, 20});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A gate that stayed open is used again. The last three rows share one, so a bar that
        // didn't empty would carry its time into the next row.
        if (!openGate()) openAgain();
        ASSERT_NE(gate_, nullptr);
        c.act(*this);
        seconds(0.5);
        EXPECT_EQ(passed_, 0) << "nothing leaves";
        EXPECT_EQ(open(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(gate_->held(), 0) << "the bar empties";
        }
    }
}

TEST_F(ParentalGateTest, TheTouchThatShutsItPressesNothingBeneath) {
    // A button of the scene right under a wrong answer, as the main menu's play button lies
    // under the answers.
    int pressed = 0;
    // Made from the same picture as the answers and put at the same point, so a touch that passed
    // through the panel would land on it.
    lark::MenuItemSprite* under = NodeHelper::menuItemSprite(ParentalGate::kAnswerImage);
    ASSERT_NE(under, nullptr);
    under->setCallback([&pressed](lark::Ref*) { ++pressed; });
    under->setPosition(wrong());
    lark::Menu* menu = lark::Menu::create(under, nullptr);
    menu->setPosition({0, 0});
    scene_->addChild(menu);
    frames(1);
    // The second tap must hit the same point after the gate has gone, which shows that the button
    // was within reach and the gate alone held the first touch back.
    lark::Vec2 at = wrong();
    tap(at.x, at.y);
    seconds(0.5);
    EXPECT_FALSE(open());
    EXPECT_EQ(pressed, 0) << "the touch that shut the gate pressed the button beneath";
    tap(at.x, at.y);
    EXPECT_EQ(pressed, 1) << "once the gate is gone, the button answers";
}

TEST_F(ParentalGateTest, AChildsRandomTapsNeverGetThrough) {
    // Taps, drags and short presses all over the screen, the gate opened again each time it
    // closes: a thousand gates.
    std::mt19937 source(7);
    std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
    for (int gates = 0; gates < 1000; ++gates) {
        if (!openGate()) {
            // Opened directly, without the wait in openAgain: 1 to 30 frames pass instead, so
            // touches can also fall while the panel is still opening. gate_ and the noted answers
            // still belong to the first gate and aren't used here.
            ParentalGate::open(scene_, [this] { ++passed_; });
            frames(1 + static_cast<int>(source() % 30));
        }
        lark::Vec2 at(x(source), y(source));
        // 1 to 20 frames. The test rests on this being shorter than the hold, since a random press
        // may well land on the right answer.
        int frames_down = 1 + static_cast<int>(source() % 20);
        press(0, at);
        frames(frames_down);
        // The lift may be up to about 20 to the right of the press (1024 * 0.02), a small slip of
        // the finger.
        lift(0, at + lark::Vec2(x(source) * 0.02f, 0));
        frames(1);
    }
    EXPECT_EQ(passed_, 0);
}

// --- the share bar's e-mail behind it -------------------------------------------------------

class MailGateTest : public sharetest::ShareStage {};

TEST_F(MailGateTest, TheMailWaitsForTheGateAndGoesOnlyWithTheRightAnswer) {
    HamburgerShare* scene = present();
    // Choosing the e-mail only opens the gate. The photo and the mail both have to wait for the
    // right answer.
    scene->clickedButtonAtIndex(SHEET_SEND_EMAIL);
    seconds(ParentalGate::kOpenDuration + 0.05);
    ParentalGate* gate = openGate();
    ASSERT_NE(gate, nullptr) << "the e-mail asks a grown-up first";
    lark::Vec2 wrong = centreOf(gate->answerButton((gate->question().right + 1) % ParentalGate::kAnswers));
    tap(wrong.x, wrong.y);
    seconds(2);
    photosWritten();
    EXPECT_TRUE(device_.mails.empty()) << "a wrong answer sends nothing";
    EXPECT_FALSE(sharetest::isFile(storage() + "/temp.png")) << "nor writes the photo";

    // The refused request must leave nothing behind: after this second one passes there is one
    // mail, not two.
    scene->clickedButtonAtIndex(SHEET_SEND_EMAIL);
    passGate();
    photosWritten();
    ASSERT_EQ(device_.mails.size(), 1u);
    EXPECT_EQ(device_.mails[0].body, ShareBar::storeLinkBody(ShareBar::storePageAddress()));
}

}  // namespace
