/*
 * Shows the settings panel, flips music and sound through SoundPlayer, and removes itself after a
 * short shrink. init() lays out the panel and its menu, onEnter() registers for the back key and
 * plays the pop-up, and onExit() takes the registration back. The close button and the back key
 * both end in onCloseButtonClick(), where m_bClosing lets only the first call through.
 */
#include "shell/SettingLayer.h"

#include "actions/Actions.h"
#include "nodes/Sprite.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/SoundPlayer.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const lark::Color4B kDim{0, 0, 0, 150};
const char* const kPanelPicture = "ui/setting_bg.png";
const char* const kClosePicture = "myfav/myfav_btn_delete.png";
constexpr int kPanelZ = 1;
constexpr int kMenuZ = 2;

// In the panel's own coordinates.
const lark::Vec2 kMusicAt(325.5f, 136);
const lark::Vec2 kSoundAt(325.5f, 59);

constexpr float kPopUpScale = 1.1f;
constexpr float kPopUpSeconds = 0.2f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kCloseSeconds = 0.2f;

const char* pictureFor(bool on) { return on ? SettingLayer::kOnPicture : SettingLayer::kOffPicture; }

}  // namespace

SettingLayer* SettingLayer::create() { return lark::createAutoreleased<SettingLayer>(); }

lark::MenuItemSprite* SettingLayer::getSwitch(int tag) const {
    if (tag == kMusicTag) return m_pMusic;
    if (tag == kSoundTag) return m_pSound;
    return nullptr;
}

bool SettingLayer::init() {
    if (!initWithColor(kDim)) return false;
    setName("SettingLayer");

    m_pPanel = NodeHelper::AddSprite(kPanelPicture, this, kPanelZ, lark::Node::kInvalidTag);
    m_pPanel->setPosition(KelVisibleRect::getCenterOfScene());
    const lark::Size panel = m_pPanel->contentSize();

    SoundPlayer* sound = SoundPlayer::getInstance();
    m_pMusic = NodeHelper::menuItemSprite(pictureFor(sound->isMusicOpen()));
    m_pMusic->setTag(kMusicTag);
    m_pMusic->setPosition(kMusicAt);
    m_pMusic->setTarget(this, &SettingLayer::onButtonClick);

    m_pSound = NodeHelper::menuItemSprite(pictureFor(sound->isSoundOpen()));
    m_pSound->setTag(kSoundTag);
    m_pSound->setPosition(kSoundAt);
    m_pSound->setTarget(this, &SettingLayer::onButtonClick);

    m_pClose = NodeHelper::menuItemSprite(kClosePicture);
    m_pClose->setPosition(panel.width, panel.height);
    m_pClose->setTarget(this, &SettingLayer::onCloseButtonClick);

    lark::Menu* menu = lark::Menu::create(m_pMusic, m_pSound, m_pClose);
    // Puts the menu's origin on the panel's corner, so the item positions above count as panel
    // coordinates.
    menu->setAnchorPoint({0, 0});
    menu->setPosition({0, 0});
    menu->setTouchPriority(kButtonTouchPriority);
    m_pPanel->addChild(menu, kMenuZ);

    // Hidden until onEnter() runs the pop-up, which grows it from here.
    m_pPanel->setScale(0);

    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    return true;
}

void SettingLayer::onEnter() {
    lark::LayerColor::onEnter();
    // A layer that enters again while closing must not take the back key it has already given up.
    if (!m_bClosing) KeypadDispatchCenter::getInstance()->addDelegate(this);
    m_pPanel->runAction(lark::Sequence::create({
        lark::ScaleTo::create(kPopUpSeconds, kPopUpScale),
        lark::ScaleTo::create(kSettleSeconds, 1.0f),
    }));
}

bool SettingLayer::onTouchBegan(lark::Touch*) { return true; }

void SettingLayer::onButtonClick(lark::Ref* sender) {
    auto* item = dynamic_cast<lark::MenuItemSprite*>(sender);
    if (!item) return;
    SoundPlayer* sound = SoundPlayer::getInstance();
    bool on;
    // The switch is flipped first and then read back, so the picture shows the state SoundPlayer
    // really holds. Any tag other than kSoundTag counts as music.
    if (item->tag() == kSoundTag) {
        sound->switchSound();
        on = sound->isSoundOpen();
    } else {
        sound->switchMusic();
        on = sound->isMusicOpen();
    }
    NodeHelper::changeMenuitemSprite(pictureFor(on), item);
    // A click after the switch: heard when sound is on, so switching it on is heard.
    sound->selectGroundMusic();
}

void SettingLayer::onExit() {
    // Covers a layer that leaves without having been closed. After a normal close it is the second
    // removal, so removeDelegate() has to accept a delegate that is already gone.
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
    lark::LayerColor::onExit();
}

// The sender can be null because the close handler ignores it.
void SettingLayer::keyBackClicked() { onCloseButtonClick(nullptr); }

void SettingLayer::onCloseButtonClick(lark::Ref*) {
    if (m_bClosing) return;
    m_bClosing = true;
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
    SoundPlayer::getInstance()->previousGroundMusic();
    m_pPanel->runAction(lark::ScaleTo::create(kCloseSeconds, 0));
    // The removal runs on the layer while the shrink runs on the panel. Both use kCloseSeconds; a
    // shorter delay here would cut the shrink off.
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kCloseSeconds),
        lark::RemoveSelf::create(),
    }));
}
