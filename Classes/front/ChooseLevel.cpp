/*
 * Runs a row of three cards of which one has the focus, and leaves by the route of the card
 * tapped. m_focus is the shared state: init sets it from the controller's can-eat-food flag, and
 * after that only ChangeByLRButton moves it, whether an arrow or a swipe asked. A move enables the
 * new card alone, adjusts the arrows' opacity and lets selectAnimation change size and depth. Card
 * taps and arrow presses both arrive in onBtnClicked, which asks the flag again before it lets
 * eating start.
 */
#include "front/ChooseLevel.h"

#include <cmath>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "shell/GameController.h"
#include "shell/NoticePictures.h"
#include "shell/ShowDialog.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_sence_iPad.jpg";
const char* const kPrevArrow = "3select_sence/btn_prev.png";
const char* const kNextArrow = "3select_sence/btn_next.png";
const char* const kCardBox = "3select_sence/scene_box.png";
const char* const kMakeFoodPicture = "3select_sence/scene_makefood.png";
const char* const kEatFoodPicture = "3select_sence/scene_eatfood.png";
const char* const kPlayPicture = "3select_sence/scene_play.png";
const char* const kLockedMask = "3select_sence/layermaskun.png";

// Where a card's picture (and the lock mask) sits inside its box.
const lark::Vec2 kPictureInBox(266.5f, 185.5f);
const float kArrowInset = 30;
const int kArrowMenuZ = 11;
const float kBlinkDuration = 2;
const unsigned kBlinkTimes = 3;
const int kNoticeTag = 1;
const int kOneButton = 1;

// The cards' design x, left to right.
const float kMakeFoodX = 260;
const float kEatFoodX = 507;
const float kPlayX = 762;

// The first layout, by whether eating is open: the order the cards join the menu, their
// z-orders and scales.
struct CardStart {
    int tag;
    int z;
    float scale;
};
// In both tables the focused card comes last, at full size and with the highest z. That entry has
// to be the card init gives to m_focus in the same case, otherwise the large card would be a
// disabled one.
const CardStart kEatingOpen[] = {
    {kChooseLevelMakeFood, 8, ChooseLevel::kSideScale},
    {kChooseLevelPlay, 9, ChooseLevel::kSideScale},
    {kChooseLevelEatFood, 10, ChooseLevel::kFocusScale},
};
const CardStart kEatingClosed[] = {
    {kChooseLevelPlay, 8, ChooseLevel::kSideScale},
    {kChooseLevelEatFood, 9, ChooseLevel::kSideScale},
    {kChooseLevelMakeFood, 10, ChooseLevel::kFocusScale},
};

// Builds one face of a card: the box with the picture as its child, and the mask added after the
// picture it covers. The pressed tint goes on the picture alone, so the box keeps its colour.
lark::Sprite* cardImage(const char* picture, bool pressed, bool masked) {
    lark::Sprite* box = NodeHelper::AddSprite(kCardBox, nullptr, 0, -1);
    lark::Sprite* pic = NodeHelper::AddSprite(picture, box, 0, -1);
    pic->setPosition(kPictureInBox);
    if (pressed) pic->setColor(NodeHelper::kPressedTint);
    if (masked) NodeHelper::AddSprite(kLockedMask, box, 0, -1)->setPosition(kPictureInBox);
    return box;
}

}  // namespace

lark::Scene* ChooseLevel::scene() { return sceneOf(create()); }

std::vector<std::string> ChooseLevel::pictures() {
    std::vector<std::string> names = {kBackground,       kPrevArrow,      kNextArrow,   kCardBox,
                                      kMakeFoodPicture, kEatFoodPicture, kPlayPicture, kLockedMask};
    return NodeHelper::joined(names, IdleHint::pictures());
}

ChooseLevel* ChooseLevel::create() { return lark::createAutoreleased<ChooseLevel>(); }

// Both faces get the mask, so a locked card stays dimmed while it is held down. The mask is built
// into the faces, so a flag set later shows only on newly made cards.
lark::MenuItemSprite* ChooseLevel::makeCard(const char* picture, int tag, bool masked) {
    auto* card = lark::MenuItemSprite::create(cardImage(picture, false, masked),
                                              cardImage(picture, true, masked));
    card->setTarget(this, &ChooseLevel::onBtnClicked);
    card->setTag(tag);
    return card;
}

