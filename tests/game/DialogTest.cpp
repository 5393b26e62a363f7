// The modal dialog: what it shows, which button it reports, when, and to whom.
#include <string>
#include <vector>

#include "ShellStage.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "shell/MyDialog.h"
#include "shell/ShowDialog.h"
#include "support/FileUtils.h"

namespace {

// One call to the delegate, together with whether the scene still held a dialog at that moment.
struct Answer {
    int tag;
    int index;
    bool dialogGone;
};

// Hears answers and notes whether the dialog had already left the scene.
struct Recorder : AlertViewDelegate {
    // Must be set before an answer can arrive, because the callback walks its children.
    lark::Node* parent = nullptr;
    std::vector<Answer> answers;
    void alertViewDidDismissWithButtonIndex(int tag, int index) override {
        // Looks for a dialog of any kind, not for the one that answered, so with two stacked
        // dialogs this stays false while the other is still open.
        bool gone = true;
        for (lark::Node* child : parent->children())
            if (dynamic_cast<MyDialog*>(child)) gone = false;
        answers.push_back({tag, index, gone});
    }
};

// Counts what reaches the scene beneath the dialog.
struct Beneath : lark::Layer {
    int touches = 0;
    // Returning true claims the touch.
    bool onTouchBegan(lark::Touch*) override { ++touches; return true; }
};

// Gives each test a plain scene to open dialogs over and a recorder watching that scene. Time
// moves only when a test runs frames, so a test can stop just before or just after a dialog has
// closed.
class Dialog : public shelltest::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        layer_ = show(shelltest::PlainScene::create());
        answers_.parent = layer_;
    }

    /// Opens a dialog over the scene and lets its panel pop in.
    MyDialog* open(int mode, int tag, AlertViewDelegate* delegate, const char* text = "Sure?") {
        MyDialog* dialog =
            ShowDialog::getInstance()->showDilog("notitle", text, nullptr, mode, tag, delegate, layer_);
        // Popping in takes as many frames as closing, so the panel is at full scale when the
        // caller gets the dialog.
        frames(kFramesPerClose);
        return dialog;
    }

    /// Compares addresses only: a closed dialog is freed at the end of its frame.
    bool isOpen(const MyDialog* dialog) const {
        for (const lark::Node* child : layer_->children())
            if (child == dialog) return true;
        return false;
    }

    shelltest::PlainScene* layer_ = nullptr;
    Recorder answers_;
};

// Mode 2 asks a question with yes and no. Mode 1 has one button, which is found under kNoButton
// and so reports 0.
struct PressCase {
    int mode;
    int button;
    int reported;
};

TEST_F(Dialog, ButtonReportsItsIndexAndTagOnceThePanelHasShrunk) {
    const PressCase cases[] = {
        {2, MyDialog::kYesButton, 1},
        {2, MyDialog::kNoButton, 0},
        {1, MyDialog::kNoButton, 0},   // OK
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", button " << c.button);
        answers_.answers.clear();
        // Both records are emptied each round, otherwise the counts and the trace below would
        // include the earlier cases.
        trace_.clear();
        MyDialog* dialog = open(c.mode, 357, &answers_);
        press(dialog, c.button);
        // One frame short of the full closing time nothing may have been reported; the single
        // frame after it brings both the removal and the answer.
        frames(kFramesPerClose - 1);
        EXPECT_TRUE(answers_.answers.empty()) << "reported before 0.3 s";
        EXPECT_TRUE(isOpen(dialog));
        frames(1);
        ASSERT_EQ(answers_.answers.size(), 1u);
        EXPECT_EQ(answers_.answers[0].tag, 357);
        EXPECT_EQ(answers_.answers[0].index, c.reported);
        EXPECT_TRUE(answers_.answers[0].dialogGone);
        // The trace line holds the tag and then the index, "357 1" for yes.
        EXPECT_EQ(traced("button"), std::vector<std::string>{"357 " + std::to_string(c.reported)});
        // An answer resets the shared tag and delegate, unlike a close by the back key, which
        // leaves them as they were.
        EXPECT_EQ(ShowDialog::getInstance()->getTag(), -1);
        EXPECT_EQ(ShowDialog::getInstance()->getDelegate(), nullptr);
        // The dialog has given up the keypad too, so the scene is again the newest to hear the
        // back key.
        EXPECT_EQ(KeypadDispatchCenter::getInstance()->newestDelegate(), layer_);
    }
}

