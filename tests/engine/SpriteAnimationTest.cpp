/*
 * Steps frame animations by hand, without a scheduler or real time, and checks which frame the
 * sprite shows after a given stretch of game time. The fixture supplies three frames cut from one
 * strip and a sprite with a different picture, so the frame on show can be told from its
 * rectangle. A test builds an animation, starts an action on the target, runs it for some seconds
 * and then asks for the index shown. An action must be started with its target before it is run.
 */
#include <climits>
#include <cstdint>

#include "RenderTestSupport.h"
#include "nodes/Animation.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteFrame.h"
#include "scene/Node.h"

namespace {

using lark::Animate;
using lark::Animation;
using lark::Rect;
using lark::Sprite;
using lark::SpriteFrame;
using rendertest::RenderTest;

// Three frames: the columns 0, 1, 2 of a 3 x 1 strip, so a frame is known by its rect.
class SpriteAnimation : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked again before
        // any texture is made.
        if (IsSkipped()) return;
        strip_ = rendertest::solidTexture(3, 1, {255, 255, 255, 255});
        for (int i = 0; i < 3; ++i) frames_.push_back(SpriteFrame::createWithTexture(strip_, Rect(i, 0, 1, 1)));
        sprite_ = Sprite::createWithTexture(rendertest::solidTexture(5, 5, {255, 0, 0, 255}));
    }
    int shownFrame() const {
        for (int i = 0; i < 3; ++i)
            if (sprite_->isFrameDisplayed(frames_[i])) return i;
        return -1;   // the original picture
    }
    // Steps `action` by dt until `seconds` of game time have passed.
    static void run(Animate* action, double seconds, float dt = 1.0f / 60) {
        // Whole steps are taken, so the time reached can pass `seconds` by part of a step. The
        // 1e-9 keeps a rounding remainder from adding one more: 2.5 s at 0.5 gives five steps, not
        // six.
        for (double t = 0; t + 1e-9 < seconds && !action->isDone(); t += dt) action->step(dt);
    }

    // Plain pointers: the fixture takes no reference of its own to the strip, the frames or the
    // sprite.
    lark::Texture2D* strip_ = nullptr;
    std::vector<SpriteFrame*> frames_;
    Sprite* sprite_ = nullptr;
};

TEST_F(SpriteAnimation, EachFrameShowsForItsDelay) {
    Animate* animate = Animate::create(Animation::create(frames_, 0.5f));
    EXPECT_FLOAT_EQ(animate->duration(), 1.5f);
    animate->startWithTarget(sprite_);
    // The switches fall at 0.5 and 1.0 s and the probes lie 0.05 s to either side, three steps of
    // 1/60, so rounding in the steps cannot move a probe across a switch.
    struct { double at; int frame; } table[] = {{0.25, 0}, {0.45, 0}, {0.55, 1}, {0.95, 1}, {1.05, 2}};
    double now = 0;
    for (auto& row : table) {
        run(animate, row.at - now);
        now = row.at;
        EXPECT_EQ(shownFrame(), row.frame) << "at " << row.at << " s";
    }
    run(animate, 1);
    EXPECT_TRUE(animate->isDone());
    EXPECT_EQ(shownFrame(), 2) << "the last frame stays";
}

TEST_F(SpriteAnimation, LoopsPlayTheFramesAgain) {
    // Two units of 1 s played three times last 6 s. At 2.5 s the third unit runs, which is frame 0
    // of the second loop, and at 3.5 s the fourth, frame 1.
    Animation* animation = Animation::create({frames_[0], frames_[1]}, 1.0f, 3);
    Animate* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->duration(), 6.0f);
    animate->startWithTarget(sprite_);
    run(animate, 2.5, 0.5f);
    EXPECT_EQ(shownFrame(), 0) << "third unit: the first frame again";
    run(animate, 1.0, 0.5f);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(SpriteAnimation, RestoringPutsTheOriginalPictureBackWhenDone) {
    Animation* animation = Animation::create(frames_, 0.1f);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    animate->startWithTarget(sprite_);
    run(animate, 0.15);
    EXPECT_EQ(shownFrame(), 1);
    run(animate, 1);
    ASSERT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_EQ(shownFrame(), -1);
    // The frames are 1 x 1 and the first picture 5 x 5, so the size shows that the old rectangle
    // came back too.
    EXPECT_EQ(sprite_->contentSize(), lark::Size(5, 5));
}

TEST_F(SpriteAnimation, WithoutRestoringTheLastFrameStays) {
    Animate* animate = Animate::create(Animation::create(frames_, 0.1f));
    animate->startWithTarget(sprite_);
    run(animate, 1);
    animate->stop();
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(SpriteAnimation, EndlessLoopCountKeepsExactFrameTiming) {
    // The whole run would last about 1.3e10 s, where neighbouring floats lie 1024 apart. A
    // position worked out as a float fraction of that total could not tell 1.5 s units from one
    // another.
    Animation* animation = Animation::create({frames_[0], frames_[1]}, 1.5f, UINT32_MAX);
    animation->setRestoreOriginalFrame(true);
    Animate* animate = Animate::create(animation);
    animate->startWithTarget(sprite_);
    run(animate, 3.4);   // units 0, 1 done; third unit (frame 0) running
    EXPECT_EQ(shownFrame(), 0);
    run(animate, 0.2);   // 3.6 s: still frame 0 until 4.5 s
    EXPECT_EQ(shownFrame(), 0);
    run(animate, 1.0);   // 4.6 s
    EXPECT_EQ(shownFrame(), 1);
    EXPECT_FALSE(animate->isDone());
}

TEST_F(SpriteAnimation, ReverseAndCloneKeepTheTiming) {
    Animate* forward = Animate::create(Animation::create(frames_, 0.5f));
    Animate* backward = forward->reverse();
    Animate* copy = forward->clone();
    EXPECT_FLOAT_EQ(backward->duration(), 1.5f);
    EXPECT_FLOAT_EQ(copy->duration(), 1.5f);
    backward->startWithTarget(sprite_);
    // 0.1 s is still within the first 0.5 s unit, so the picture shown is the one reverse() put
    // first.
    run(backward, 0.1);
    EXPECT_EQ(shownFrame(), 2);
}

TEST_F(SpriteAnimation, MissingFilesAndNonSpriteTargetsAreHarmless) {
    Animation* animation = Animation::create();
    animation->addSpriteFrameWithFileName("/no/such/frame.png");
    EXPECT_TRUE(animation->frames().empty());
    animation->addSpriteFrame(frames_[0]);
    animation->setDelayPerUnit(0.1f);
    Animate* animate = Animate::create(animation);
    // A plain node has no picture to change, yet the action still has to count its time and
    // finish.
    auto* plain = lark::Node::create();
    animate->startWithTarget(plain);
    run(animate, 1);
    EXPECT_TRUE(animate->isDone());
    animate->stop();
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
