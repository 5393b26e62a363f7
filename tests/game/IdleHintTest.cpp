// The idle hint as a child meets it: the hand comes after six seconds without a touch, shows
// the move and rests on its target without covering it, goes at the first touch of any finger
// and comes back after another idle spell; never while a dialog or a celebration holds it off,
// never while the scene is busy, never in a photo. Then each scene that waits for a move names
// the right one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "data/DataManager.h"
#include "front/ChooseFood.h"
#include "front/ChooseLevel.h"
#include "input/TouchDispatcher.h"
#include "kitchen/burger/BakeMeat.h"
#include "kitchen/burger/CutTomato.h"
#include "kitchen/burger/MakeHamburger.h"
#include "kitchen/burger/MakeMeat.h"
#include "kitchen/hotdog/BakeHotdog.h"
#include "kitchen/hotdog/CutSingle.h"
#include "kitchen/hotdog/MakeHotdog.h"
#include "kitchen/packing/MakeIcechest.h"
#include "kitchen/packing/MakeOtherPoint.h"
#include "nodes/Sprite.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/ShowDialog.h"
#include "utils/IdleHint.h"
#include "utils/KelVisibleRect.h"

namespace {

using Move = IdleHint::Move;
using namespaceKel::KelVisibleRect;

// Drives the idle hint with fixed frames, first in a small scene whose move the tests can change,
// then in the burger presentation while photos are taken, and last in the real selection and
// kitchen scenes. A scene offers its move through the callback given to IdleHint::addTo; the tests
// compare that move with the hand's fingertip, its visibility and the "hint" trace lines. The idle
// clock is approached from both sides, a fraction of a second before and after it is due. Where
// one test shows the hint several times in the same scene, a touch ends each round and restarts
// the clock.
const lark::Vec2 kItem(300, 300);
// Spans x 600 to 760 and y 380 to 500, so the default drag runs up and to the right from the item.
const lark::Rect kTarget(600, 380, 160, 120);

/// A scene that waits for whatever move the test names, and takes every touch as a station does.
class WaitingScene : public GameLayerBase {
public:
    static WaitingScene* create() { return lark::createAutoreleased<WaitingScene>(); }
    bool init() override {
        if (!initWithBgFileName("no_such_folder/bg.png", false)) return false;
        setName("WaitingScene");
        setTouchPriority(-1);
        setTouchEnabled(true);
        // The callback reads the member each time it is asked, so a test can change the move while
        // the scene runs. It captures this, so the hint must not outlive the layer.
        hint = IdleHint::addTo(this, [this] { return move; });
        return hint != nullptr;
    }
    // The layer claims every touch, so the hint has to notice touches without relying on them
    // being left over by the scene.
    bool onTouchBegan(lark::Touch*) override { return true; }

    Move move = Move::drag(kItem, kTarget);
    IdleHint* hint = nullptr;
};

class IdleHintTest : public sharetest::ShareStage {
protected:
    // The base set-up must come first, since it resets the director that show() then uses. show()
    // plays the entering frame, so the idle clock may be one frame ahead when a test begins. A
    // failed ASSERT here keeps the test body from running with null pointers.
    void SetUp() override {
        ShareStage::SetUp();
        scene_ = show(WaitingScene::create());
        ASSERT_NE(scene_, nullptr);
        ASSERT_NE(scene_->hint, nullptr);
    }
    bool showing() const { return scene_->hint->isShowing(); }
    lark::Sprite* hand() const { return scene_->hint->hand(); }
    // Each showing is expected to write one line, so the count also reveals a hand that came and
    // went between two checks.
    int hintLines() const { return static_cast<int>(traced("hint").size()); }
    /// The fingertip, in world points.
    lark::Vec2 tip() const { return hand()->convertToWorldSpace({IdleHint::kTipX, IdleHint::kTipY}); }
    /// Seconds into a showing at which the hand rests at the end of its first round.
    static double resting() { return IdleHint::kFadeIn + IdleHint::kGlide + IdleHint::kRest / 2; }
    /// One whole showing: both rounds.
    static double showingLasts() {
        // The sum uses kGlide and so fits a drag; a stir has times of its own, kStirGlide and
        // kStirCircle.
        return IdleHint::kRounds * (IdleHint::kFadeIn + IdleHint::kGlide + IdleHint::kRest + IdleHint::kFadeOut);
    }