bool ChooseLevel::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("ChooseLevel");
    lark::TextureCache::instance()->removeUnusedTextures();
    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    // Both the arrows and the cards stand at this height on screen.
    float rowY = (origin.y + visible.height) * 0.5f;

    m_pLeft = NodeHelper::menuItemSprite(kPrevArrow);
    m_pLeft->setPosition(origin.x + kArrowInset, rowY);
    m_pLeft->setTarget(this, &ChooseLevel::onBtnClicked);
    m_pLeft->setTag(kChooseLevelLeftArrow);
    m_pRight = NodeHelper::menuItemSprite(kNextArrow);
    m_pRight->setPosition(visible.width + origin.x - kArrowInset, rowY);
    m_pRight->setTarget(this, &ChooseLevel::onBtnClicked);
    m_pRight->setTag(kChooseLevelRightArrow);
    SMMenu* arrows = SMMenu::create(m_pLeft, m_pRight, nullptr);
    arrows->setPosition(0, 0);
    addChild(arrows, kArrowMenuZ);

    bool eatingOpen = GameController::getInstance()->getcanEatFood();
    m_pMakeFood = makeCard(kMakeFoodPicture, kChooseLevelMakeFood, false);
    m_pEatFood = makeCard(kEatFoodPicture, kChooseLevelEatFood, !eatingOpen);
    m_pPlay = makeCard(kPlayPicture, kChooseLevelPlay, false);
    // The cards are placed by design x; their y is chosen so the design offset lands them
    // on the arrows' row.
    float cardY = rowY - KelVisibleRect::getDesignOffset().y;
    KelVisibleRect::setPosition(m_pMakeFood, kMakeFoodX, cardY);
    KelVisibleRect::setPosition(m_pEatFood, kEatFoodX, cardY);
    KelVisibleRect::setPosition(m_pPlay, kPlayX, cardY);

    m_pCardMenu = SMMenu::create();
    // The two tables can stand in one ?: because both have three entries and so the same array
    // type; a table of another length would no longer compile here.
    for (const CardStart& c : eatingOpen ? kEatingOpen : kEatingClosed) {
        lark::MenuItemSprite* card = cardForTag(c.tag);
        card->setScale(c.scale);
        // Joined under its own tag, which is how selectAnimation and nextMove find the card in the
        // menu.
        m_pCardMenu->addChild(card, c.z, c.tag);
    }
    if (eatingOpen) {
        m_focus = kChooseLevelEatFood;
    } else {
        m_focus = kChooseLevelMakeFood;
        // Make food is the leftmost card, so nothing lies to its left; with eating open the focus
        // starts in the middle and both arrows stay visible.
        m_pLeft->setOpacity(0);
    }
    enableOnly(m_focus);
    m_pCardMenu->setPosition(0, 0);
    addChild(m_pCardMenu);
    m_bArrowsBlinked = false;

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    IdleHint::addTo(this, [this] { return nextMove(); });
    return true;
}

lark::MenuItemSprite* ChooseLevel::cardForTag(int tag) const {
    switch (tag) {
        case kChooseLevelMakeFood: return m_pMakeFood;
        case kChooseLevelEatFood: return m_pEatFood;
        case kChooseLevelPlay: return m_pPlay;
        default: return nullptr;
    }
}

// Called as soon as the focus changes, before the half-second animation has run, so the new card
// can be tapped while it is still growing and the old one no longer can.
void ChooseLevel::enableOnly(int tag) {
    m_pMakeFood->setEnabled(tag == kChooseLevelMakeFood);
    m_pEatFood->setEnabled(tag == kChooseLevelEatFood);
    m_pPlay->setEnabled(tag == kChooseLevelPlay);
}

void ChooseLevel::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    // The transition callback can come again when the scene is shown once more; the flag keeps the
    // blinking to the first time.
    if (m_bArrowsBlinked) return;
    m_pLeft->runAction(lark::Blink::create(kBlinkDuration, kBlinkTimes));
    m_pRight->runAction(lark::Blink::create(kBlinkDuration, kBlinkTimes));
    m_bArrowsBlinked = true;
}

// --- swipes -------------------------------------------------------------------------------

bool ChooseLevel::onTouchBegan(lark::Touch*) { return true; }

void ChooseLevel::onTouchMoved(lark::Touch*) {}

void ChooseLevel::onTouchEnded(lark::Touch* touch) {
    // From where this finger came down: a thumb resting meanwhile is no swipe of the other's.
    lark::Vec2 start = touch->startLocation();
    lark::Vec2 end = touch->location();
    // Only the horizontal distance counts, and exactly 100 is still no swipe. A finger going from
    // x 300 to 420 has moved 120 to the right, so the focus goes to the card on the left.
    if (std::fabs(end.x - start.x) <= kSwipeDistance) return;
    int before = m_focus;
    ChangeByLRButton(end.x > start.x);
    if (m_focus != before) SoundPlayer::getInstance()->selectGroundMusic();
}

