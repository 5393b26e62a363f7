// The shake step: an instant no-op when disabled, a jitter around the start that always
// ends exactly where it began when enabled.
#include <gtest/gtest.h>

#include <cmath>

#include "TouchSpriteStage.h"
#include "actions/Actions.h"
#include "scene/Node.h"
#include "utils/TouchSprite.h"

namespace {

// The fractions matter: a node put back at rounded coordinates would fail the exact comparisons.
const lark::Vec2 kStart(123.25f, 456.5f);

class ShakeTest : public stage::GameStage {
protected:
    void SetUp() override {
        GameStage::SetUp();
        scene_ = lark::Scene::create();
        start(scene_);
        node_ = lark::Node::create();
        node_->setPosition(kStart);
        scene_->addChild(node_);
    }

    lark::Scene* scene_ = nullptr;
    lark::Node* node_ = nullptr;
};

TEST_F(ShakeTest, ADisabledShakeIsInstantAndLeavesTheNodeWhereItStood) {
    struct Case {
        float duration, strength;
    } cases[] = {{0.3f, 3}, {0.5f, 5}, {0.5f, 8}, {4, 100}};
    for (const Case& c : cases) {
        bool after = false;
        // The callback stands behind the shake in the sequence, so it can run within the single
        // frame below only if the shake takes no time. An enabled shake of 4 s would hold it back
        // for 240 frames.
        node_->runAction(lark::Sequence::create({
            Shake::create(c.duration, c.strength, false),
            lark::CallFunc::create([&after] { after = true; }),
        }));
        frames(1);
        EXPECT_TRUE(after) << "a shake of " << c.duration << " s still running";
        EXPECT_EQ(node_->position(), kStart);
        EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    }
}

TEST_F(ShakeTest, AnEnabledShakeJittersWithinItsStrengthAndEndsExactlyAtTheStart) {
    const float strength = 5;
    node_->runAction(Shake::create(0.5f, strength, true));
    int moved = 0;
    // Half a second is 30 frames, so these 29 all fall before the end, and the frame after the
    // loop is the last step.
    for (int i = 0; i < 29; ++i) {
        frames(1);
        lark::Vec2 offset = node_->position() - kStart;
        EXPECT_LE(std::fabs(offset.x), strength);
        EXPECT_LE(std::fabs(offset.y), strength);
        if (offset != lark::Vec2()) ++moved;
    }
    // A random offset may come out as zero now and then, so not all 29 frames are required to
    // move.
    EXPECT_GT(moved, 20);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    frames(1);   // t = 1
    EXPECT_EQ(node_->position(), kStart);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ShakeTest, EveryStartRemembersWhereTheNodeStandsThen) {
    Shake* shake = Shake::create(0.2f, 3, true);
    // The test holds its own reference because the node lets go of the action when it finishes,
    // and the same object is run again below.
    shake->retain();
    node_->runAction(shake);
    seconds(0.2);
    EXPECT_EQ(node_->position(), kStart);

    // The second start is from another place; a shake that kept its first start would send the
    // node back to kStart.
    node_->setPosition(600, 200);
    node_->runAction(shake);
    seconds(0.2);
    EXPECT_EQ(node_->position(), lark::Vec2(600, 200));
    shake->release();
}

TEST_F(ShakeTest, TheStepAtTheEndPutsTheNodeBackWhateverHappenedBefore) {
    Shake* shake = Shake::create(1, 8, true);
    shake->retain();
    // The action is stepped by hand, without frames, so that the node can be moved between the
    // middle and the last step. The end must restore the stored start, not undo the last offset.
    shake->startWithTarget(node_);
    shake->update(0.5f);
    node_->setPosition(900, 900);
    shake->update(1);
    EXPECT_EQ(node_->position(), kStart);
    shake->stop();
    shake->release();
}

TEST_F(ShakeTest, OffsetsAreUniformBetweenMinusOneAndOne) {
    const int n = 20000;
    double sum = 0;
    int below = 0;
    // Each bound starts at the opposite end of the range, so the first sample replaces both.
    float lo = 1, hi = -1;
    for (int i = 0; i < n; ++i) {
        float r = Shake::randomUnit();
        sum += r;
        lo = std::fmin(lo, r);
        hi = std::fmax(hi, r);
        if (r < -0.5f) ++below;
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LT(hi, 1.0f);
    // About 100 of the 20000 samples should fall below -0.99, and as many above 0.99, so both ends
    // are sure to be reached in practice.
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
    // The mean of 20000 uniform samples strays by about 0.004, so 0.03 leaves ample room for
    // chance. Below -0.5 lies a quarter of the range, with a spread of about 0.003 against the
    // 0.02 allowed.
    EXPECT_NEAR(sum / n, 0, 0.03);
    EXPECT_NEAR(static_cast<double>(below) / n, 0.25, 0.02);
}

TEST_F(ShakeTest, ACopyShakesAlikeAndTheReverseIsInstant) {
    Shake* shake = Shake::create(0.4f, 6, true);
    Shake* copy = shake->clone();
    EXPECT_FLOAT_EQ(copy->duration(), 0.4f);
    EXPECT_FLOAT_EQ(copy->strength(), 6);
    Shake* back = shake->reverse();
    EXPECT_FLOAT_EQ(back->duration(), 0);
    EXPECT_FLOAT_EQ(back->strength(), 0);
}

}  // namespace