    // Held by the running scene, not by the fixture, so it is valid only while that scene lives.
    WaitingScene* scene_ = nullptr;
};

TEST_F(IdleHintTest, TheHandComesAfterSixSecondsWithoutATouchAndRestsOnTheTarget) {
    // With six seconds this plays 354 frames, and the 0.15 s below adds 9: 363 frames against the
    // 360 of the spell.
    seconds(IdleHint::kIdleSeconds - 0.1);
    EXPECT_FALSE(showing());
    EXPECT_FALSE(hand()->isVisible());
    seconds(0.15);
    ASSERT_TRUE(showing());
    ASSERT_EQ(hintLines(), 1);
    float x0, y0, x1, y1, turn;
    // The word "drag" has to match before any number is read, so a result of 5 confirms the kind
    // of move as well as the five values. The variables are filled only when this passes.
    ASSERT_EQ(std::sscanf(traced("hint")[0].c_str(), "drag %f %f %f %f %f", &x0, &y0, &x1, &y1, &turn), 5)
        << traced("hint")[0];
    EXPECT_NEAR(x0, kItem.x, 0.1) << "it starts on the item";
    EXPECT_NEAR(y0, kItem.y, 0.1);
    EXPECT_TRUE(kTarget.containsPoint({x1, y1})) << "its way ends on the target";

    // Aims at the middle of the first rest, so the few frames already spent in the showing do not
    // carry the check past it.
    seconds(resting());
    EXPECT_TRUE(hand()->isVisible());
    EXPECT_EQ(hand()->opacity(), 255);
    // Ties the sprite to the trace: the fingertip, converted through the hand's position and
    // rotation, must reach the end point that was logged.
    EXPECT_LT(tip().distance({x1, y1}), 1) << "the fingertip rests where the trace says";
}

TEST_F(IdleHintTest, TheFirstTouchOfAnyFingerFadesItAndTheClockStartsAgain) {
    // Finger 3 is not the one the stage's helpers use, so a hint that listened to finger 0 alone
    // would fail the second round.
    for (int finger : {0, 3}) {
        SCOPED_TRACE(finger);
        // Waits until the hand is fully opaque, so that an opacity below 255 after the touch can
        // only come from the fade.
        seconds(IdleHint::kIdleSeconds + resting());
        ASSERT_TRUE(showing());
        lark::TouchDispatcher::instance()->touchesBegan(finger, {100, 100});
        frames(1);
        EXPECT_FALSE(showing());
        EXPECT_LT(hand()->opacity(), 255) << "fading at once";
        lark::TouchDispatcher::instance()->touchesEnded(finger, {100, 100});
        seconds(IdleHint::kTouchFade + 0.05);
        EXPECT_FALSE(hand()->isVisible());
        // Together with the wait above this is 5.85 s since the finger lifted, just short of the
        // spell; the 0.3 s that follow bring it to 6.15 s.
        seconds(IdleHint::kIdleSeconds - IdleHint::kTouchFade - 0.2);
        EXPECT_FALSE(showing()) << "six seconds from the touch, not from the first showing";
        seconds(0.3);
        EXPECT_TRUE(showing());
        // Ends this showing and restarts the clock, because the next finger's round counts a full
        // idle spell from here.
        lark::TouchDispatcher::instance()->touchesBegan(finger, {100, 100});
        lark::TouchDispatcher::instance()->touchesEnded(finger, {100, 100});
        frames(1);
    }
}

TEST_F(IdleHintTest, AFingerRestingOnTheScreenKeepsItAway) {
    lark::TouchDispatcher::instance()->touchesBegan(1, {50, 50});
    // Twelve seconds with a finger down and not moving: holding still must not count as being
    // idle.
    seconds(IdleHint::kIdleSeconds * 2);
    EXPECT_FALSE(showing());
    EXPECT_EQ(hintLines(), 0);
    lark::TouchDispatcher::instance()->touchesEnded(1, {50, 50});
    // The spell is counted from the lift, so the time the finger was down earns nothing.
    seconds(IdleHint::kIdleSeconds + 0.1);
    EXPECT_TRUE(showing());
}

TEST_F(IdleHintTest, ItComesBackAfterAnotherIdleSpell) {
    seconds(IdleHint::kIdleSeconds + 0.05);
    ASSERT_TRUE(showing());
    // The showing was about 0.05 s old, so this ends about 0.1 s after its last fade.
    seconds(showingLasts() + 0.05);
    EXPECT_FALSE(showing()) << "one showing, twice over, then it rests";
    EXPECT_FALSE(hand()->isVisible());
    // About 5.9 s after the hand went, so no second trace line may exist yet; the next 0.3 s pass
    // the six-second mark. The clock therefore runs from the end of a showing, not from its start.
    seconds(IdleHint::kIdleSeconds - 0.2);
    EXPECT_EQ(hintLines(), 1);
    seconds(0.3);
    EXPECT_TRUE(showing());
    EXPECT_EQ(hintLines(), 2);
}

TEST_F(IdleHintTest, NothingShowsWhileSomethingHoldsItOffNorInTheSecondsAfter) {
    const struct {
        const char* what;
        std::function<void(WaitingScene*)> start;   // holds hints off
        std::function<void(WaitingScene*)> end;     // lets go; null: it ends by itself
        // How long the hold is watched, less 0.1 s. For the celebration it is the real length; the
        // others use 10 s, longer than an idle spell, so a hint that was not held off would have
        // appeared.
        double lasts;
    } cases[] = {
        {"a dialog",
         [](WaitingScene* s) { ShowDialog::getInstance()->showDilog("notitle", "Hello", nullptr, 1, 7, nullptr, s); },
         [this](WaitingScene*) { pressDialogButton(MyDialog::kNoButton); }, 10},
        {"a celebration", [](WaitingScene* s) { Celebration::run(s, {90, 10, 91, 11}); }, nullptr,
         Celebration::kQuietSeconds},
        {"the scene has no move", [](WaitingScene* s) { s->move = Move(); },
         [](WaitingScene* s) { s->move = Move::drag(kItem, kTarget); }, 10},
        {"the move keeps changing (an item gliding)",
         [](WaitingScene* s) {
             // Shifts the start by one point per frame, so the offered move is never the same
             // twice. After 594 frames it has gone from x 300 to 894 and is not put back, which
             // does no harm as this is the last case.
             s->schedule([s](float) { s->move.path[0].x += 1; }, "glide");
         },
         [](WaitingScene* s) { s->unschedule("glide"); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Five of the six seconds have passed when the hold begins. A clock that was merely paused
        // would show the hand one second after the release and fail the check below.
        seconds(IdleHint::kIdleSeconds - 1);   // the clock has run a while...
        c.start(scene_);
        seconds(c.lasts - 0.1);
        EXPECT_FALSE(showing());
        EXPECT_FALSE(hand()->isVisible());
        // A case without an end is still held for about 0.1 s here; its hold runs out during the
        // next 0.2 s.
        if (c.end) c.end(scene_);
        seconds(0.2);
        // With the 0.2 s before it, this makes 5.9 s since the release where the test let go, and
        // about 5.8 s for the celebration. The final 0.3 s take each case past six.
        seconds(IdleHint::kIdleSeconds - 0.3);
        EXPECT_FALSE(showing()) << "...and starts again once nothing holds it off";
        seconds(0.3);
        EXPECT_TRUE(showing());
        // Sends the hand away and restarts the clock, so the next case begins from the same state.
        lark::TouchDispatcher::instance()->touchesBegan(0, {100, 100});
        lark::TouchDispatcher::instance()->touchesEnded(0, {100, 100});
        frames(1);
    }
    // The question is static and names no scene, so a hold left behind by one of the cases would
    // still be in force for later scenes.
    EXPECT_FALSE(IdleHint::isHeldOff());
}

TEST_F(IdleHintTest, AShowingHandGoesWhenADialogOpens) {
    // The hand is fully shown before the dialog opens, so this covers a showing being cut short
    // rather than one being prevented.
    seconds(IdleHint::kIdleSeconds + resting());
    ASSERT_TRUE(showing());
    ShowDialog::getInstance()->showDilog("notitle", "Hello", nullptr, 1, 7, nullptr, scene_);
    frames(1);
    EXPECT_FALSE(showing());
    seconds(IdleHint::kTouchFade + 0.05);
    EXPECT_FALSE(hand()->isVisible());
    pressDialogButton(MyDialog::kNoButton);
}

// Whatever side the move comes from, the fingertip rests just inside the target and the whole
// hand lies behind it: the target's middle is never under the hand.
TEST_F(IdleHintTest, TheHandNeverCoversItsTarget) {
    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    std::vector<std::pair<std::string, Move>> moves;
    // Its centre is (512, 384), the point the eight starting places circle around.
    lark::Rect middle(462, 334, 100, 100);
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 4;
        // Steps of 45 degrees at a distance of 300: i = 0 starts at (812, 384), to the right, and
        // i = 2 at (512, 684), straight above.
        lark::Vec2 from = lark::Vec2(512, 384) + lark::Vec2(std::cos(a), std::sin(a)) * 300;
        moves.push_back({"a drag from " + std::to_string(i * 45) + " degrees", Move::drag(from, middle)});
    }
    // The last leg starts from the point (100, 600), not from the first one, so the hand reaches
    // the target from another side than a straight drag would.
    moves.push_back({"a drag by the way of a point", Move::drag({100, 100}, {100, 600}, middle)});
    moves.push_back({"a stir", Move::stir({800, 300}, lark::Rect(300, 250, 280, 280))});
    // Subtracting 90 sets the 90-point square flush into each corner of the visible area, where
    // there is least room for the hand. The fifth, at (467, 339), is centred on (512, 384).
    for (lark::Vec2 corner : {origin, origin + lark::Vec2(visible.width - 90, 0),
                              origin + lark::Vec2(0, visible.height - 90),
                              origin + lark::Vec2(visible.width - 90, visible.height - 90), lark::Vec2(467, 339)})
        moves.push_back({"a tap at " + std::to_string(int(corner.x)) + "," + std::to_string(int(corner.y)),
                         Move::tap(lark::Rect(corner, lark::Size(90, 90)))});
    // The small squares the basket and the ice chest drop into.
    moves.push_back({"a drag onto a 50-point square", Move::drag({200, 650}, lark::Rect(700, 200, 50, 50))});

    lark::Rect screen(origin, visible);
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        // The move is changed under a running hint; the quick touch that follows removes the
        // previous showing, so the wait below starts from a fresh clock.
        scene_->move = move;
        lark::TouchDispatcher::instance()->touchesBegan(0, {5, 5});
        lark::TouchDispatcher::instance()->touchesEnded(0, {5, 5});
        frames(1);
        // One wait serves all kinds of move. It ends a quarter into a stir's rest, and drags and
        // taps have to be resting at that moment too, so a change to any of these durations can
        // upset the check.
        seconds(IdleHint::kIdleSeconds + IdleHint::kFadeIn + IdleHint::kStirGlide + IdleHint::kStirCircle +
                IdleHint::kRest / 4);
        ASSERT_TRUE(showing());
        lark::Vec2 rest = IdleHint::restingTip(move, KelVisibleRect::getCenterOfScene());
        EXPECT_LT(tip().distance(rest), 1) << "resting";
        EXPECT_TRUE(move.target.containsPoint(tip())) << "the fingertip is on the target";
        lark::Vec2 centre(move.target.midX(), move.target.midY());
        // Brought into the hand's own space, the test against its picture stays exact however the
        // hand is turned; a box in world space would be too large for a rotated hand.
        lark::Vec2 local = hand()->convertToNodeSpace(centre);
        lark::Size size = hand()->contentSize();
        EXPECT_FALSE(lark::Rect(0, 0, size.width, size.height).containsPoint(local))
            << "the target's middle is under the hand";
        // The point checked is the middle of the picture's bottom edge, where the cuff is. It is
        // required only for taps, whose targets here include the screen's corners.
        if (move.kind == Move::Kind::Tap) {
            EXPECT_TRUE(screen.containsPoint(hand()->convertToWorldSpace({size.width / 2, 0})))
                << "the hand's cuff stays on screen";
        }
    }
}

// --- photos ---------------------------------------------------------------------------------

/// Counts the frames a node is drawn visible in.
class Watcher : public lark::Node {
public:
    // Runs whenever the scene is drawn, so it sees the hint's visible flag as it is during the
    // drawing, not before or after. visits shows that a drawing took place at all; without it a
    // sawIt of 0 would prove nothing.
    void visit(lark::Renderer& renderer, const lark::AffineTransform& toWorld, bool dirty) override {
        ++visits;
        if (watched && watched->isVisible()) ++sawIt;
        Node::visit(renderer, toWorld, dirty);
    }
    // Not retained: the watched node must stay alive as long as this one is visited.
    lark::Node* watched = nullptr;
    int visits = 0;
    int sawIt = 0;
};

class IdleHintPhotoTest : public sharetest::DrawingShareStage {};

TEST_F(IdleHintPhotoTest, APhotoTakenWhileTheHandShowsLeavesItOut) {
    HamburgerShare* scene = present();
    IdleHint* hint = nullptr;
    for (lark::Node* child : scene->children())
        if (auto* found = dynamic_cast<IdleHint*>(child)) hint = found;
    ASSERT_NE(hint, nullptr);
    seconds(IdleHint::kIdleSeconds);
    ASSERT_TRUE(hint->isShowing()) << "the hand shows the way to next";
    ASSERT_EQ(hint->shownMove().kind, Move::Kind::Tap);

    auto* watcher = new Watcher();
    watcher->watched = hint;
    // One above the hint in z order, and a child of the same scene, so drawing the scene for a
    // photo visits it as well.
    scene->addChild(watcher, IdleHint::kZOrder + 1);
    // addChild keeps its own reference, so this gives up the one from new and leaves the scene as
    // the owner. The pointer stays usable while the scene lives.
    watcher->release();
    const struct {
        const char* photo;
        std::function<void()> take;
    } photos[] = {
        {"screen", [scene] { scene->takePhotoForAlumb(); }},
        {"favorites", [scene] { scene->takePhotoForFav(); }},
        {"album", [scene] { scene->clickedButtonAtIndex(SHEET_SAVE_TO_ALBUM); }},
    };
    for (const auto& p : photos) {
        // Counted afresh for each photo, so an earlier drawing cannot satisfy the check for a
        // later one.
        watcher->visits = watcher->sawIt = 0;
        ASSERT_TRUE(hint->isShowing());
        // No frame is played between the reset and the checks, so the visits counted come from the
        // photo itself, and the hand must be back without waiting for another frame.
        p.take();
        EXPECT_GT(watcher->visits, 0) << "the " << p.photo << " photo drew the scene";
        EXPECT_EQ(watcher->sawIt, 0) << "the hand is in the " << p.photo << " photo";
        EXPECT_TRUE(hint->isVisible() && hint->hand()->isVisible())
            << "and on the screen right after the " << p.photo << " photo";
    }
    // Plays frames until the worker has written the files, while the scene and the scratch folder
    // still exist.
    photosWritten();
}

// --- each scene's move ------------------------------------------------------------------------

class SceneHintTest : public stage::GameStage {
protected:
    // Looks at direct children only, which is where addTo puts the hint, and gives null when there
    // is none.
    static IdleHint* hintOf(lark::Node* layer) {
        for (lark::Node* child : layer->children())
            if (auto* hint = dynamic_cast<IdleHint*>(child)) return hint;
        return nullptr;
    }
};

// Once each scene has settled, its hint offers the first thing a child should do, from the
// thing to its target; a scene that is still moving offers nothing.
TEST_F(SceneHintTest, EachSceneThatWaitsNamesItsNextMove) {
    // The controller keeps its level between tests, so it is set here for the scenes that depend
    // on it, and the data is read before the first of them is built.
    GameController::getInstance()->setFoodlevel(1);
    DataManager::getInstance()->readAlldatas();
    struct Case {
        const char* scene;
        // Called only when the case's turn comes, so each layer is built right before it runs.
        std::function<lark::Layer*()> make;
        // A value above 1 also turns on the check that nothing is offered 0.2 s after the entry.
        double settles;                          // seconds from the entry
        Move::Kind kind;
        std::function<const lark::Node*(lark::Layer*)> item;     // where the move starts (null: a tap)
        std::function<const lark::Node*(lark::Layer*)> target;   // where the fingertip rests
    };
    // The static casts hold because a row's functions receive only the layer that the same row's
    // make built. A null item or target skips that check, so some drags are tested for their start
    // alone.
    const Case cases[] = {
        {"ChooseLevel", [] { return ChooseLevel::create(); }, 0.1, Move::Kind::Tap, nullptr,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<ChooseLevel*>(l)->cardForTag(312)); }},
        {"ChooseFood", [] { return ChooseFood::create(); }, 0.6, Move::Kind::Tap, nullptr,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<ChooseFood*>(l)->cardForTag(41)); }},
        {"MakeMeat", [] { return MakeMeat::create(); }, 1.4, Move::Kind::Drag,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<StationLayer*>(l)->item(MakeMeat::kSoyTag)); },
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<MakeMeat*>(l)->getPlate()); }},
        {"BakeMeat", [] { return BakeMeat::create(); }, 1.7, Move::Kind::Drag,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<BakeMeat*>(l)->getPatty()); },
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<BakeMeat*>(l)->getFlame()); }},
        {"CutTomato", [] { return CutTomato::create(); }, 1.9, Move::Kind::Drag,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<CutTomato*>(l)->getTomato()); },
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<CutTomato*>(l)->getBoard()); }},
        {"MakeHamburger", [] { return MakeHamburger::create(); }, 3.0, Move::Kind::Drag,
         [](lark::Layer* l) {
             return static_cast<const lark::Node*>(static_cast<StationLayer*>(l)->item(MakeHamburger::kLettuceTag));
         },
         nullptr},
        {"CutSingle", [] { return CutSingle::create(); }, 4.6, Move::Kind::Drag,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<StationLayer*>(l)->item(CutSingle::kKnifeTag)); },
         nullptr},
        {"BakeHotdog", [] { return BakeHotdog::create(); }, 2.4, Move::Kind::Drag,
         [](lark::Layer* l) {
             // Only the start on the tongs is checked here; the way past the sausage and the end
             // over the oil are covered by the stroke test below.
             return static_cast<const lark::Node*>(static_cast<StationLayer*>(l)->item(BakeHotdog::kTongsToPanTag));
         },
         nullptr},
        {"MakeHotdog", [] { return MakeHotdog::create(); }, 3.1, Move::Kind::Drag,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<StationLayer*>(l)->item(MakeHotdog::kKnifeTag)); },
         nullptr},
        {"MakeIcechest", [] { return MakeIcechest::create(); }, 1.3, Move::Kind::Drag,
         [](lark::Layer* l) {
             return static_cast<const lark::Node*>(static_cast<StationLayer*>(l)->item(MakeIcechest::kAppleTag));
         },
         nullptr},
        {"MakeOtherPoint", [] { return MakeOtherPoint::create(); }, 0.6, Move::Kind::Tap, nullptr,
         [](lark::Layer* l) { return static_cast<const lark::Node*>(static_cast<MakeOtherPoint*>(l)->getThingItem(0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        lark::Layer* layer = c.make();
        ASSERT_NE(layer, nullptr);
        start(GameLayerBase::sceneOf(layer));
        IdleHint* hint = hintOf(layer);
        ASSERT_NE(hint, nullptr);
        // The stations' things come in moving; the selections' cards are there at once (the
        // food strip slides, but a move that keeps changing only restarts the clock).
        if (c.settles > 1) {
            // The two waits add up to settles, so this early look does not shift the later check.
            seconds(0.2);
            EXPECT_TRUE(hint->offeredMove().isNone()) << "nothing while the scene comes in";
            seconds(c.settles - 0.2);
        } else {
            seconds(c.settles);
        }
        const Move& move = hint->offeredMove();
        ASSERT_EQ(move.kind, c.kind);
        lark::Vec2 rest = IdleHint::restingTip(move, KelVisibleRect::getCenterOfScene());
        if (c.item) {
            const lark::Node* item = c.item(layer);
            // Any point of the item's box will do, as the move need not start at its exact centre.
            EXPECT_TRUE(IdleHint::worldBox(item).containsPoint(move.path[0])) << "it starts on the item";
        }
        if (c.target) {
            EXPECT_TRUE(IdleHint::worldBox(c.target(layer)).containsPoint(rest)) << "it ends on the target";
        }
        // The move is already on offer, so one further full spell is enough for the hand to
        // appear, whenever the clock began.
        seconds(IdleHint::kIdleSeconds);
        EXPECT_TRUE(hint->isShowing());
        // A plain scene takes over, so the layer and its hint are gone from the screen before the
        // next case starts.
        lark::Director::instance()->replaceScene(GameLayerBase::sceneOf(stage::PlainScene::create()));
        frames(2);
    }
}

// The moves a station names follow what has happened: the knife goes down far enough to cut,
// the knife for the bun sideways far enough, the tongs grip the sausage on their way.
TEST_F(SceneHintTest, AStrokeHintGoesFarEnoughToCount) {
    CutSingle* cutting = CutSingle::create();
    start(GameLayerBase::sceneOf(cutting));
    seconds(4.6);
    const Move& stroke = hintOf(cutting)->offeredMove();
    ASSERT_EQ(stroke.kind, Move::Kind::Drag);
    lark::Vec2 rest = IdleHint::restingTip(stroke, KelVisibleRect::getCenterOfScene());
    // y grows upward, so a downward stroke gives a negative difference: from 400 to 250 is -150,
    // and it has to lie below the threshold.
    EXPECT_LT(rest.y - stroke.path[0].y, CutSingle::kCutThreshold) << "deeper than a cut needs";
    EXPECT_NEAR(rest.x, stroke.path[0].x, 0.5) << "straight down";

    lark::Director::instance()->replaceScene(MakeHotdog::scene());
    // The new scene has to be running before runningAs can find its layer.
    frames(2);
    auto* assembly = runningAs<MakeHotdog>();
    ASSERT_NE(assembly, nullptr);
    seconds(3.1);
    const Move& cut = hintOf(assembly)->offeredMove();
    ASSERT_EQ(cut.kind, Move::Kind::Drag);
    rest = IdleHint::restingTip(cut, KelVisibleRect::getCenterOfScene());
    // The stroke goes to the left, so the start minus the end is positive and must exceed the
    // distance that opens the bun.
    EXPECT_GT(cut.path[0].x - rest.x, MakeHotdog::kCutDistance) << "far enough sideways to open the bun";

    lark::Director::instance()->replaceScene(BakeHotdog::scene());
    frames(2);
    auto* frying = runningAs<BakeHotdog>();
    ASSERT_NE(frying, nullptr);
    seconds(2.4);
    const Move& tongs = hintOf(frying)->offeredMove();
    // Must hold before path[1] is read below: path[0] is the start, path[1] the point on the way,
    // and the target is kept apart from both.
    ASSERT_EQ(tongs.points, 2) << "by the way of the sausage";
    // A circle with half the square's side as its radius fits inside the square, so this is a
    // little stricter than lying within the grip square.
    EXPECT_LT(tongs.path[1].distance(IdleHint::worldCentre(frying->getPlate())), BakeHotdog::kGripSquare / 2)
        << "the grip point passes the sausage on its plate";
    rest = IdleHint::restingTip(tongs, KelVisibleRect::getCenterOfScene());
    // The oil is tested 47 points above the fingertip, not at the fingertip: a rest at y 300
    // checks y 347.
    EXPECT_TRUE(IdleHint::worldBox(frying->getOil()).containsPoint(rest + lark::Vec2(0, 47)))
        << "and the sausage it holds ends over the oil";
}

}  // namespace