TEST_F(Dialog, YesPressedTwiceQuicklyReportsOnce) {
    MyDialog* dialog = open(2, 7, &answers_);
    press(dialog, MyDialog::kYesButton);
    // The menu is switched off by the press itself and not at the end of the closing, which is
    // what stops the second press.
    EXPECT_FALSE(dialog->getMenu()->isEnabled());
    frames(3);
    press(dialog, MyDialog::kYesButton);
    // Three closing times leave room for a second report to turn up if the second press had
    // started one.
    frames(3 * kFramesPerClose);
    ASSERT_EQ(answers_.answers.size(), 1u);
    EXPECT_EQ(answers_.answers[0].index, 1);
}

TEST_F(Dialog, TouchOutsideThePanelReachesNothing) {
    auto* beneath = new Beneath();
    beneath->init();
    beneath->autorelease();
    beneath->setTouchEnabled(true);
    // The dialog stands at -143 and its menu at -256, so a layer at -1 must still come after both.
    beneath->setTouchPriority(-1);
    layer_->addChild(beneath, 1);
    int sceneButton = 0;
    auto* item = lark::MenuItem::create([&](lark::Ref*) { ++sceneButton; });
    item->setContentSize({100, 100});
    // The same point the tap uses. It lies outside the panel, which is 600 x 330 around (512, 384)
    // and so reaches from 212 to 812 across and from 219 to 549 up.
    item->setPosition({60, 60});
    layer_->addChild(lark::Menu::create(item, nullptr), 2);

    MyDialog* dialog = open(2, 5, &answers_);
    tap({60, 60});
    frames(2 * kFramesPerClose);
    EXPECT_EQ(beneath->touches, 0);
    EXPECT_EQ(sceneButton, 0);
    EXPECT_TRUE(isOpen(dialog));
    EXPECT_TRUE(answers_.answers.empty());
    // A touch outside is swallowed without counting as an answer, so the dialog's own buttons must
    // still work.
    EXPECT_TRUE(dialog->getMenu()->isEnabled());
}

TEST_F(Dialog, BackKeyCloseKeepsTheDelegateAndTagUntilTheNextDialog) {
    MyDialog* first = open(2, 357, &answers_);
    back();
    frames(kFramesPerClose);
    EXPECT_FALSE(isOpen(first));
    // Closing by the back key reports nothing, not even the 0 that pressing no would give.
    EXPECT_TRUE(answers_.answers.empty());
    EXPECT_EQ(ShowDialog::getInstance()->getDelegate(), &answers_);
    EXPECT_EQ(ShowDialog::getInstance()->getTag(), 357);

    // Replaced by a dialog without a delegate: its button just closes it.
    MyDialog* second = open(1, 8, nullptr);
    EXPECT_EQ(ShowDialog::getInstance()->getDelegate(), nullptr);
    press(second, MyDialog::kNoButton);
    frames(kFramesPerClose);
    EXPECT_FALSE(isOpen(second));
    EXPECT_TRUE(answers_.answers.empty());
    // Without a delegate the press leaves no trace line either.
    EXPECT_TRUE(traced("button").empty());
}

// Two question dialogs of one size stand on one another: a press where both have their yes
// reaches the top one only.
TEST_F(Dialog, APressOnTwoStackedDialogsAnswersTheTopOne) {
    // A second recorder, so that the test can tell which of the two dialogs answered.
    Recorder later;
    later.parent = layer_;
    MyDialog* first = open(2, 1, &answers_);
    open(2, 2, &later);
    // The press is aimed at the lower dialog's button, but the upper dialog's yes covers the same
    // spot and takes it.
    press(first, MyDialog::kYesButton);
    frames(kFramesPerClose);
    EXPECT_TRUE(answers_.answers.empty());
    ASSERT_EQ(later.answers.size(), 1u);
    EXPECT_EQ(later.answers[0].tag, 2);
    EXPECT_EQ(later.answers[0].index, 1);
}

TEST_F(Dialog, TheTopDialogAnswersAndEachDialogAnswersItsOwnDelegate) {
    Recorder notice;
    notice.parent = layer_;
    MyDialog* question = open(2, 123, &answers_);
    MyDialog* top = open(1, 1, &notice, "Sorry");

    // The question's yes lies beside the notice's OK, under the dimmed screen.
    press(question, MyDialog::kYesButton);
    frames(kFramesPerClose + 1);
    EXPECT_TRUE(isOpen(question));
    // The notice's OK sits in the middle of the panel and the question's yes to the right of it,
    // so this press hits no button of the notice and goes no further down.
    EXPECT_TRUE(isOpen(top));
    EXPECT_TRUE(answers_.answers.empty());
    EXPECT_TRUE(notice.answers.empty());
    EXPECT_TRUE(traced("button").empty());

    press(top, MyDialog::kNoButton);
    frames(kFramesPerClose + 1);
    EXPECT_FALSE(isOpen(top));
    ASSERT_EQ(notice.answers.size(), 1u);
    EXPECT_EQ(notice.answers[0].tag, 1);
    EXPECT_EQ(notice.answers[0].index, 0);
    EXPECT_TRUE(answers_.answers.empty());

    // The question beneath still answers its own delegate.
    press(question, MyDialog::kYesButton);
    frames(kFramesPerClose + 1);
    EXPECT_FALSE(isOpen(question));
    ASSERT_EQ(answers_.answers.size(), 1u);
    EXPECT_EQ(answers_.answers[0].tag, 123);
    EXPECT_EQ(answers_.answers[0].index, 1);
    // Opening the notice replaced the tag and delegate kept by ShowDialog, yet the question still
    // reports 123 to its own recorder, so each dialog must hold on to its own pair.
    EXPECT_EQ(traced("button"), (std::vector<std::string>{"1 0", "123 1"}));
    EXPECT_EQ(ShowDialog::getInstance()->getTag(), -1);
}

