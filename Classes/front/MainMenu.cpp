/*
 * Shows the main menu: a character, a set of corner buttons and a pulsing play button. init only
 * places things, with both menus disabled, the play button at scale zero and the character off
 * screen; onEnterTransitionDidFinish, which can run again when the scene returns, enables and
 * animates them. Presses meet in onbtnclicked: more games and rating go through the parental gate,
 * settings opens as a layer on top, and play and favourites go through leaveWith, which keeps the
 * menus closed while a scene change is pending. The back key asks before the director is ended.
 */
#include "front/MainMenu.h"

#include <cstdint>

#include "actions/Actions.h"
#include "base/Log.h"
#include "jni/utils/Kel_SystemFunction_Android.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "shell/GameController.h"
#include "shell/NoticePictures.h"
#include "shell/ParentalGate.h"
#include "shell/SettingLayer.h"
#include "shell/ShowDialog.h"
#include "shell/SoundPlayer.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/start_bg.jpg";
const char* const kCharacterOpen = "model/welcome_open.png";
const char* const kCharacterClosed = "model/welcome_close.png";
const char* const kMoreGamesButton = "ui/btn_more.png";
const char* const kRatingButton = "ui/btn_rate.png";
const char* const kPlayButton = "ui/btn_play.png";
const char* const kFavoritesButton = "ui/btn_fav.png";
const char* const kSettingsButton = "ui/btn_setting.png";
constexpr float kCharacterScale = 0.9f;
constexpr float kCharacterRestInset = 100;   // from the left edge to the character's side

const lark::Vec2 kMoreGamesInset(15, -15);   // from the top-left corner
const lark::Vec2 kFavoritesInset(-30, -15);  // from the top-right corner
constexpr float kCornerGap = 15;             // between two corner buttons
constexpr float kPlayHeight = 0.4f;          // of the visible height, above its bottom

constexpr float kPopUpScale = 1.1f;
constexpr float kPopUpSeconds = 0.2f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kPulseScale = 0.8f;
constexpr float kPulseHalfSeconds = 0.5f;

constexpr float kSlideDelay = 0.1f;
constexpr float kSlideSeconds = 0.3f;
constexpr float kBlinkFrameSeconds = 2.5f;

constexpr int kTwoButtons = 2;
// Carries the plain number 1 in a pointer-sized value; it points at no object and must not be
// dereferenced. It is const and not constexpr because a reinterpret_cast is not allowed in a
// constant expression.
void* const kQuitUserData = reinterpret_cast<void*>(static_cast<intptr_t>(1));

}  // namespace

const std::vector<const char*>& MainMenu::pictures() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid. LoadingPage walks this list to have the pictures decoded early; a picture left out
    // here misses that head start.
    static const std::vector<const char*> names = {kBackground,     kCharacterOpen,   kCharacterClosed,
                                                   kMoreGamesButton, kPlayButton,      kFavoritesButton,
                                                   kSettingsButton, kRatingButton};
    return names;
}

lark::Scene* MainMenu::scene(bool fromLoading) { return sceneOf(createWithBool(fromLoading)); }

MainMenu* MainMenu::createWithBool(bool fromLoading) {
    return lark::createAutoreleased<MainMenu>(fromLoading);
}

lark::MenuItemSprite* MainMenu::getButton(int tag) const {
    switch (tag) {
        case kMoreGamesTag: return m_pMoreGames;
        case kRatingTag: return m_pRating;
        case kSettingsTag: return m_pSettings;
        case kPlayTag: return m_pPlay;
        case kFavoritesTag: return m_pFavorites;
        default: return nullptr;
    }
}

