/*
 * Builds sprites and menu items that can be placed even when their picture cannot be loaded, makes
 * endless frame animations, runs an action while menus are disabled, and reads a replaceable
 * millisecond clock. Pictures for sprites and menu items go through one loader that falls back to
 * an empty sprite, so the builders need no null checks. The clock override is shared state: once
 * set, it answers for every caller until an empty one is set.
 */
#include "utils/NodeHelper.h"

#include <sys/time.h>

#include <algorithm>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "scene/Node.h"
#include "ui/MenuItem.h"

const lark::Color3B NodeHelper::kPressedTint{166, 166, 166};

lark::Sprite* NodeHelper::spriteOrPlaceholder(const char* fileName) {
    lark::Sprite* sprite = fileName ? lark::Sprite::create(fileName) : nullptr;
    if (!sprite) {
        lark::log("NodeHelper: picture \"%s\" is missing, an empty sprite stands in",
                  fileName ? fileName : "(null)");
        sprite = lark::Sprite::create();
    }
    return sprite;
}

lark::MenuItemSprite* NodeHelper::menuItemSprite(const char* fileName) {
    lark::Sprite* normal = spriteOrPlaceholder(fileName);
    // The pressed state needs a sprite of its own, because tinting a shared one would darken the
    // normal state too.
    lark::Sprite* pressed = spriteOrPlaceholder(fileName);
    pressed->setColor(kPressedTint);
    return lark::MenuItemSprite::create(normal, pressed, nullptr);
}

void NodeHelper::changeMenuitemSprite(const char* fileName, lark::MenuItemSprite* item) {
    if (!item) {
        lark::log("NodeHelper: no menu item to change to \"%s\"", fileName ? fileName : "(null)");
        return;
    }
    lark::Sprite* normal = spriteOrPlaceholder(fileName);
    lark::Sprite* pressed = spriteOrPlaceholder(fileName);
    pressed->setColor(kPressedTint);
    item->setNormalImage(normal);
    item->setSelectedImage(pressed);
}

lark::Animate* NodeHelper::endlessFrames(std::initializer_list<const char*> files, float delay) {
    lark::Animation* animation = lark::Animation::create();
    for (const char* file : files) animation->addSpriteFrameWithFileName(file);
    animation->setDelayPerUnit(delay);
    animation->setLoops(lark::Node::kRepeatForever);
    animation->setRestoreOriginalFrame(true);
    return lark::Animate::create(animation);
}

lark::Sprite* NodeHelper::AddSprite(const char* fileName, lark::Node* parent, int zOrder, int tag) {
    lark::Sprite* sprite = spriteOrPlaceholder(fileName);
    if (parent) parent->addChild(sprite, zOrder, tag);
    return sprite;
}

void NodeHelper::runWithMenusOff(lark::Node* target, lark::FiniteTimeAction* action,
                                 std::vector<lark::Menu*> menus) {
    if (!target || !action) {
        lark::log("NodeHelper: no %s to run with the menus off", target ? "action" : "target");
        return;
    }
    // Nulls go first, because both the loop below and the callback that runs later call through
    // each pointer unchecked.
    menus.erase(std::remove(menus.begin(), menus.end(), nullptr), menus.end());
    for (lark::Menu* menu : menus) menu->setEnabled(false);
    target->runAction(lark::Sequence::create({
        action,
        lark::CallFunc::create([menus] {
            for (lark::Menu* menu : menus) menu->setEnabled(true);
        }),
    }));
}

// 5 seconds and 250999 microseconds give 5250. Large times wrap: 4294968 seconds give 704, and
// 2147484 seconds give a negative number.
int32_t NodeHelper::milliSecondsOf(int64_t seconds, int64_t microseconds) {
    // Unsigned arithmetic wraps like the 32-bit signed original without overflowing.
    uint32_t value = static_cast<uint32_t>(seconds) * 1000u +
                     static_cast<uint32_t>(microseconds / 1000);
    return static_cast<int32_t>(value);
}

namespace {
// The function-local static is built on first use, so setClock works even when called while other
// globals are being initialised.
std::function<int32_t()>& replacedClock() {
    static std::function<int32_t()> clock;
    return clock;
}
}  // namespace

void NodeHelper::setClock(std::function<int32_t()> clock) { replacedClock() = std::move(clock); }

int32_t NodeHelper::milliSecondNow() {
    if (replacedClock()) return replacedClock()();
    timeval now{};
    gettimeofday(&now, nullptr);
    return milliSecondsOf(now.tv_sec, now.tv_usec);
}
