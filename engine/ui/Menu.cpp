/*
 * A layer of menu items that follows one touch at a time. A touch beginning on a usable item moves
 * the menu from Waiting to Tracking, moves change which item is selected, and the end activates
 * the item under the finger. Cancelling, disabling or leaving the scene drops the touch without
 * activating anything. The menu holds a reference to the tracked touch and to the selected item
 * for as long as it points at them.
 */
#include "ui/Menu.h"

#include "base/Array.h"
#include "base/Log.h"
#include "input/TouchDispatcher.h"
#include "ui/MenuItem.h"

namespace lark {

Menu* Menu::create() { return createWithArray(std::vector<MenuItem*>{}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray(std::vector<MenuItem*>{item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleasedWith<Menu>([&](Menu& o) { return o.initWithArray(items); });
}

// A null array gives an empty menu.
Menu* Menu::createWithArray(const Array* items) {
    std::vector<MenuItem*> list;
    if (items) {
        list.reserve(items->count());
        for (Ref* object : *items) {
            if (auto* item = dynamic_cast<MenuItem*>(object))
                list.push_back(item);
            else
                log("Menu: an array entry that is not a menu item is skipped");
        }
    }
    return createWithArray(list);
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    Layer::setTouchEnabled(true);
    for (MenuItem* item : items) {
        if (!item) break;
        addChild(item);
    }
    return true;
}

Menu::~Menu() {
    if (trackedTouch_) trackedTouch_->release();
    if (selectedItem_) selectedItem_->release();
}

// --- tracking -----------------------------------------------------------------------------

bool Menu::isShownOnScreen() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// A null `touch` asks whether any touch is tracked.
bool Menu::tracks(const Touch* touch) const {
    return state_ == State::Tracking && (!touch || touch == trackedTouch_);
}

MenuItem* Menu::itemAtWorldPoint(Vec2 worldPoint) const {
    const auto& kids = children();
    // Children are tried from last to first, so where two items overlap the later one gets the
    // touch.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint))
            return item;
    }
    return nullptr;
}

// Moves the highlight and its reference from the old item to the new one; null just clears it.
// Staying on the same item returns early, so `selected()` is not called again at every move.
void Menu::select(MenuItem* item) {
    if (item == selectedItem_) return;
    if (selectedItem_) {
        selectedItem_->unselected();
        selectedItem_->release();
    }
    selectedItem_ = item;
    if (selectedItem_) {
        selectedItem_->retain();
        selectedItem_->selected();
    }
}

// Leaves `selectedItem_` alone: callers must clear or take it over first.
void Menu::stopTracking() {
    state_ = State::Waiting;
    trackedFromDispatcher_ = false;
    if (trackedTouch_) {
        trackedTouch_->release();
        trackedTouch_ = nullptr;
    }
}

bool Menu::onTouchBegan(Touch* touch) {
    // While one touch is tracked the state is not Waiting, so a second finger is refused.
    if (!touch || state_ != State::Waiting || !enabled_ || !isShownOnScreen()) return false;
    MenuItem* item = itemAtWorldPoint(touch->location());
    if (!item) return false;
    state_ = State::Tracking;
    trackedTouch_ = touch;
    // Held so that the pointer compared in `tracks` stays valid until tracking stops.
    trackedTouch_->retain();
    trackedFromDispatcher_ = TouchDispatcher::instance()->hasListener(this);
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!touch || !tracks(touch)) return;
    // Sliding off every item selects null but keeps tracking, so sliding back selects again.
    select(itemAtWorldPoint(touch->location()));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracks(touch)) return;
    retain();   // activation may remove this menu
    // A null touch ends tracking on the item already selected.
    if (touch) select(itemAtWorldPoint(touch->location()));
    MenuItem* item = selectedItem_;
    // The reference taken in `select` passes to `item` and is released after activation. Selection
    // and tracking are cleared beforehand, so a callback that disables or removes the menu finds
    // nothing to cancel.
    selectedItem_ = nullptr;
    stopTracking();
    if (item) {
        item->unselected();
        item->activate();
        item->release();
    }
    release();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!touch || !tracks(touch)) return;
    cancelTrackedTouch();
}

void Menu::cancelTrackedTouch() {
    if (state_ != State::Tracking) return;
    select(nullptr);
    stopTracking();
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) cancelTrackedTouch();
}

void Menu::setTouchEnabled(bool enabled) {
    // A touch passed in by a direct call, with the menu not registered at the dispatcher, goes on
    // when dispatcher input is switched off.
    if (!enabled && isTracking() && trackedFromDispatcher_) cancelTrackedTouch();
    Layer::setTouchEnabled(enabled);
}

void Menu::onExit() {
    cancelTrackedTouch();
    Layer::onExit();
}

}  // namespace lark