TEST_F(Dialog, OpensCentredWithItsTextAndPopsIn) {
    // Opened directly and not through open(), which would run the frames of the pop-in and hide
    // the starting scale of 0.
    MyDialog* dialog = ShowDialog::getInstance()->showDilog(
        "Heading", "Your image has been added to your favorites.", nullptr, 1, 3, &answers_, layer_);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(traced("dialog"),
              std::vector<std::string>{"Your image has been added to your favorites."});
    EXPECT_EQ(dialog->getTitleLabel()->string(), "") << "the title is never shown";
    EXPECT_EQ(dialog->getSize(), lark::Size(600, 330));
    EXPECT_EQ(dialog->color(), (lark::Color3B{0, 0, 0}));
    EXPECT_EQ(dialog->opacity(), 150);
    // The panel is centred in the 1024 x 768 design area.
    EXPECT_EQ(dialog->getFrame()->position(), lark::Vec2(512, 384));
    EXPECT_EQ(dialog->boundingBox().origin, lark::Vec2(0, 0)) << "it dims the whole screen";
    EXPECT_EQ(dialog->getMenu()->touchPriority(), -256);
    EXPECT_EQ(dialog->touchPriority(), -143);
    EXPECT_FLOAT_EQ(dialog->getFrame()->scale(), 0);
    frames(kFramesPerClose / 2);
    // The range is wide on purpose: halfway through, the panel must be partly grown, but its exact
    // scale is left open.
    EXPECT_GT(dialog->getFrame()->scale(), 0.3f);
    EXPECT_LT(dialog->getFrame()->scale(), 0.7f);
    frames(kFramesPerClose / 2);
    EXPECT_FLOAT_EQ(dialog->getFrame()->scale(), 1);
}

// The image expected on the button found under kNoButton, which in mode 1 is the tick, and the
// number of buttons in the menu.
struct LayoutCase {
    int mode;
    const char* noImage;
    size_t buttons;
};

TEST_F(Dialog, ButtonsStandOnTheBaselineOfThePanel) {
    // A notice's one button is a tick, the word "OK" gone.
    const LayoutCase cases[] = {{1, "dialog/btn_tick.png", 1}, {2, "dialog/btn_no.png", 2}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        MyDialog* dialog = open(c.mode, 1, nullptr);
        const float mid = dialog->getFrame()->contentSize().width * 0.5f;
        lark::Node* menu = dialog->getMenu();
        ASSERT_EQ(menu->childrenCount(), c.buttons);
        auto* no = dynamic_cast<lark::MenuItemSprite*>(button(dialog, MyDialog::kNoButton));
        ASSERT_NE(no, nullptr);
        auto* picture = dynamic_cast<lark::Sprite*>(no->normalImage());
        ASSERT_NE(picture, nullptr);
        // Compares texture pointers, which works because the cache gives the same texture for the
        // same path.
        EXPECT_EQ(picture->texture(), lark::TextureCache::instance()->addImage(c.noImage));
        EXPECT_EQ(no->positionY(), 75);
        if (c.mode == 1) {
            EXPECT_EQ(no->positionX(), mid);
        } else {
            // Each button's centre is half its width plus 10 from the middle, leaving a gap of 20
            // between them. With buttons 100 wide the offset is 60, so the inner edges lie 10 to
            // either side of the middle.
            const float offset = no->contentSize().width * 0.5f + 10;
            EXPECT_FLOAT_EQ(no->positionX(), mid - offset);
            lark::MenuItem* yes = button(dialog, MyDialog::kYesButton);
            ASSERT_NE(yes, nullptr);
            EXPECT_FLOAT_EQ(yes->positionX(), mid + offset);
            EXPECT_EQ(yes->positionY(), 75);
        }
        // Takes this round's dialog away without a press, so the next mode does not open on top of
        // it.
        dialog->justDismiss();
    }
}

}  // namespace
