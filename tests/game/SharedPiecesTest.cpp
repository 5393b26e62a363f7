// The pieces the scenes share, each on its own small scene: the background point, the
// celebration, the share bar's drop-in and delegate answers, the next button's menu and growth,
// the remove-and-forget step and the menus kept off while a toy's action runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameStage.h"
#include "actions/Actions.h"
#include "keepsakes/ShareScene.h"
#include "keepsakes/UIActionSheetAdapter.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "shell/Celebration.h"
#include "shell/GameLayerBase.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

namespace {

using namespaceKel::KelVisibleRect;
// Puts the shared helpers to work on ToyScene, a minimal scene with a next button and a share bar,
// and checks where things stand and when they change. A test calls enter() to put the scene on the
// stage, after fit() if the screen size matters, then steps time with seconds() or frames() and
// reads the nodes, the trace or the scene's own counters. ToyScene records its presses and its own
// dialog answers and passes other answers on to ShareScene, so a test can tell who handled what.
constexpr float kTol = 0.01f;

float distance(lark::Vec2 a, lark::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

/// A scene on a real 1024 x 768 background, a next button at z 20 and a share bar.
class ToyScene : public GameLayerBase, public ShareScene {
public:
    static constexpr int kNextTag = 7;
    // Has to differ from the bar's own dialog tags, since the tag alone decides who gets an
    // answer.
    static constexpr int kOwnDialogTag = 4242;
    static constexpr float kBarDelay = 1.0f;

    // Like the game's share scenes, it says nothing of the bar's life: the bar follows the scene's.
    static ToyScene* create(Drop drop = Drop::OnEntry) { return lark::createAutoreleased<ToyScene>(drop); }
    // GameLayerBase is listed before ShareScene among the bases, so the layer part is already
    // constructed when ShareScene is given this.
    ToyScene() : ShareScene(this) {}
    bool init(Drop drop) {
        // Without the background nothing else is added: next stays null and there is no share bar.
        if (!initWithBgFileName("hotdog_image/bg_hotdog2.jpg", false)) return false;
        setName("ToyScene");
        next = NextButton::addTo(this, kNextTag, &ToyScene::onNext, 20);
        ShareBar::Config bar;
        bar.menuZOrder = 30;
        addShareBar(bar, kBarDelay, drop);
        return true;
    }
    void onNext(lark::Ref*) { ++nextPresses; }
    // The scene's own tag is recorded and goes no further; any other tag goes to ShareScene.
    // Without that last call the bar's dialogs, such as the one for going home, would get no
    // answer.
    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override {
        if (tag == kOwnDialogTag) {
            ownAnswers.push_back(buttonIndex);
            return;
        }
        ShareScene::alertViewDidDismissWithButtonIndex(tag, buttonIndex);
    }

    lark::MenuItemSprite* next = nullptr;
    int nextPresses = 0;
    std::vector<int> ownAnswers;
};

class SharedPiecesTest : public stage::GameStage {
protected:
    // The scene is started first and then fetched back from what is running, so a test works on
    // the layer that is really on the stage.
    ToyScene* enter(ShareScene::Drop drop = ShareScene::Drop::OnEntry) {
        start(GameLayerBase::sceneOf(ToyScene::create(drop)));
        return runningAs<ToyScene>();
    }
};

TEST_F(SharedPiecesTest, ABackgroundPixelIsWhereThePictureShowsItOnEveryScreen) {
    // Three shapes of screen, 4:3, 16:9 and 13:6, so that scale and centring both vary. fit()
    // comes before enter() because the scene is laid out for the screen it is created on.
    for (lark::Size screen : {lark::Size(1024, 768), lark::Size(1280, 720), lark::Size(2340, 1080)}) {
        fit(screen.width, screen.height);
        ToyScene* scene = enter();
        ASSERT_NE(scene, nullptr);
        float s = KelVisibleRect::getRealDesignScale();
        lark::Vec2 centre = KelVisibleRect::getPosition(512, 384);
        // The picture is 1024 x 768, centred on the design centre at the real design scale.
        struct {
            lark::Vec2 pixel, expected;
        } cases[] = {
            {{512, 384}, centre},
            {{0, 0}, centre - lark::Vec2(512 * s, 384 * s)},
            {{1024, 768}, centre + lark::Vec2(512 * s, 384 * s)},
            {{100, 700}, centre + lark::Vec2((100 - 512) * s, (700 - 384) * s)},
        };
        // For pixel (100, 700) the offset from the picture's middle is (-412, 316), so the point
        // lies 412 * s left of the centre and 316 * s above it. The y axis is not flipped: pixel
        // (0, 0) is the lower left corner.
        for (const auto& c : cases)
            EXPECT_LT(distance(scene->backgroundPoint(c.pixel), c.expected), kTol)
                << screen.width << "x" << screen.height << " pixel " << c.pixel.x << "," << c.pixel.y;
    }
}

TEST_F(SharedPiecesTest, ACelebrationDarkensTheSceneThenSparklesFromItsCentreWithApplause) {
    fit(1280, 720);
    ToyScene* scene = enter();
    // The values are the dark layer's tag and z order, the sparkles' tag and z order, and the
    // delay in seconds before the sparkles and the applause.
    Celebration::run(scene, {12135, 10, 12145, 11, 0.2f});
    auto* dark = dynamic_cast<lark::LayerColor*>(scene->getChildByTag(12135));
    ASSERT_NE(dark, nullptr);
    float s = KelVisibleRect::getRealDesignScale();
    EXPECT_EQ(dark->zOrder(), 10);
    // 178 of 255 is about 70 percent, so the scene still shows through.
    EXPECT_EQ(dark->opacity(), 178);
    EXPECT_EQ(dark->position(), lark::Vec2(0, 0));
    EXPECT_NEAR(dark->contentSize().width, 1024 * s, kTol);
    EXPECT_NEAR(dark->contentSize().height, 768 * s, kTol);
    EXPECT_EQ(dark->color().r, 0);
    EXPECT_EQ(scene->getChildByTag(12145), nullptr) << "the sparkles wait";
    // The trace may have no sound yet, and back() on an empty vector is undefined, so emptiness is
    // tested first.
    EXPECT_TRUE(traced("sound").empty() || traced("sound").back() != "sound/applaud.mp3");

    // Just past the 0.2 s delay.
    seconds(0.25);
    auto* sparkles = dynamic_cast<lark::ParticleSystem*>(scene->getChildByTag(12145));
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ(sparkles->zOrder(), 11);
    EXPECT_LT(distance(sparkles->position(), KelVisibleRect::getCenterOfScene()), kTol);
    ASSERT_FALSE(traced("sound").empty());
    EXPECT_EQ(traced("sound").back(), "sound/applaud.mp3");
}

TEST_F(SharedPiecesTest, ACelebrationWithoutADelayHasEverythingAtOnce) {
    ToyScene* scene = enter();
    // With the fifth value left out there is no delay: the sparkles and the applause are there
    // before a single frame is stepped.
    Celebration::run(scene, {1, 2, 3, 4});
    EXPECT_NE(scene->getChildByTag(1), nullptr);
    EXPECT_NE(scene->getChildByTag(3), nullptr);
    EXPECT_EQ(traced("sound").back(), "sound/applaud.mp3");
}

TEST_F(SharedPiecesTest, TheShareBarWaitsAboveThenDropsInAfterItsDelayWithABounce) {
    fit(1280, 720);
    ToyScene* scene = enter();
    float h = KelVisibleRect::getGlvisibleSize().height;
    SMMenu* bar = scene->shareMenu();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->zOrder(), 30);
    // The bar's height t seconds after the entry (the entering frame was the first step).
    std::vector<float> ys;
    for (int frame = 0; frame < 150; ++frame) {
        ys.push_back(bar->position().y);
        frames(1);
    }
    // ys[0] is the height after the entering frame, that is at 1/60 s, hence the - 1: at(0.5)
    // reads ys[29]. The 150 samples reach 2.5 s, enough for the latest time asked for, 2.4 s at
    // ys[143].
    auto at = [&](double t) { return ys[static_cast<size_t>(std::lround(t * 60)) - 1]; };
    EXPECT_NEAR(at(0.5), h, kTol) << "waiting one visible height up";
    EXPECT_NEAR(at(0.95), h, kTol);
    // The 1.0 s delay plus half of the 0.6 s drop gives 1.3 s, and the drop ends at 1.6 s. The
    // bounce then takes 0.2 s up and 0.2 s down, so the bar is at 15 at 1.7 s, at 30 at 1.8 s and
    // back at 0 at 2.0 s.
    EXPECT_NEAR(at(1.3), h * 0.5f, 1) << "halfway down the 0.6 s drop";
    EXPECT_NEAR(at(1.6), 0, 0.5f) << "down";
    EXPECT_NEAR(at(1.7), 15, 0.5f);
    EXPECT_NEAR(at(1.8), 30, 0.5f) << "bounced up 30";
    EXPECT_NEAR(at(2.0), 0, 0.5f) << "and down again";
    EXPECT_NEAR(at(2.4), 0, kTol);
    scene->dropShareBar();   // only once
    // A whole further run would take 1.0 + 0.6 + 0.4 = 2.0 s, so a repeated drop would be over by
    // the check.
    seconds(2.5);
    EXPECT_NEAR(bar->position().y, 0, kTol);
}

TEST_F(SharedPiecesTest, ABarTheSceneCallsForStaysAboveUntilCalledThenDropsAfterItsDelay) {
    ToyScene* scene = enter(ShareScene::Drop::WhenAsked);
    float h = KelVisibleRect::getGlvisibleSize().height;
    SMMenu* bar = scene->shareMenu();
    ASSERT_NE(bar, nullptr);
    // Longer than the 2.0 s that a drop on entry takes from start to finish.
    seconds(3);
    EXPECT_NEAR(bar->position().y, h, kTol) << "the entry alone does not bring it";
    scene->dropShareBar();
    seconds(ToyScene::kBarDelay - 0.1f);
    EXPECT_NEAR(bar->position().y, h, kTol) << "its delay counts from the call";
    // The 0.1 s left of the delay, the drop, both halves of the bounce, and 0.1 s to spare.
    seconds(0.1f + ShareScene::kDropDuration + 2 * ShareScene::kBounceStepDuration + 0.1f);
    EXPECT_NEAR(bar->position().y, 0, kTol) << "down, bounced and settled";
}

TEST_F(SharedPiecesTest, LeavingTheSceneForgetsItsShareSheetSoALateAnswerReachesNobody) {
    ToyScene* scene = enter();
    seconds(2.5);
    auto* share = static_cast<lark::MenuItem*>(scene->shareMenu()->getChildByTag(ShareBar::kShareTag));
    ASSERT_NE(share, nullptr);
    scene->onShareBtnClicked(share);
    // ToyScene has several bases, and the cast picks the delegate part of it, which is the pointer
    // the adapter holds.
    EXPECT_EQ(UIActionSheetAdapter::getInstance()->getDelegate(), static_cast<UIActionSheetAdapterDelegate*>(scene));
    // Kept alive past its exit, so only leaving the stage (not its end) can forget the sheet.
    scene->retain();
    scene->alertViewDidDismissWithButtonIndex(ShareBar::kHomeTag, ShareBar::kYesButton);
    frames(2);
    EXPECT_EQ(runningName(), "MainMenu");
    EXPECT_EQ(UIActionSheetAdapter::getInstance()->getDelegate(), nullptr);
    // Balances the retain above, and comes after the last check because it may end the scene.
    scene->release();
}

TEST_F(SharedPiecesTest, TheBarsDialogAnswerIsForwardedAndTheScenesOwnStaysItsOwn) {
    ToyScene* scene = enter();
    scene->alertViewDidDismissWithButtonIndex(ToyScene::kOwnDialogTag, 1);
    EXPECT_EQ(scene->ownAnswers, std::vector<int>{1});
    scene->alertViewDidDismissWithButtonIndex(ShareBar::kHomeTag, ShareBar::kYesButton);
    frames(2);
    EXPECT_EQ(runningName(), "MainMenu") << "the bar's start-over yes";
}

TEST_F(SharedPiecesTest, TheNextButtonsMenuTakesItsZOrderAndGrowsInTheGivenTime) {
    ToyScene* scene = enter();
    // The z order given to addTo() belongs to the menu that holds the button, not to the button,
    // so the parent is looked at.
    lark::Node* menu = scene->next->parent();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->zOrder(), 20);
    NextButton::comeUp(scene->next, 1.5f);
    // The growth is even from 0 to 1: half of 1.5 s gives 0.5. The next step stops at 1.49 s, just
    // before full size, and the last one at 1.69 s, when the pulse has already taken the scale
    // below 1.
    seconds(0.75);
    EXPECT_NEAR(scene->next->scale(), 0.5f, 0.03f);
    seconds(0.74);
    EXPECT_GT(scene->next->scale(), 0.95f);
    seconds(0.2);
    EXPECT_LT(scene->next->scale(), 1.0f) << "pulsing";
}

