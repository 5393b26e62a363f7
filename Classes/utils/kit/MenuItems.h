#pragma once
// Two variants of the two-image menu item.
//
// MenuSprite remembers a selected state that outlasts the finger: `setSelected(true)` shows the
// selected image until `setSelected(false)` (a press in between shows and hides it as usual).
// MyItemSprite refuses a second tap for half a second: with the change enabler set, activating
// it disables the item and its menu and enables both again 0.5 s later, so a double tap runs
// the callback once.
//
// Ownership: as any menu item: the images are children, the callback is owned, the menu owns
// the item.
//
//     MyItemSprite* next = MyItemSprite::menuItems("ui/btn_next.png", true);
//     next->setCallback([this](lark::Ref*) { goOn(); });
//     addChild(lark::Menu::create(next));
#include <string>

#include "ui/MenuItem.h"

class MenuSprite : public lark::MenuItemSprite {
public:
    /// Null (logged) when the normal picture cannot be loaded.
    static MenuSprite* createWithTwoFile(const std::string& normalFile, const std::string& selectedFile);

    void setSelected(bool flag);
    bool getSelected() const { return selected_; }
    void activate() override { lark::MenuItemSprite::activate(); }

private:
    bool selected_ = false;
};

class MyItemSprite : public lark::MenuItemSprite {
public:
    static constexpr float kRefusalSeconds = 0.5f;

    /// The picture of `file`, pressed look darkened to (166, 166, 166); null when it cannot
    /// be loaded.
    static MyItemSprite* menuItems(const std::string& file, bool changeEnabler);

    void setChangeEnabler(bool flag) { changeEnabler_ = flag; }
    bool getChangeEnabler() const { return changeEnabler_; }
    void activate() override;
    /// Enables the item's menu again.
    void setMenuEnable();
    /// Enables the item again.
    void setEnbleTrue();

private:
    bool changeEnabler_ = false;
};