bool MainMenu::init(bool fromLoading) {
    if (!initWithBgFileName(kBackground, false)) return false;
    setName("MainMenu");
    m_bFromLoading = fromLoading;

    const lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    const lark::Size visible = KelVisibleRect::getGlvisibleSize();

    // The character waits just outside the left edge.
    m_pModel = NodeHelper::AddSprite(kCharacterOpen, nullptr, 0, lark::Node::kInvalidTag);
    const lark::Size picture = m_pModel->contentSize();
    // Kept in a member because both entrances use it: modleMovein slides to it, the other branch
    // jumps to it. For a picture 400 wide the centre comes to rest 300 from the left edge.
    m_modelTarget = lark::Vec2(origin.x + picture.width * 0.5f + kCharacterRestInset,
                               origin.y + picture.height * 0.5f);
    m_pModel->setScale(kCharacterScale);
    // At scale 0.9 a picture 400 wide is drawn 360 wide; its centre waits 400 left of the edge, so
    // its right side is still 220 outside.
    m_pModel->setPosition(origin.x - picture.width, origin.y + picture.height * 0.5f);
    addChild(m_pModel);

    m_pMoreGames = NodeHelper::menuItemSprite(kMoreGamesButton);
    m_pMoreGames->setAnchorPoint({0, 1});
    m_pMoreGames->setTarget(this, &MainMenu::onbtnclicked);
    m_pMoreGames->setTag(kMoreGamesTag);
    m_pMoreGames->setPosition(KelVisibleRect::getPointOfSceneLeftUp() + kMoreGamesInset);

    m_pRating = NodeHelper::menuItemSprite(kRatingButton);
    m_pRating->setAnchorPoint({0, 1});
    m_pRating->setTarget(this, &MainMenu::onbtnclicked);
    m_pRating->setTag(kRatingTag);
    m_pRating->setPosition(m_pMoreGames->position() + lark::Vec2(m_pMoreGames->contentSize().width + kCornerGap, 0));

    m_pPlay = NodeHelper::menuItemSprite(kPlayButton);
    m_pPlay->setTarget(this, &MainMenu::onbtnclicked);
    m_pPlay->setTag(kPlayTag);
    m_pPlay->setPosition(KelVisibleRect::getCenterOfScene().x, origin.y + visible.height * kPlayHeight);

    m_pFavorites = NodeHelper::menuItemSprite(kFavoritesButton);
    m_pFavorites->setAnchorPoint({1, 1});
    m_pFavorites->setTarget(this, &MainMenu::onbtnclicked);
    m_pFavorites->setTag(kFavoritesTag);
    m_pFavorites->setPosition(KelVisibleRect::getPointOfSceneRightUp() + kFavoritesInset);

    m_pSettings = NodeHelper::menuItemSprite(kSettingsButton);
    m_pSettings->setAnchorPoint({1, 1});
    m_pSettings->setTarget(this, &MainMenu::onbtnclicked);
    m_pSettings->setTag(kSettingsTag);
    // Both buttons hang by their top-right corners, so one width plus the gap sets them side by
    // side. With favourites 80 wide, settings ends 30 + 80 + 15 = 125 from the right edge.
    m_pSettings->setPosition(m_pFavorites->position() +
                             lark::Vec2(-m_pFavorites->contentSize().width - kCornerGap, 0));

    m_pCornerMenu = SMMenu::create(m_pMoreGames, m_pFavorites, m_pSettings, m_pRating, nullptr);
    m_pCornerMenu->setPosition({0, 0});
    addChild(m_pCornerMenu);
    m_pPlayMenu = SMMenu::create(m_pPlay, nullptr);
    m_pPlayMenu->setPosition({0, 0});
    addChild(m_pPlayMenu);

    // Hidden and closed until the transition is over, so a press cannot start a route while this
    // scene is still coming in.
    m_pPlay->setScale(0);
    setMenusEnabled(false);
    return true;
}

void MainMenu::setMenusEnabled(bool enabled) {
    m_pCornerMenu->setEnabled(enabled);
    m_pPlayMenu->setEnabled(enabled);
}