TEST_F(SharedPiecesTest, ANodeRemovedByASequenceIsForgottenByTheScene) {
    ToyScene* scene = enter();
    lark::Sprite* plate = NodeHelper::AddSprite("hamburger_images/plate1.png", scene, 1, 55);
    // A second pointer to the same node, because plate itself is set to null by the sequence. The
    // retain keeps the node alive after the scene removes it, so that it can still be examined.
    lark::Sprite* watched = plate;
    watched->retain();
    // removeAndForget() works on the variable plate, not on a copy of it, so the variable must
    // live until the sequence has run its last step.
    plate->runAction(lark::Sequence::create({
        lark::MoveBy::create(0.3f, {-500, 0}),
        NodeHelper::removeAndForget(plate),
    }));
    // Within the 0.3 s slide; the next 0.2 s goes past its end.
    seconds(0.2);
    EXPECT_EQ(plate, watched) << "still there while it slides";
    seconds(0.2);
    EXPECT_EQ(plate, nullptr);
    EXPECT_EQ(watched->parent(), nullptr);
    EXPECT_EQ(scene->getChildByTag(55), nullptr);
    EXPECT_EQ(watched->numberOfRunningActions(), 0u);
    watched->release();

    lark::Sprite* never = nullptr;   // already forgotten: the step does nothing
    scene->runAction(NodeHelper::removeAndForget(never));
    frames(1);
    // A null node must not make the step remove the scene that runs it.
    EXPECT_EQ(scene->parent(), running());
}

