#pragma once
// A layer of menu items that turns one finger into one button press.
//
// Like every layer a menu's position is its lower-left corner (it ignores its anchor for
// positioning), so a menu at (0, 0) shows its items at the positions they were given.
// While on stage it listens to touches at priority −128 (`kDefaultTouchPriority`),
// swallowing the touches it claims; `setTouchPriority` changes that before or after entering.
//
// One touch at a time: a finger that goes down on a visible, enabled item is claimed and
// selects that item; while it is tracked every other finger is refused. Moving re-selects
// by position (leaving the item unselects it, coming back selects it again); lifting
// activates the item under the finger, if any; a cancelled touch unselects without
// activating. A menu that is disabled (`setEnabled(false)`), invisible (or inside something
// invisible) claims no touch. Disabling a menu while a finger holds an item lets go of that
// item without activating it (the rest of that touch is ignored): a scene that switches its
// menus off while one thing acts is sure that a finger resting on another button does not
// start a second thing on its lift. Items are hit-tested in their own coordinates against
// their content rectangle, the topmost item first.
//
// Wrapping widgets may drive the menu themselves: the touch handlers are public, and
// `onTouchEnded(nullptr)` ends the tracked touch wherever it is: the selected item is
// unselected and activated. `cancelTrackedTouch()` gives up a held item (when the view
// loses focus); the rest of that touch is then ignored.
//
// Ownership: the menu owns its items (children). The touch dispatcher only points to it.
//
//     auto* menu = lark::Menu::create(playButton, settingsButton);
//     menu->setPosition({0, 0});
//     layer->addChild(menu, 10);
//     menu->setEnabled(false);   // while an entry animation runs
#include <vector>

#include "scene/Layer.h"

namespace lark {

class Array;
class MenuItem;

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    /// The items in order; a null item ends the list (`create(a, b, nullptr)` works too).
    template <typename... More>
    static Menu* create(MenuItem* first, More... more) {
        return createWithArray(std::vector<MenuItem*>{first, static_cast<MenuItem*>(more)...});
    }
    static Menu* createWithItem(MenuItem* item);
    /// The items up to the first null one.
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    /// The MenuItem entries of an engine array (others are skipped, logged).
    static Menu* createWithArray(const Array* items);

    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    /// A disabled menu claims no touch; disabling it gives up the item held down, unactivated.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    /// A touch is being tracked (an item may be held down).
    bool isTracking() const { return state_ == State::Tracking; }
    /// The item held down now, or null.
    MenuItem* selectedItem() const { return selectedItem_; }
    /// Unselects the held item without activating it and ignores the rest of the touch.
    void cancelTrackedTouch();

    /// The visible, enabled item under a world point (topmost first), or null.
    MenuItem* itemAtWorldPoint(Vec2 worldPoint) const;

    /// Switching touches off also gives up a touch that came through the dispatcher (it
    /// would never end here otherwise); a touch handed in by a wrapping widget stays.
    void setTouchEnabled(bool enabled);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    /// Null ends the tracked touch where it is.
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void onExit() override;
    ~Menu() override;

private:
    enum class State { Waiting, Tracking };

    bool isShownOnScreen() const;
    bool tracks(const Touch* touch) const;
    void select(MenuItem* item);
    void stopTracking();

    bool enabled_ = true;
    State state_ = State::Waiting;
    Touch* trackedTouch_ = nullptr;    // retained while tracked
    bool trackedFromDispatcher_ = false;
    MenuItem* selectedItem_ = nullptr; // retained while selected
};

}  // namespace lark
