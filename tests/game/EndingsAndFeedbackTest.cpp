// The endings and the touch feedback as a child meets them: a finished presentation and the
// packed shelves celebrate once per visit and never in a photo; touches that change something
// sound, and a burger piece touched out of its turn shakes its head.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "data/DataManager.h"
#include "kitchen/burger/CutTomato.h"
#include "kitchen/burger/MakeHamburger.h"
#include "kitchen/packing/MakeOtherPoint.h"
#include "nodes/ParticleSystem.h"
#include "picnic/PlayingOutside.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/ShowDialog.h"
#include "utils/IdleHint.h"

namespace {

// Matches whole lines, so a longer path that merely contains the name is not counted. The cast
// brings the iterator difference down to int, the type of the literals the tests compare it with.
int count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

const char* const kApplause = "sound/applaud.mp3";

class EndingsTest : public sharetest::ShareStage {
protected:
    // The taken items and the loaded data sit in singletons that outlive a test, so both are reset
    // here before the base class takes its stage down. Without this, things packed in one test
    // would still count as taken in the next.
    void TearDown() override {
        GameController::getInstance()->clearTakenItems();
        DataManager::getInstance()->readAlldatas();
        ShareStage::TearDown();
    }
};

TEST_F(EndingsTest, TheBurgerOnShowSparklesWithApplauseOnceAndKeepsItsColours) {
    HamburgerShare* scene = show(HamburgerShare::create());
    seconds(1.0);
    // The trace is not cleared in this test, so these counts are totals since the start: 0 after
    // 1.0 s, 1 after 1.5 s, and still 1 at the end, which rules out a second round of applause at
    // any later point.
    EXPECT_EQ(count(traced("sound"), kApplause), 0) << "not before the burger has grown";
    seconds(0.5);
    EXPECT_EQ(count(traced("sound"), kApplause), 1);
    // The cast asks for more than a child with this tag: a node of another type there would give
    // null and fail.
    EXPECT_NE(dynamic_cast<lark::ParticleSystem*>(scene->getChildByTag(HamburgerShare::kParticlesTag)), nullptr);
    EXPECT_EQ(scene->getChildByTag(HamburgerShare::kDarkTag), nullptr) << "the dish is not darkened";
    EXPECT_TRUE(IdleHint::isHeldOff()) << "no hint over the sparkles";
    // This is a real second attempt on the same scene with the same tags, and false means it was
    // refused. The applause count at the end also covers it, since a celebration started here
    // would add a second sound.
    EXPECT_FALSE(Celebration::run(scene, {HamburgerShare::kDarkTag, 10, HamburgerShare::kParticlesTag, 11}))
        << "once per visit";
    seconds(Celebration::kQuietSeconds);
    EXPECT_FALSE(IdleHint::isHeldOff());
    seconds(10);
    EXPECT_EQ(count(traced("sound"), kApplause), 1);
}

TEST_F(EndingsTest, TheShelvesCelebrateWhenTheLastThingIsPackedNotBefore) {
    // The reset comes before the scene is created, so the shelves are filled from fresh data and
    // nothing counts as packed yet.
    GameController::getInstance()->clearTakenItems();
    DataManager::getInstance()->readAlldatas();
    MakeOtherPoint* scene = show(MakeOtherPoint::create());
    seconds(1.5);
    int things = static_cast<int>(scene->getThings().size());
    // With a single thing the checks inside the loop would never run, and "not before" would go
    // untested. With three things they run after the first and second, and the third is judged
    // below the loop.
    ASSERT_GT(things, 1);
    for (int i = 0; i < things; ++i) {
        lark::MenuItemSprite* thing = scene->getThingItem(i);
        ASSERT_NE(thing, nullptr);
        tapOn(thing);
        seconds(1.2);
        if (i + 1 < things) {
            EXPECT_EQ(scene->getChildByTag(MakeOtherPoint::kDarkTag), nullptr) << "shelves still full after " << i;
            EXPECT_EQ(count(traced("sound"), kApplause), 0);
        }
    }
    EXPECT_NE(scene->getChildByTag(MakeOtherPoint::kDarkTag), nullptr) << "the screen darkens";
    EXPECT_NE(scene->getChildByTag(MakeOtherPoint::kParticlesTag), nullptr);
    EXPECT_EQ(count(traced("sound"), kApplause), 1);
    EXPECT_TRUE(scene->getNextButton()->isVisible()) << "next stays above it";
}

/// Counts the visits in which a node is drawn visible.
class Watcher : public lark::Node {
public:
    void visit(lark::Renderer& renderer, const lark::AffineTransform& toWorld, bool dirty) override {
        // Counting the watcher's own visits separates "drawn without the sparkles" from "not drawn
        // at all": seen is 0 in both cases, but visits is above 0 only in the first.
        ++visits;
        // Visibility is read while the scene is being drawn, so a node hidden just for the photo
        // and shown again afterwards is noticed. The flag is the node's own; a hidden parent does
        // not change it.
        for (lark::Node* node : watched)
            if (node && node->isVisible()) ++seen;
        Node::visit(renderer, toWorld, dirty);
    }
    // Plain pointers with no reference held, so the nodes must stay alive for as long as the
    // watcher is drawn.
    std::vector<lark::Node*> watched;
    int visits = 0;
    int seen = 0;
};

class EndingsPhotoTest : public sharetest::DrawingShareStage {};

TEST_F(EndingsPhotoTest, NoPhotoShowsTheCelebration) {
    start(HamburgerShare::scene());
    scene_ = runningAs<HamburgerShare>();
    ASSERT_NE(scene_, nullptr);
    seconds(2);
    lark::Node* sparkles = scene_->getChildByTag(HamburgerShare::kParticlesTag);
    ASSERT_NE(sparkles, nullptr);
    auto* watcher = new Watcher();
    watcher->watched = {sparkles};
    scene_->addChild(watcher, 50);
    // Gives up the reference that came from new. The scene holds the watcher as its child from
    // here on, which keeps the pointer usable in the loop below.
    watcher->release();
    for (const auto& take : std::vector<std::function<void()>>{[this] { scene_->takePhotoForAlumb(); },
                                                              [this] { scene_->takePhotoForFav(); }}) {
        // Reset before each photo, so that ordinary frames and the previous photo do not count
        // towards this one.
        watcher->visits = watcher->seen = 0;
        take();
        EXPECT_GT(watcher->visits, 0);
        EXPECT_EQ(watcher->seen, 0) << "the sparkles are in the photo";
        EXPECT_TRUE(sparkles->isVisible()) << "and on the screen after it";
    }
    photosWritten();
}

// --- touch feedback -----------------------------------------------------------------------------

class FeedbackTest : public stage::GameStage {
public:
    using GameStage::show;
    // The case lambdas get the fixture as a FeedbackTest&, and a derived test may not use
    // protected members through a reference to its base. That is why this method and show are
    // public here.
    void clearTrace() { trace_.clear(); }
};

TEST_F(FeedbackTest, ABurgerPieceOutOfItsTurnShakesItsHeadWithTheWrongSound) {
    MakeHamburger* scene = show(MakeHamburger::create());
    seconds(3);
    TouchSprite* patty = scene->item(MakeHamburger::kPattyTag);
    ASSERT_NE(patty, nullptr);
    ASSERT_FALSE(patty->getTouchEnble()) << "the lettuce comes first";
    lark::Vec2 at = patty->position();
    // Cleared just before the tap, because the next check compares the whole list: one wrong sound
    // and nothing else.
    trace_.clear();
    tapOn(patty);
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/game_wrong.mp3"});
    // The shake has to be caught midway: three frames in, the patty is turned, and half a second
    // later it is level again, so a check at the end alone would miss it.
    frames(3);
    EXPECT_NE(patty->rotation(), 0) << "it turns a little";
    seconds(0.5);
    EXPECT_FLOAT_EQ(patty->rotation(), 0) << "and back";
    EXPECT_EQ(patty->position(), at) << "without moving";
    EXPECT_EQ(scene->getCurrentItem(), nullptr) << "nor being picked";
}

TEST_F(FeedbackTest, TouchesThatChangeSomethingSound) {
    const struct {
        const char* what;
        std::function<void(FeedbackTest&)> act;
        const char* sound;
    } cases[] = {
        {"the tomato laid on the board",
         [](FeedbackTest& t) {
             CutTomato* scene = t.show(CutTomato::create());
             seconds(1.9);
             t.clearTrace();
             carry(scene->getTomato(), IdleHint::worldCentre(scene->getBoard()));
         },
         "sound/game_right.mp3"},
        {"the pinwheel set spinning",
         [](FeedbackTest& t) {
             PlayingOutside* scene = t.show(PlayingOutside::create());
             seconds(1.5);
             t.clearTrace();
             tapOn(scene->getWheel());
         },
         "sound/whirl.mp3"},
        {"a notice's tick",
         [](FeedbackTest& t) {
             stage::PlainScene* scene = t.show(stage::PlainScene::create());
             ShowDialog::getInstance()->showDilog("notitle", "Hello", nullptr, 1, 7, nullptr, scene);
             t.clearTrace();
             pressDialogButton(MyDialog::kNoButton);
         },
         "sound/select.mp3"},
    };
    // Each act shows its scene, clears the trace and then touches, so sounds from the scene's
    // arrival do not count. The expected sound is searched for rather than compared with the whole
    // list, which leaves room for other sounds from the same touch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.act(*this);
        std::vector<std::string> sounds = traced("sound");
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.sound), sounds.end());
    }
}

}  // namespace
