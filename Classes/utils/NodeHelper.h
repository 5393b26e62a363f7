#pragma once
// Small builders for the game's buttons and pictures, action steps that scenes share, and a
// clock for unique numbers.
//
// A button is a sprite menu item showing one picture, darkened to (166, 166, 166) while
// pressed. A missing picture is logged and stands in as an empty sprite, so layout code that
// reads sizes and positions still runs (the button is then simply invisible and untouchable).
//
// `removeAndForget(m_pPlate)` is the last step of a sequence that takes a node away: the node
// leaves its parent and the scene's pointer to it becomes null, so nothing later reaches a node
// that is gone; code that uses such a pointer checks it for null. `runWithMenusOff` keeps the
// given menus disabled until the action ends (a toy that is busy takes no second press).
//
// Nothing is owned here: items and sprites are autoreleased, or owned by the parent given. The
// steps only point to the scene's member and to the menus, which must outlive the action (they
// are the scene's, as is the node running it).
//
//     auto* next = NodeHelper::menuItemSprite("ui/btn_next.png");
//     next->setTarget(this, &MakeMeat::onButton);
//     next->setTag(kNextTag);
//     NodeHelper::AddSprite("ui/plate.png", this, 2, kPlateTag)->setPosition({370, 434});
//     flame->runAction(NodeHelper::endlessFrames({"fire0.png", "fire1.png"}, 0.5f));
//     plate_->runAction(lark::Sequence::create({slide, NodeHelper::removeAndForget(plate_)}));
//     NodeHelper::runWithMenusOff(ball_, bounce, {toolbar_, shareMenu_});
//     std::string name = std::to_string(NodeHelper::milliSecondNow()) + ".jpg";
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Color.h"
#include "nodes/Animation.h"
#include "nodes/Sprite.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

class NodeHelper {
public:
    /// The tint of a pressed button.
    static const lark::Color3B kPressedTint;

    /// An item showing the picture, with a darkened copy as its selected image; no disabled
    /// image and no target.
    static lark::MenuItemSprite* menuItemSprite(const char* fileName);
    /// Gives the item new normal and (darkened) selected images of the picture.
    static void changeMenuitemSprite(const char* fileName, lark::MenuItemSprite* item);
    /// A sprite of the picture added to `parent` (when given) with the z-order and tag.
    static lark::Sprite* AddSprite(const char* fileName, lark::Node* parent, int zOrder, int tag);

    /// The pictures in turn, each shown for `delay` seconds, looping until stopped; then the
    /// sprite shows its own picture again.
    static lark::Animate* endlessFrames(std::initializer_list<const char*> files, float delay);

    /// A step that removes `*pointer` (when not null) from its parent, with its actions, and sets
    /// the pointer to null first.
    template <class T>
    static lark::CallFunc* removeAndForget(T*& pointer) {
        T** slot = &pointer;
        return lark::CallFunc::create([slot] {
            T* node = *slot;
            *slot = nullptr;
            if (node) node->removeFromParentAndCleanup(true);
        });
    }
    /// Disables the menus, runs the action on the target and enables the menus again when the
    /// action ends. Null menus are skipped; without a target or an action nothing happens.
    static void runWithMenusOff(lark::Node* target, lark::FiniteTimeAction* action,
                                std::vector<lark::Menu*> menus);

    /// The lists one after another (a scene's pictures with those of the pieces it shows).
    template <class... Lists>
    static std::vector<std::string> joined(std::vector<std::string> first, const Lists&... more) {
        (first.insert(first.end(), more.begin(), more.end()), ...);
        return first;
    }

    /// Time of day as seconds x 1000 + microseconds / 1000, wrapped to 32 bits (or what the
    /// clock given to `setClock` says).
    static int32_t milliSecondNow();
    /// Puts another clock in place of the time of day, so that a test can hold the
    /// millisecond still; an empty one puts the time of day back.
    static void setClock(std::function<int32_t()> clock);
    /// The same formula for a given time (the clock's reading).
    static int32_t milliSecondsOf(int64_t seconds, int64_t microseconds);

private:
    /// A sprite of the picture, or an empty one (logged) when it cannot be loaded.
    static lark::Sprite* spriteOrPlaceholder(const char* fileName);
};
