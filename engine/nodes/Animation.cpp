#include "nodes/Animation.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "nodes/Sprite.h"
#include "nodes/SpriteFrame.h"

namespace lark {

// --- Animation ----------------------------------------------------------------------------

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames_) frame->release();
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* frame : frames) addSpriteFrame(frame);
    delay_ = delayPerUnit;
    loops_ = loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: no frame to add");
        return;
    }
    frame->retain();
    frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    SpriteFrame* frame = SpriteFrame::create(file);
    if (!frame) {
        log("Animation: frame %s skipped", file.c_str());
        return;
    }
    addSpriteFrame(frame);
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// --- Animate ------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("Animate: no animation");
        return false;
    }
    assignRetained(animation_, animation);
    return initWithDuration(animation->duration() * static_cast<float>(animation->loops()));
}

Animate* Animate::clone() const { return create(animation_); }

Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> frames(animation_->frames().rbegin(), animation_->frames().rend());
    Animation* reversed = Animation::create(frames, animation_->delayPerUnit(), animation_->loops());
    reversed->setRestoreOriginalFrame(animation_->restoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        log("Animate: the target is not a sprite; nothing will change");
        return;
    }
    SpriteFrame* original = animation_->restoreOriginalFrame() ? sprite->displayFrame() : nullptr;
    assignRetained(original_, original);
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target());
    const auto& frames = animation_->frames();
    if (!sprite || frames.empty()) return;
    long n = static_cast<long>(frames.size());
    long index;
    if (t >= 1) {
        index = n - 1;
    } else {
        // Double precision: with a loop count near 2^32 the position is a large number.
        double position = static_cast<double>(t) * static_cast<double>(animation_->loops()) * n;
        index = static_cast<long>(std::fmod(std::floor(position), static_cast<double>(n)));
        index = std::clamp(index, 0L, n - 1);
    }
    if (index == shown_) return;
    shown_ = index;
    sprite->setDisplayFrame(frames[static_cast<size_t>(index)]);
}

void Animate::stop() {
    if (original_) {
        if (auto* sprite = dynamic_cast<Sprite*>(target())) sprite->setDisplayFrame(original_);
        original_->release();
        original_ = nullptr;
    }
    ActionInterval::stop();
}

}  // namespace lark
