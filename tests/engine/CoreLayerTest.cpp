// Layers hear touches and keys only while they are on stage.
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "scene/Layer.h"

namespace lark::test {
namespace {

// Writes its id to a shared log for a touch and 100 + id for the back key, so one list shows who
// heard what and in which order. `claims` decides whether it takes the touch.
struct Pad : Layer {
    static Pad* create(std::vector<int>* log, int id) {
        auto* p = createAutoreleased<Pad>();
        p->log = log;
        p->id = id;
        return p;
    }
    bool onTouchBegan(Touch*) override {
        log->push_back(id);
        return claims;
    }
    void keyBackClicked() override { log->push_back(100 + id); }
    // Not owned: the log is a local of the test and must outlive any event sent to this layer.
    std::vector<int>* log = nullptr;
    int id = 0;
    bool claims = false;
};

class LayerTest : public StageTest {
protected:
    // The dispatchers are singletons, so listeners left behind would hear the next test's taps.
    // They go before the base class resets the director.
    void TearDown() override {
        TouchDispatcher::instance()->removeAllListeners();
        KeypadDispatcher::instance()->removeAllListeners();
        StageTest::TearDown();
    }
    // Both calls use touch id 0, so the touch is finished and the next tap starts afresh.
    static void tap() {
        TouchDispatcher::instance()->touchesBegan(0, {10, 10});
        TouchDispatcher::instance()->touchesEnded(0, {10, 10});
    }
};

TEST_F(LayerTest, TouchesReachEnabledLayersOnStageByPriority) {
    std::vector<int> log;
    auto* low = Pad::create(&log, 1);
    auto* high = Pad::create(&log, 2);
    low->setTouchEnabled(true);
    high->setTouchEnabled(true);
    // Lower numbers hear first: -10 puts `high` ahead of `low`, though it joins the stage later.
    // Neither claims the first tap, so the log reads 2, 1.
    high->setTouchPriority(-10);
    EXPECT_FALSE(TouchDispatcher::instance()->hasListener(low));   // not on stage yet
    stage_->addChild(low);
    stage_->addChild(high);
    tap();
    EXPECT_EQ(log, (std::vector<int>{2, 1}));
    log.clear();
    high->claims = true;   // a swallowing claimant keeps the touch
    tap();
    EXPECT_EQ(log, (std::vector<int>{2}));
    log.clear();
    high->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::instance()->hasListener(high));
    // Covers the other way to fall silent: `low` stays on stage but is switched off, while `high`
    // was taken off the stage with touch still enabled.
    low->setTouchEnabled(false);
    tap();
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerTest, NonSwallowingClaimantLetsLaterListenersSeeTheTouch) {
    std::vector<int> log;
    auto* first = Pad::create(&log, 1);
    auto* second = Pad::create(&log, 2);
    for (Pad* p : {first, second}) p->setTouchEnabled(true);
    first->setTouchPriority(-130);
    // Claiming alone would stop the touch at this layer. With swallowing off, `second` hears it
    // too, and the log shows both.
    first->setSwallowsTouches(false);
    first->claims = true;
    stage_->addChild(first);
    stage_->addChild(second);
    tap();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

// A dialog-like layer that takes its whole subtree off the stage from its own callback and
// then still uses its members (safe: removed nodes live until the frame's end).
struct SelfRemover : Pad {
    static SelfRemover* create(std::vector<int>* log) {
        auto* p = createAutoreleased<SelfRemover>();
        p->log = log;
        p->id = 7;
        return p;
    }
    bool onTouchBegan(Touch*) override {
        // Removal comes first on purpose: the lines after it read `log` and `id`, so the test
        // depends on the layer outliving its own removal.
        parent()->removeFromParent();
        log->push_back(id);
        return true;
    }
};

TEST_F(LayerTest, LayerMayRemoveItsOwnParentFromItsTouchCallback) {
    std::vector<int> log;
    auto* holder = Node::create();
    auto* layer = SelfRemover::create(&log);
    layer->setTouchEnabled(true);
    holder->addChild(layer);
    stage_->addChild(holder);
    frames(1);   // nothing but the stage holds them now
    tap();
    EXPECT_EQ(log, (std::vector<int>{7}));
    EXPECT_EQ(stage_->childrenCount(), 0u);
    // The pointer is still good here because no frame has ended since the tap. After the next
    // frame it must not be used.
    EXPECT_FALSE(TouchDispatcher::instance()->hasListener(layer));
    frames(1);   // and now they are gone
}

TEST_F(LayerTest, KeypadEnabledLayerHearsTheBackKeyWhileOnStage) {
    std::vector<int> log;
    auto* pad = Pad::create(&log, 1);
    pad->setKeypadEnabled(true);
    // The first of three presses, sent before, during and after the pad's time on stage. The
    // middle one alone is logged, as 100 + 1.
    KeypadDispatcher::instance()->dispatchBack();
    stage_->addChild(pad);
    KeypadDispatcher::instance()->dispatchBack();
    pad->removeFromParent();
    KeypadDispatcher::instance()->dispatchBack();
    EXPECT_EQ(log, (std::vector<int>{101}));
}

}  // namespace
}  // namespace lark::test