IdleHint::Move ChooseLevel::nextMove() const {
    lark::Node* card = m_pCardMenu->getChildByTag(m_focus);
    // A card still changing size has no settled box to point at, so no hint is given until its
    // actions end.
    if (!card || card->numberOfRunningActions() > 0) return {};
    // Make food stands one step left of eat food, so the left arrow is the way on from the locked
    // card.
    if (m_focus == kChooseLevelEatFood && !GameController::getInstance()->getcanEatFood())
        return IdleHint::Move::tap(IdleHint::worldBox(m_pLeft));
    return IdleHint::Move::tap(IdleHint::worldBox(card));
}

// --- focus --------------------------------------------------------------------------------

void ChooseLevel::ChangeByLRButton(bool toLeft) {
    // The card tags 312 to 314 run from left to right, so one step is plus or minus 1. The early
    // returns at both ends keep m_focus off the arrow tags 311 and 315, and leave before a card or
    // an arrow is touched.
    int old = m_focus;
    if (toLeft) {
        if (m_focus == kChooseLevelMakeFood) return;
        m_focus = m_focus - 1;
    } else {
        if (m_focus == kChooseLevelPlay) return;
        m_focus = m_focus + 1;
    }
    enableOnly(m_focus);
    // An end of the row is reached only from the middle, where both arrows are opaque, so each end
    // hides just its own arrow and the middle restores both. Going from play back to eat food sets
    // the right arrow to 255 again.
    switch (m_focus) {
        case kChooseLevelEatFood:
            m_pLeft->setOpacity(255);
            m_pRight->setOpacity(255);
            selectAnimation(kChooseLevelEatFood, old, old);
            break;
        case kChooseLevelMakeFood:
            m_pLeft->setOpacity(0);
            selectAnimation(kChooseLevelMakeFood, old, kChooseLevelPlay);
            break;
        case kChooseLevelPlay:
            m_pRight->setOpacity(0);
            selectAnimation(kChooseLevelPlay, old, kChooseLevelMakeFood);
            break;
        default: break;
    }
}

// Both scalings run at the same time, and each card changes its z only when its own scaling is
// over. From eat food to play, play grows from 0.85 to 1 and then takes z 10, while eat food
// shrinks to 0.85 and then takes 9. The unnamed third argument has no effect; the remaining card
// keeps its size and z because nothing runs on it.
void ChooseLevel::selectAnimation(int newFocus, int oldFocus, int) {
    lark::Node* coming = m_pCardMenu->getChildByTag(newFocus);
    lark::Node* going = m_pCardMenu->getChildByTag(oldFocus);
    if (coming)
        coming->runAction(lark::Sequence::create({
            lark::ScaleTo::create(kFocusDuration, kFocusScale),
            lark::CallFuncN::create([this](lark::Node* n) { ChangezOrder(n, kFrontZ); }),
        }));
    if (going)
        going->runAction(lark::Sequence::create({
            lark::ScaleTo::create(kFocusDuration, kSideScale),
            lark::CallFuncN::create([this](lark::Node* n) { ChangezOrder(n, kBehindZ); }),
        }));
}

void ChooseLevel::ChangezOrder(lark::Node* node, int zOrder) {
    if (node) node->setZOrder(zOrder);
}

// --- buttons ------------------------------------------------------------------------------

void ChooseLevel::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->selectGroundMusic();
    auto* node = dynamic_cast<lark::Node*>(sender);
    if (!node) return;
    GameController* game = GameController::getInstance();
    using Stop = GameController::Stop;
    using Way = GameController::Way;
    switch (node->tag()) {
        case kChooseLevelLeftArrow: ChangeByLRButton(true); break;
        case kChooseLevelRightArrow: ChangeByLRButton(false); break;
        case kChooseLevelMakeFood: game->runNextStep(Stop::ChooseLevel, Way::MakeFood); break;
        case kChooseLevelEatFood:
            // The flag is asked at the tap, while the mask dates from init.
            if (game->getcanEatFood())
                game->runNextStep(Stop::ChooseLevel, Way::EatFood);
            else
                // Eating opens once the food is made: the make-food card comes first.
                ShowDialog::getInstance()->showDilog(
                    "notitle", kNoticeText, nullptr, kOneButton, kNoticeTag, this, this,
                    NoticePictures::lockedCard({kCardBox, kMakeFoodPicture}, {kCardBox, kEatFoodPicture, kLockedMask}));
            break;
        case kChooseLevelPlay: game->runNextStep(Stop::ChooseLevel, Way::Play); break;
        default: break;
    }
}

void ChooseLevel::alertViewDidDismissWithButtonIndex(int, int) {}
