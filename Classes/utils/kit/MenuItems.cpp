/*
 * Builds two kinds of menu item from picture files: one keeps a selected flag of its own, the
 * other can lock itself and its menu after a tap. The lock is set in activate and undone by two
 * one-shot timers on the item, which call setMenuEnable and setEnbleTrue.
 */
#include "utils/kit/MenuItems.h"

#include "base/Log.h"
#include "nodes/Sprite.h"
#include "ui/Menu.h"

namespace {

constexpr lark::Color3B kPressedTint{166, 166, 166};

}  // namespace

// --- MenuSprite ---------------------------------------------------------------------------

MenuSprite* MenuSprite::createWithTwoFile(const std::string& normalFile, const std::string& selectedFile) {
    lark::Sprite* normal = lark::Sprite::create(normalFile);
    if (!normal) return nullptr;
    lark::Sprite* selected = lark::Sprite::create(selectedFile);
    // Only the normal sprite is checked here; the selected one goes to initWithImages as it came,
    // null included.
    auto* item = new MenuSprite();
    if (!item->initWithImages(normal, selected, nullptr, nullptr)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

void MenuSprite::setSelected(bool flag) {
    selected_ = flag;
    if (flag) {
        lark::MenuItemSprite::selected();
    } else {
        lark::MenuItemSprite::unselected();
    }
}

// --- MyItemSprite -------------------------------------------------------------------------

MyItemSprite* MyItemSprite::menuItems(const std::string& file, bool changeEnabler) {
    lark::Sprite* normal = lark::Sprite::create(file);
    // A second sprite of the same file, because the tint must darken the pressed picture alone.
    lark::Sprite* pressed = lark::Sprite::create(file);
    if (!normal || !pressed) return nullptr;
    pressed->setColor(kPressedTint);
    auto* item = new MyItemSprite();
    if (!item->initWithImages(normal, pressed, nullptr, nullptr)) {
        delete item;
        return nullptr;
    }
    item->changeEnabler_ = changeEnabler;
    item->autorelease();
    return item;
}

void MyItemSprite::activate() {
    // Runs before the disabling below, so the tap that starts the lock still gets through.
    lark::MenuItemSprite::activate();
    if (!changeEnabler_) return;
    // Without a Menu as parent only the item itself is locked.
    if (auto* menu = dynamic_cast<lark::Menu*>(parent())) {
        menu->setEnabled(false);
        scheduleOnce([this](float) { setMenuEnable(); }, "MyItemSprite.menu", kRefusalSeconds);
    }
    setEnabled(false);
    scheduleOnce([this](float) { setEnbleTrue(); }, "MyItemSprite.item", kRefusalSeconds);
}

void MyItemSprite::setMenuEnable() {
    if (auto* menu = dynamic_cast<lark::Menu*>(parent())) menu->setEnabled(true);
}

void MyItemSprite::setEnbleTrue() { setEnabled(true); }
