/*
 * Extends the engine's menu so that a touch it is tracking is cancelled when the focus-loss
 * notification arrives. The create functions funnel into the vector version of createWithArray,
 * and the observer is registered from onEnter to onExit.
 */
#include "utils/SMMenu.h"

#include "base/Array.h"
#include "base/Log.h"
#include "support/NotificationCenter.h"
#include "ui/MenuItem.h"
#include "utils/PieceNotifications.h"

// The spelled-out type picks the vector overload; a bare {} could also be read as a null Array
// pointer.
SMMenu* SMMenu::create() { return createWithArray(std::vector<lark::MenuItem*>{}); }

SMMenu* SMMenu::createWithItem(lark::MenuItem* item) {
    return createWithArray(std::vector<lark::MenuItem*>{item});
}

SMMenu* SMMenu::createWithArray(const std::vector<lark::MenuItem*>& items) {
    return lark::createAutoreleasedWith<SMMenu>([&](SMMenu& menu) { return menu.initWithArray(items); });
}

SMMenu* SMMenu::createWithArray(const lark::Array* items) {
    std::vector<lark::MenuItem*> list;
    if (items) {
        for (lark::Ref* object : *items) {
            // The cast gives null for a null entry too, so that is logged and skipped as well.
            if (auto* item = dynamic_cast<lark::MenuItem*>(object))
                list.push_back(item);
            else
                lark::log("SMMenu: an array entry that is not a menu item is skipped");
        }
    }
    return createWithArray(list);
}

// The observer's lambda captures this, so none may stay registered once the menu is gone.
SMMenu::~SMMenu() { lark::NotificationCenter::instance()->removeAllObservers(this); }

void SMMenu::onEnter() {
    lark::Menu::onEnter();
    lark::NotificationCenter::instance()->addObserver(
        this, PieceNotifications::kGLViewWillLoseFocus, [this](lark::Ref* object) { _loseFocus(object); });
}

void SMMenu::onExit() {
    lark::NotificationCenter::instance()->removeObserver(this, PieceNotifications::kGLViewWillLoseFocus);
    lark::Menu::onExit();
}

void SMMenu::_loseFocus(lark::Ref*) {
    if (isTracking()) cancelTrackedTouch();
}
