#include "kitchen/burger/HamburgerShare.h"

#include "actions/Actions.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/IdleHint.h"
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
const float kBurgerWait = 0.8f;
const float kBurgerGrow = 0.3f;
const float kBurgerOvershoot = 1.2f;
const float kBurgerSettle = 0.1f;
const float kNextWait = 1.5f;
const float kBarWait = 1.8f;
// The celebration: sparkles over the burger (kept in its colours), under the next button and
// the share bar.
const int kDarkZ = 10;
const int kParticlesZ = 11;

}  // namespace

lark::Scene* HamburgerShare::scene() { return sceneOf(create()); }

std::vector<std::string> HamburgerShare::pictures() {
    std::vector<std::string> names = {kBackground, kPlateImage, kBurgerImage};
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures(), ShareBar::pictures(),
                              Celebration::pictures());
}

HamburgerShare* HamburgerShare::create() { return lark::createAutoreleased<HamburgerShare>(); }

HamburgerShare::HamburgerShare() : ShareScene(this) {}

bool HamburgerShare::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("HamburgerShare");
    lark::Size visible = KelVisibleRect::getGlvisibleSize();

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, 0, -1);
    KelVisibleRect::setPosition(m_pPlate, visible.width + kPlateHome.x, kPlateHome.y);

    m_pBurger = NodeHelper::AddSprite(kBurgerImage, this, 0, -1);
    KelVisibleRect::setPosition(m_pBurger, kBurgerHome.x, kBurgerHome.y);
    m_pBurger->setScale(0);

    m_pNext = NextButton::addTo(this, kNextTag, &HamburgerShare::onBtnClicked, kNextMenuZ);
    IdleHint::addTo(this, [this] { return IdleHint::Move::tapWhenUp(m_pNext); });

    ShareBar::Config bar;
    bar.menuZOrder = kShareMenuZ;
    bar.hiddenInPhotos = [this] { return std::vector<lark::Node*>{m_pNext}; };
    addShareBar(bar, kBarWait);
    return true;
}

// --- life -------------------------------------------------------------------------------------

void HamburgerShare::onEnter() {
    GameLayerBase::onEnter();
    GameController* game = GameController::getInstance();
    if (game->getFoodLevel() < kOpensFoodLevel) game->setFoodlevel(kOpensFoodLevel);
}

void HamburgerShare::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    m_pPlate->runAction(lark::MoveBy::create(kPlateSlide, lark::Vec2(-visible.width, 0)));
    m_pBurger->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBurgerWait),
        lark::ScaleTo::create(kBurgerGrow, kBurgerOvershoot),
        lark::ScaleTo::create(kBurgerSettle, 1.0f),
        lark::CallFunc::create(this, &HamburgerShare::presented),
    }));
    lark::MenuItemSprite* next = m_pNext;
    m_pNext->runAction(lark::Sequence::create({
        lark::DelayTime::create(kNextWait),
        lark::CallFunc::create([next] { NextButton::comeUp(next); }),
    }));
}

void HamburgerShare::presented() {
    Celebration::Config party{kDarkTag, kDarkZ, kParticlesTag, kParticlesZ};
    party.darken = false;
    Celebration::run(this, party);
}

// --- next -------------------------------------------------------------------------------------

void HamburgerShare::runForeverAnimation(lark::Node* /*sender*/) { NextButton::pulse(m_pNext); }

void HamburgerShare::onBtnClicked(lark::Ref* /*sender*/) {
    if (m_bLeaving) return;
    m_bLeaving = true;
    SoundPlayer::getInstance()->playNextClickedEffect();
    GameController::getInstance()->runNextStep(GameController::Stop::HamburgerShare);
}

