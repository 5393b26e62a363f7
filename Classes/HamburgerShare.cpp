/*
 * Presents the finished burger on its plate and offers a share bar and a Next button. Setup places
 * the plate and the bar off screen and shrinks the burger to nothing; once the scene transition
 * has finished, timed actions bring them in one after another. Share clicks, sheet and alert
 * answers and photo requests are passed straight to the share bar helper, which is told when the
 * scene exits. Next leads on to choosing food.
 */
#include "HamburgerShare.h"

#include "GameController.h"
#include "SoundPlayer.h"
#include "actions/Actions.h"
#include "render/RenderTexture.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "hotdog_image/bg_hotdog1.jpg";
const char* const kPlateImage = "hamburger_images/panzi.png";
const char* const kBurgerImage = "hamburger_images/Hamburg.png";

// Homes (design points); the plate starts one visible width to the right of its home.
const lark::Vec2 kPlateHome(516.5f, 225.5f);
const lark::Vec2 kBurgerHome(505, 340.5f);

// Entry timings (seconds), all counted from the end of the entry transition.
const float kPlateSlide = 0.3f;
// The burger starts to grow at 0.8 s, reaches 1.2 times its size at 1.1 s and rests at full size
// at 1.2 s. Next follows at 1.5 s; the bar drops from 1.8 to 2.4 s and its bounce ends at 2.8 s.
const float kBurgerWait = 0.8f;
const float kBurgerGrow = 0.3f;
const float kBurgerOvershoot = 1.2f;
const float kBurgerSettle = 0.1f;
const float kNextWait = 1.5f;
const float kBarWait = 1.8f;
const float kBarDrop = 0.6f;
const float kBarBounce = 30;
const float kBarBounceStep = 0.2f;

}  // namespace

lark::Scene* HamburgerShare::scene() { return sceneOf(create()); }

HamburgerShare* HamburgerShare::create() { return lark::createAutoreleased<HamburgerShare>(); }

HamburgerShare::HamburgerShare() : m_shareBar(this, this, this) {}

bool HamburgerShare::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("HamburgerShare");
    lark::Size visible = KelVisibleRect::getGlvisibleSize();

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, 0, -1);
    KelVisibleRect::setPosition(m_pPlate, visible.width + kPlateHome.x, kPlateHome.y);

    m_pBurger = NodeHelper::AddSprite(kBurgerImage, this, 0, -1);
    KelVisibleRect::setPosition(m_pBurger, kBurgerHome.x, kBurgerHome.y);
    m_pBurger->setScale(0);

    m_pNext = NextButton::addTo(this, kNextTag, &HamburgerShare::onBtnClicked);

    ShareBar::Config bar;
    bar.menuZOrder = kShareMenuZ;
    // Reads m_pNext when it is called, not now, and hands over Next as the node to hide.
    bar.hiddenInPhotos = [this] { return std::vector<lark::Node*>{m_pNext}; };
    // The configuration goes in before addShareButtons asks for the menu, and that call sets
    // m_pShareMenu, which the shift below needs.
    m_shareBar.setConfig(bar);
    addShareButtons(&HamburgerShare::onShareBtnClicked);
    // Out of sight above the screen until the entry drops it in.
    m_pShareMenu->setPosition(m_pShareMenu->position() + lark::Vec2(0, visible.height));
    return true;
}

// --- life -------------------------------------------------------------------------------------

void HamburgerShare::onEnter() {
    GameLayerBase::onEnter();
    lark::TextureCache::instance()->removeUnusedTextures();
    GameController* game = GameController::getInstance();
    // Raises a lower level and leaves a higher one as it is.
    if (game->getFoodLevel() < kOpensFoodLevel) game->setFoodlevel(kOpensFoodLevel);
}

// The plate and the bar move by relative distances that cancel the offsets given in init, so this
// must run once per scene: a second run would carry them a full screen past their places.
void HamburgerShare::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    m_pPlate->runAction(lark::MoveBy::create(kPlateSlide, lark::Vec2(-visible.width, 0)));
    m_pBurger->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBurgerWait),
        lark::ScaleTo::create(kBurgerGrow, kBurgerOvershoot),
        lark::ScaleTo::create(kBurgerSettle, 1.0f),
    }));
    lark::MenuItemSprite* next = m_pNext;
    m_pNext->runAction(lark::Sequence::create({
        lark::DelayTime::create(kNextWait),
        lark::CallFunc::create([next] { NextButton::comeUp(next); }),
    }));
    // The bounce goes 30 points up and 30 down again, so the three moves add up to exactly the
    // height added in init.
    m_pShareMenu->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBarWait),
        lark::MoveBy::create(kBarDrop, lark::Vec2(0, -visible.height)),
        lark::MoveBy::create(kBarBounceStep, lark::Vec2(0, kBarBounce)),
        lark::MoveBy::create(kBarBounceStep, lark::Vec2(0, -kBarBounce)),
    }));
}

void HamburgerShare::onExit() {
    // A share-sheet answer that comes after the scene has gone must not reach it.
    m_shareBar.sceneLeft();
    GameLayerBase::onExit();
}

// --- next -------------------------------------------------------------------------------------

void HamburgerShare::runForeverAnimation(lark::Node* /*sender*/) { NextButton::pulse(m_pNext); }

void HamburgerShare::onBtnClicked(lark::Ref* /*sender*/) {
    // The first click sets the flag, so further taps while the scene changes neither repeat the
    // sound nor request another scene.
    if (m_bLeaving) return;
    m_bLeaving = true;
    SoundPlayer::getInstance()->playNextClickedEffect();
    GameController::getInstance()->runChooseFood();
}

// --- the share bar ----------------------------------------------------------------------------

void HamburgerShare::addShareButtons(void (HamburgerShare::*selector)(lark::Ref*)) {
    // Wraps the member pointer in a callable bound to this layer, and keeps the returned menu for
    // the entry animation.
    m_pShareMenu = m_shareBar.addShareButtons([this, selector](lark::Ref* sender) { (this->*selector)(sender); });
}

void HamburgerShare::onShareBtnClicked(lark::Ref* sender) { m_shareBar.onShareBtnClicked(sender); }

lark::RenderTexture* HamburgerShare::takePhotoForAlumb() { return m_shareBar.takePhotoForAlumb(); }

bool HamburgerShare::takePhotoForFav() { return m_shareBar.takePhotoForFav(); }

void HamburgerShare::clickedButtonAtIndex(SHEETACTIONS action) { m_shareBar.clickedButtonAtIndex(action); }

void HamburgerShare::alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) {
    m_shareBar.alertViewDidDismissWithButtonIndex(tag, buttonIndex);
}
