#pragma once
// The menu every scene puts its buttons in: an engine menu that lets go of a held button
// when the view loses focus, so a press cut short by the system never fires later.
//
// While on stage it observes "NotifyGLViewWillLoseFocus"; a post while a finger holds an
// item unselects that item without activating it (the rest of that touch is ignored). With
// no item held the post changes nothing. Otherwise it is the engine menu: touch priority
// −128, one touch at a time.
//
// Ownership as the engine menu: it owns its items; the notification centre only points to it.
//
//     auto* menu = SMMenu::create(playItem, favoriteItem, nullptr);
//     menu->setPosition({0, 0});
//     addChild(menu, 10);
#include <vector>

#include "base/Array.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"

class SMMenu : public lark::Menu {
public:
    static SMMenu* create();
    /// The items in order; a null item ends the list.
    template <typename... More>
    static SMMenu* create(lark::MenuItem* first, More... more) {
        return createWithArray(std::vector<lark::MenuItem*>{first, static_cast<lark::MenuItem*>(more)...});
    }
    static SMMenu* createWithItem(lark::MenuItem* item);
    static SMMenu* createWithArray(const std::vector<lark::MenuItem*>& items);
    /// The menu items of an engine array (other entries are skipped, logged).
    static SMMenu* createWithArray(const lark::Array* items);

    ~SMMenu() override;

    void onEnter() override;
    void onExit() override;

    /// Cancels the touch being tracked, if any.
    void _loseFocus(lark::Ref* object);
};
