// The back key: one router, the newest receiver only, and the back-to-start confirmation.
#include <memory>

#include "ShellStage.h"
#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "shell/InstanceForAlertDelegate.h"
#include "shell/MyDialog.h"
#include "shell/ShowDialog.h"

namespace {

using shelltest::PlainScene;

// Presses the back key and checks who hears it and what it opens. The router keeps a list of
// receivers and passes a press to the newest one. A plain scene's layer answers by opening a
// confirmation dialog, which pauses the layer and becomes the newest receiver itself, so the next
// press closes it. Yes leads to the main menu, while No or another press lets the scene go on. The
// router is shared by all tests, so entries left behind would receive later presses.
struct Receiver : KeypadDelegate {
    int presses = 0;
    void keyBackClicked() override { ++presses; }
};

class BackKey : public shelltest::Stage {
protected:
    KeypadDispatchCenter* router() const { return KeypadDispatchCenter::getInstance(); }

    /// The dialog shown over `layer`, or null.
    static MyDialog* dialogOver(lark::Node* layer) {
        // Looks at direct children only and returns the first dialog among them.
        for (lark::Node* child : layer->children())
            if (auto* dialog = dynamic_cast<MyDialog*>(child)) return dialog;
        return nullptr;
    }
};

TEST_F(BackKey, ReachesOnlyTheNewestReceiver) {
    Receiver older, newer;
    router()->addDelegate(&older);
    router()->addDelegate(&newer);
    back();
    EXPECT_EQ(newer.presses, 1);
    EXPECT_EQ(older.presses, 0);

    router()->removeDelegate(&newer);
    back();
    EXPECT_EQ(newer.presses, 1);
    EXPECT_EQ(older.presses, 1);
    router()->removeDelegate(&older);
}

TEST_F(BackKey, RemovingDropsOneEntryOfAReceiverAddedTwice) {
    Receiver twice;
    router()->addDelegate(&twice);
    router()->addDelegate(&twice);
    // Two entries less one leaves one, so the press below is still heard, and heard once.
    router()->removeDelegate(&twice);
    back();
    EXPECT_EQ(twice.presses, 1);
    router()->removeDelegate(&twice);
    EXPECT_EQ(router()->delegateCount(), 0u);
}

TEST_F(BackKey, PressWithNoReceiverAndMenuKeyDoNothing) {
    Receiver nobodyRegistered;
    back();
    lark::KeypadDispatcher::instance()->dispatchMenu();
    router()->removeDelegate(&nobodyRegistered);   // unknown: no-op
    EXPECT_EQ(nobodyRegistered.presses, 0);
    EXPECT_EQ(router()->delegateCount(), 0u);
}

TEST_F(BackKey, DestroyedReceiverIsForgottenWithAllItsEntries) {
    Receiver survivor;
    router()->addDelegate(&survivor);
    // Lives on the heap so that it can be destroyed in the middle of the test, while the router
    // still lists it twice.
    auto doomed = std::make_unique<Receiver>();
    router()->addDelegate(doomed.get());
    router()->addDelegate(doomed.get());
    doomed.reset();
    // Three entries went in, and the receiver's destruction took both of its own, with no
    // removeDelegate() call.
    EXPECT_EQ(router()->delegateCount(), 1u);
    back();
    EXPECT_EQ(survivor.presses, 1);
    router()->removeDelegate(&survivor);
}

TEST_F(BackKey, OpensTheBackToStartConfirmationAndPausesTheScene) {
    PlainScene* layer = show(PlainScene::create());
    back();

    MyDialog* dialog = dialogOver(layer);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->zOrder(), ShowDialog::kDialogZOrder);
    EXPECT_EQ(dialog->getMode(), 2);
    EXPECT_EQ(dialog->getUserData(), reinterpret_cast<void*>(1));
    EXPECT_EQ(dialog->getContentLabel()->string(), "Are you sure want to back to start page?");
    EXPECT_EQ(dialog->getTitleLabel()->string(), "");
    EXPECT_EQ(traced("dialog"),
              std::vector<std::string>{"Are you sure want to back to start page?"});
    // The layer stands still while the dialog over it keeps running; a paused dialog could not
    // play its opening or closing.
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FALSE(dialog->isPaused());
    EXPECT_EQ(ShowDialog::getInstance()->getTag(), 123);
    EXPECT_EQ(ShowDialog::getInstance()->getDelegate(), InstanceForAlertDelegate::getInstance());
    EXPECT_EQ(InstanceForAlertDelegate::getInstance()->getTarget(), layer);
    EXPECT_EQ(router()->newestDelegate(), dialog);
}

TEST_F(BackKey, SecondPressClosesTheConfirmationWithoutAnAnswer) {
    PlainScene* layer = show(PlainScene::create());
    back();
    // Lets the opening run before the second press.
    frames(kFramesPerClose);
    back();
    // Stops one frame short of the full closing time, so that the next frame alone decides when
    // the dialog goes.
    frames(kFramesPerClose - 1);
    EXPECT_NE(dialogOver(layer), nullptr) << "the panel is still shrinking";
    frames(1);
    EXPECT_EQ(dialogOver(layer), nullptr);
    EXPECT_TRUE(traced("button").empty());
    // The dialog has taken itself off the router, which leaves the layer to answer the next press.
    EXPECT_EQ(router()->newestDelegate(), layer);
    EXPECT_EQ(router()->delegateCount(), 1u);
}