void MainMenu::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    // Also reopens the menus that leaveWith left closed, when the player comes back to this same
    // scene object.
    setMenusEnabled(true);

    // Ends a pulse left from an earlier showing, which would otherwise scale the button at the
    // same time as the new sequence. The button grows from 1 to 1.1, is back at 1 after 0.3 s in
    // all and then passes to the endless pulse.
    m_pPlay->stopAllActions();
    m_pPlay->setScale(1);
    m_pPlay->runAction(lark::Sequence::create({
        lark::ScaleTo::create(kPopUpSeconds, kPopUpScale),
        lark::ScaleTo::create(kSettleSeconds, 1.0f),
        lark::CallFuncN::create(this, &MainMenu::playForeverActionforPlay),
    }));

    // A scene popped off above the menu shows it again: start the character afresh rather
    // than run a second blink beside the first.
    m_pModel->stopAllActions();
    if (m_bFromLoading) {
        modleMovein();
    } else {
        modelAddAction();
        m_pModel->setPosition(m_modelTarget);
    }
}

void MainMenu::modleMovein() {
    // The blink changes the picture and the slide changes the position, so the two can run side by
    // side.
    modelAddAction();
    m_pModel->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSlideDelay),
        lark::MoveTo::create(kSlideSeconds, m_modelTarget),
    }));
}

void MainMenu::modelAddAction() {
    m_pModel->runAction(
        NodeHelper::endlessFrames({kCharacterOpen, kCharacterClosed}, kBlinkFrameSeconds));
}

void MainMenu::playForeverActionforPlay(lark::Node* node) {
    // One round takes a second and ends at the scale it began with, so the repeat shows no jump.
    // It does not end by itself; stopAllActions in onEnterTransitionDidFinish clears it before a
    // new start.
    node->runAction(lark::RepeatForever::create(lark::Sequence::create({
        lark::ScaleTo::create(kPulseHalfSeconds, kPulseScale),
        lark::ScaleTo::create(kPulseHalfSeconds, 1.0f),
    })));
    setMenusEnabled(true);
}

void MainMenu::onbtnclicked(lark::Ref* sender) {
    auto* item = dynamic_cast<lark::Node*>(sender);
    if (!item) return;
    switch (item->tag()) {
        case kMoreGamesTag:
            SoundPlayer::getInstance()->selectGroundMusic();
            ParentalGate::open(this, [] { KelSystemFunction().showMoreGame(); });
            break;
        case kRatingTag:
            SoundPlayer::getInstance()->selectGroundMusic();
            ParentalGate::open(this, [] { KelSystemFunction().rating(); });
            break;
        case kSettingsTag:
            SoundPlayer::getInstance()->selectGroundMusic();
            // If the layer cannot be created, the press ends with its sound and the menu stays as
            // it is.
            if (SettingLayer* settings = SettingLayer::create()) addChild(settings, kSettingsZOrder);
            break;
        case kPlayTag:
            leaveWith([] {
                SoundPlayer::getInstance()->playPlayClickedEffect();
                GameController::getInstance()->runNextStep(GameController::Stop::MainMenu);
            });
            break;
        case kFavoritesTag:
            leaveWith([] {
                SoundPlayer::getInstance()->selectGroundMusic();
                GameController::getInstance()->runNextStep(GameController::Stop::MainMenu, GameController::Way::Favorites);
            });
            break;
        default:
            break;
    }
}

void MainMenu::leaveWith(const std::function<void()>& route) {
    setMenusEnabled(false);   // a second press before the change is ignored
    route();
    // The route has to ask the director for the new scene before it returns; a change requested
    // later would count here as one that did not come, and the menus would open again.
    if (lark::Director::instance()->isChangePending()) return;
    lark::log("MainMenu: the next scene did not come; the menu stays usable");
    setMenusEnabled(true);
}

void MainMenu::keyBackClicked() {
    ShowDialog::getInstance()->showDilog("notitle", kQuitText, kQuitUserData, kTwoButtons, kQuitTag, this, this,
                                         NoticePictures::door());
}

void MainMenu::alertViewDidDismissWithButtonIndex(int /*tag*/, int buttonIndex) {
    // Only index 1 quits; with another answer the menu goes on unchanged.
    if (buttonIndex != 1) return;
    KelSystemFunction().endAnalytics();
    lark::Director::instance()->end();
}
