// The share sheet's answer: from the host's report to the delegate, half a second later.
#include <climits>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "base/String.h"
#include "keepsakes/UIActionSheetAdapter.h"
#include "scene/Scene.h"
#include "support/NotificationCenter.h"

namespace {

// Follows an answer of the share sheet from the host to the delegate that showed the sheet.
// sheetAnswer() queues a notification, the adapter receives it in a frame and waits half a second
// on the running scene, and then the delegate hears the item's number, which the listener records.
// Calling dismissActionSheet() directly skips the wait. The adapter is a single shared instance
// holding a plain pointer to its delegate, so each test has to take its listeners back out.
class Listener : public UIActionSheetAdapterDelegate {
public:
    void clickedButtonAtIndex(SHEETACTIONS action) override { heard.push_back(action); }
    std::vector<int> heard;
};

class ActionSheetTest : public sharetest::ShareStage {
protected:
    void SetUp() override {
        ShareStage::SetUp();
        // The adapter's wait belongs to the running scene; without one an answer is dropped.
        start(lark::Scene::create());
    }
    void TearDown() override {
        // The listeners die with the test; the adapter lives on.
        adapter()->forgetDelegate(&first_);
        // Forgetting a listener that is not the current delegate changes nothing, so both calls
        // can be made after every test.
        adapter()->forgetDelegate(&second_);
        ShareStage::TearDown();
    }
    static UIActionSheetAdapter* adapter() { return UIActionSheetAdapter::getInstance(); }

    Listener first_;
    Listener second_;
};

// 30 frames make the half second; one frame carries the bridge's queued post.
constexpr int kJustBefore = 28;
// The answer is due around frame 30 + 1 = 31, so 28 is still too early and 33 leaves two frames to
// spare.
constexpr int kJustAfter = 33;

TEST_F(ActionSheetTest, TheChosenItemReachesTheDelegateHalfASecondAfterTheHostAnswers) {
    adapter()->showActionSheet("1", "2", &first_);
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    frames(kJustBefore);
    EXPECT_TRUE(first_.heard.empty()) << "too early";
    frames(kJustAfter - kJustBefore);
    EXPECT_EQ(first_.heard, std::vector<int>{SHEET_SAVE_TO_ALBUM});
}

TEST_F(ActionSheetTest, TheAnswerTextIsReadAsADecimalNumberAndNonNumbersAsZero) {
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 12x" gives 12. A number too large for an int is clamped to INT_MAX.
    const struct {
        const char* text;
        int read;
    } cases[] = {{"2", 2},   {"1", 1},     {"0", 0},       {"abc", 0},
                 {"", 0},    {" 12x", 12}, {"-3", -3},     {"99999999999", INT_MAX}};
    adapter()->showActionSheet("1", "2", &first_);
    for (const auto& c : cases) {
        first_.heard.clear();
        // No frame runs in this loop: the delegate is called before dismissActionSheet() returns.
        adapter()->dismissActionSheet(c.text);
        EXPECT_EQ(first_.heard, std::vector<int>{c.read}) << '"' << c.text << '"';
    }
}

TEST_F(ActionSheetTest, ATextAnswerPostedByNameTravelsTheSameWay) {
    adapter()->showActionSheet("1", "2", &first_);
    // The word holds no number and so reads as 0, which has to arrive as the cancel answer.
    lark::NotificationCenter::instance()->postNotification("actionsheetEvent", lark::String::create("cancel"));
    frames(kJustAfter);
    EXPECT_EQ(first_.heard, std::vector<int>{SHEET_CANCEL});
}

TEST_F(ActionSheetTest, TheDelegateStaysUntilANewSheetReplacesIt) {
    adapter()->showActionSheet("1", "2", &first_);
    sheetAnswer(SHEET_SEND_EMAIL);
    frames(kJustAfter);
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    frames(kJustAfter);
    EXPECT_EQ(first_.heard, (std::vector<int>{SHEET_SEND_EMAIL, SHEET_SAVE_TO_ALBUM}));

    adapter()->showActionSheet("1", "2", &second_);
    sheetAnswer(SHEET_SEND_EMAIL);
    frames(kJustAfter);
    EXPECT_EQ(first_.heard.size(), 2u) << "the replaced delegate heard a later answer";
    EXPECT_EQ(second_.heard, std::vector<int>{SHEET_SEND_EMAIL});
}

TEST_F(ActionSheetTest, AForgottenDelegateHearsNoLateAnswer) {
    adapter()->showActionSheet("1", "2", &first_);
    adapter()->forgetDelegate(&second_);
    EXPECT_EQ(adapter()->getDelegate(), &first_) << "forgetting another delegate must keep this one";
    adapter()->forgetDelegate(&first_);
    EXPECT_EQ(adapter()->getDelegate(), nullptr);
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    frames(kJustAfter);
    EXPECT_TRUE(first_.heard.empty());
}

TEST_F(ActionSheetTest, AnAnswerStillWaitingWhenTheSceneChangesGoesWithThatScene) {
    adapter()->showActionSheet("1", "2", &first_);
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    frames(10);
    // After 10 frames the answer is past the bridge and waiting on the old scene. The 33 frames
    // that follow would be enough to deliver it had it survived.
    lark::Director::instance()->replaceScene(lark::Scene::create());
    frames(kJustAfter);
    EXPECT_TRUE(first_.heard.empty());
}

TEST_F(ActionSheetTest, AnAnswerWithNoSceneRunningIsDropped) {
    adapter()->showActionSheet("1", "2", &first_);
    lark::Director::instance()->reset();
    sheetAnswer(SHEET_SAVE_TO_ALBUM);
    // Lets the queued post arrive while no scene runs. The scene started next must not receive it
    // late.
    frames(1);
    start(lark::Scene::create());
    frames(kJustAfter);
    EXPECT_TRUE(first_.heard.empty());
}

}  // namespace