TEST_F(BackKey, ClosingTheConfirmationWithBackLetsTheSceneGoOn) {
    PlainScene* layer = show(PlainScene::create());
    bool fired = false;
    // Half a second is 30 frames. 15 pass before the dialog and 16 after it, so the timer fires
    // only if the scene was really resumed.
    layer->scheduleOnce([&](float) { fired = true; }, "handover", 0.5f);
    frames(15);
    back();
    frames(kFramesPerClose);
    EXPECT_TRUE(layer->isPaused());
    back();
    frames(kFramesPerClose);
    EXPECT_EQ(dialogOver(layer), nullptr);
    EXPECT_FALSE(layer->isPaused()) << "a scene left paused would never move on";
    frames(16);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(traced("button").empty());
}

TEST_F(BackKey, NoResumesTheSceneWhoseTimerThenRunsOn) {
    PlainScene* layer = show(PlainScene::create());
    bool fired = false;
    layer->scheduleOnce([&](float) { fired = true; }, "handover", 0.5f);
    frames(15);   // 0.25 s of the timer used up
    back();
    // Two seconds, far beyond the 15 frames the timer has left, so a timer that ignored the pause
    // would have fired.
    frames(120);   // the panel has popped in long since
    EXPECT_FALSE(fired) << "the timer waits while the confirmation is open";

    MyDialog* dialog = dialogOver(layer);
    ASSERT_NE(dialog, nullptr);
    press(dialog, MyDialog::kNoButton);
    frames(kFramesPerClose);
    EXPECT_EQ(dialogOver(layer), nullptr);
    EXPECT_FALSE(layer->isPaused());
    // 15 + 12 = 27 frames of the 30 are used up here, and the 4 below make 31. The closing itself
    // must not count, or the timer would fire too soon.
    frames(12);
    EXPECT_FALSE(fired);
    frames(4);
    EXPECT_TRUE(fired);
    // The trace gives the dialog's tag and then the answer, 0 for No and 1 for Yes.
    EXPECT_EQ(traced("button"), std::vector<std::string>{"123 0"});
}

TEST_F(BackKey, YesReturnsToTheMainMenu) {
    PlainScene* layer = show(PlainScene::create());
    back();
    frames(kFramesPerClose);
    press(dialogOver(layer), MyDialog::kYesButton);
    // One frame beyond the closing, for the change to the main menu.
    frames(kFramesPerClose + 1);
    EXPECT_EQ(traced("button"), std::vector<std::string>{"123 1"});
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"PlainScene", "MainMenu"}));
}

TEST_F(BackKey, DialogWhoseSceneIsReplacedLeavesTheRouter) {
    show(PlainScene::create());
    back();
    // The layer and its dialog. Both must go with their scene, so that just the new layer is left.
    ASSERT_EQ(router()->delegateCount(), 2u);

    auto* next = lark::Scene::create();
    PlainScene* nextLayer = PlainScene::create();
    next->addChild(nextLayer);
    lark::Director::instance()->replaceScene(next);
    frames(2);
    EXPECT_EQ(router()->delegateCount(), 1u);
    EXPECT_EQ(router()->newestDelegate(), nextLayer);

    back();
    EXPECT_NE(dialogOver(nextLayer), nullptr);
}

TEST_F(BackKey, AfterAPushedSceneIsPoppedTheSceneBeneathAnswers) {
    PlainScene* bottom = show(PlainScene::create());
    auto* pushed = lark::Scene::create();
    PlainScene* top = PlainScene::create();
    pushed->addChild(top);
    lark::Director::instance()->pushScene(pushed);
    frames(1);

    back();
    EXPECT_NE(dialogOver(top), nullptr);
    EXPECT_EQ(dialogOver(bottom), nullptr);
    // This press goes to the dialog over the upper scene and closes it; the scene beneath hears
    // nothing yet.
    back();
    frames(kFramesPerClose);
    lark::Director::instance()->popScene();
    frames(2);

    // The lower layer was never replaced, merely covered, and has to be the one that answers
    // again.
    back();
    EXPECT_NE(dialogOver(bottom), nullptr);
}

struct BackgroundCase {
    float frameW, frameH;
    float x, y, scale;
};

TEST_F(BackKey, BackgroundCoversTheScreenOfEveryShape) {
    // The first two screens share the 4:3 shape and so the same layout. At 1920 x 1080 a height of
    // 768 units makes the width 768 * 1920 / 1080 = 1365.33, so the scale is 1365.33 / 1024 =
    // 1.3333. The centre grows with it, to 512 * 1.3333 = 682.67 and 384 * 1.3333 = 512.
    const BackgroundCase cases[] = {
        {1024, 768, 512, 384, 1},
        {2048, 1536, 512, 384, 1},
        {1920, 1080, 682.6667f, 512, 1.3333334f},
    };
    for (const BackgroundCase& c : cases) {
        // Names the screen in each failure, as the checks below are the same for every case.
        SCOPED_TRACE(testing::Message() << c.frameW << " x " << c.frameH);
        fit(c.frameW, c.frameH);
        PlainScene* layer = PlainScene::create();
        ASSERT_NE(layer, nullptr);
        lark::Sprite* bg = layer->getBgSprite();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(layer->getChildByTag(0), bg);
        EXPECT_EQ(bg->zOrder(), 0);
        EXPECT_NEAR(bg->positionX(), c.x, 1e-3);
        EXPECT_NEAR(bg->positionY(), c.y, 1e-3);
        EXPECT_NEAR(bg->scale(), c.scale, 1e-5);
        EXPECT_FALSE(layer->getFlag());
    }
}

}  // namespace