TEST_F(SharedPiecesTest, MenusStayOffUntilTheToysActionEnds) {
    ToyScene* scene = enter();
    auto* toolbar = dynamic_cast<lark::Menu*>(scene->next->parent());
    lark::Menu* bar = scene->shareMenu();
    lark::Sprite* ball = NodeHelper::AddSprite("hamburger_images/plate1.png", scene, 1, -1);
    NextButton::comeUp(scene->next);
    // Gives the button time to grow before it is tapped.
    seconds(0.4);
    // The list may hold a null menu, which is skipped while the others are turned off.
    NodeHelper::runWithMenusOff(ball, lark::MoveBy::create(0.5f, {100, 0}), {toolbar, bar, nullptr});
    EXPECT_FALSE(toolbar->isEnabled());
    EXPECT_FALSE(bar->isEnabled());
    lark::Vec2 next = scene->next->position();
    tap(next.x, next.y);
    EXPECT_EQ(scene->nextPresses, 0) << "no press while the toy moves";
    seconds(0.5);
    EXPECT_TRUE(toolbar->isEnabled());
    EXPECT_TRUE(bar->isEnabled());
    // The same point as the refused tap, so this press shows that the first one failed because the
    // menu was off and not because it missed the button.
    tap(next.x, next.y);
    EXPECT_EQ(scene->nextPresses, 1);
}

}  // namespace
