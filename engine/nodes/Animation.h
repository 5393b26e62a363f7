#pragma once
// Frame animations: a list of sprite frames shown one after another, and the action that
// plays them on a sprite.
//
// An Animation is the data: frames, the delay per frame (seconds), how many times the list
// plays (`loops`; Node::kRepeatForever-sized counts are fine), and whether the sprite gets its
// original picture back when the animation ends. `Animate` runs it: it is an interval action
// of frames x delay x loops seconds, so it composes with sequences and repeats, and on its
// last step it shows the last frame (then the original one when asked to restore).
//
// Ownership: an Animation retains its frames; an Animate retains its Animation and, while
// running, the frame the sprite showed when it started.
//
//     auto* blink = lark::Animation::create();
//     blink->addSpriteFrameWithFileName("model/welcome_open.png");
//     blink->addSpriteFrameWithFileName("model/welcome_close.png");
//     blink->setDelayPerUnit(2.5f);
//     blink->setLoops(UINT32_MAX);
//     blink->setRestoreOriginalFrame(true);
//     character->runAction(lark::Animate::create(blink));
#include <string>
#include <vector>

#include "actions/Action.h"
#include "base/Geometry.h"

namespace lark {

class SpriteFrame;
class Texture2D;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    ~Animation() override;
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    /// The whole picture of a file; a file that cannot be loaded is skipped (logged).
    void addSpriteFrameWithFileName(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const std::vector<SpriteFrame*>& frames() const { return frames_; }
    float delayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    unsigned loops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    bool restoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    /// One pass through the frames, in seconds.
    float duration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
};

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool init(Animation* animation);

    Animation* animation() const { return animation_; }

    Animate* clone() const override;
    /// The frames in reverse order, same timing.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Animation* animation_ = nullptr;
    SpriteFrame* original_ = nullptr;
    long shown_ = -1;
};

}  // namespace lark
