#pragma once
// The settings panel over the main menu: a dimmed screen, a panel that pops in, two switches
// (music, sound) showing on or off, and a close button on the panel's top-right corner.
//
// While open it claims every touch its buttons do not take (priority −138, swallowing; its
// buttons ask first at −143), so nothing of the main menu reacts. While open it is the newest
// back-key receiver: back closes the panel as its close button does (a child expects back to
// close what is on top), and once it is closing the back key reaches the main menu again.
// Closing shrinks the panel and removes the layer 0.2 s later.
//
// Owns the panel and the buttons as children. The switches' state lives in SoundPlayer.
//
//     menuLayer->addChild(SettingLayer::create(), 999);
#include "nodes/LayerColor.h"
#include "shell/KeypadDelegate.h"

namespace lark {
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}

class SettingLayer : public lark::LayerColor, public KeypadDelegate {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr int kButtonTouchPriority = -143;
    static constexpr int kSoundTag = 10;
    static constexpr int kMusicTag = 11;
    static constexpr const char* kOnPicture = "ui/setting_on.png";
    static constexpr const char* kOffPicture = "ui/setting_off.png";

    static SettingLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    /// Closes the panel.
    void keyBackClicked() override;

    void onButtonClick(lark::Ref* sender);
    void onCloseButtonClick(lark::Ref* sender);

    bool onTouchBegan(lark::Touch* touch) override;

    lark::Sprite* getPanel() const { return m_pPanel; }
    lark::MenuItemSprite* getSwitch(int tag) const;
    lark::MenuItemSprite* getCloseButton() const { return m_pClose; }

private:
    lark::Sprite* m_pPanel = nullptr;
    lark::MenuItemSprite* m_pMusic = nullptr;
    lark::MenuItemSprite* m_pSound = nullptr;
    lark::MenuItemSprite* m_pClose = nullptr;
    bool m_bClosing = false;
};
