/*
 * Runs a drag-and-drop game in which icons of the packed things go from a toolbar onto their
 * places on a cloth. init lays everything out at rest and then raises it;
 * onEnterTransitionDidFinish brings it down. The touch handlers lead to judgeDrop, which sends an
 * icon back or hands it to place. From there timed actions carry on through updateItemPosition and
 * addObjecttoBox, or to finale once the last picture is up. m_slots holds the resting points, and
 * m_bDragAllowed stays off from place until addObjecttoBox, so refills never overlap.
 */
#include "picnic/ChooseEatFood.h"

#include <cmath>

#include "actions/Actions.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/Notifications.h"
#include "shell/SoundPlayer.h"
#include "support/NotificationCenter.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"
#include "utils/TouchSprite.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_takeout_iPad.jpg";
const char* const kBasketClosed = "7puzzle/basket_close.png";
const char* const kBasketOpen = "7puzzle/basket_open.png";
const char* const kToolbarImage = "7puzzle/toolbar_box.png";
const char* const kClothImage = "7puzzle/cloth.png";
// The stored name is appended as it stands, so it must bring its own file ending: a thing named
// pear.png has its icon at 7puzzle/icon/icon_pear.png, its marker at 7puzzle/bgs/pear.png and its
// picture at 7puzzle/pear.png.
const std::string kIconFolder = "7puzzle/icon/icon_";
const std::string kMarkerFolder = "7puzzle/bgs/";
const std::string kPictureFolder = "7puzzle/";

// Layout (design points). The basket hangs from the visible top-left corner; the toolbar box
// hangs under it; the cloth lies in the design area with the places on it (a design point, like
// theirs), so it stays under them on every screen.
const lark::Vec2 kBasketInset(45, -10);
const lark::Vec2 kToolbarUnderBasket(-5, -60);
const lark::Vec2 kClothAt(577.5f, 334.5f);
const lark::Vec2 kTopLeft(0, 1);
const float kMarkerScale = 0.5f;

const int kClothZ = 0;
// Cloth, markers and pictures share z 0, so only the order in which init adds them separates them.
const int kMarkerZ = 0;
const int kPictureZ = 0;
const int kToolbarZ = 2;
const int kIconZ = 3;
const int kBasketZ = 4;
// Above the icons, the basket and the share menu (9) but below the next button's menu (20), so the
// finale dims the scene and not the button.
const int kDarkZ = 10;
const int kParticlesZ = 11;

// The toolbar fills from its foot: the first icon sits kIconFirst + kIconLift above the box's
// bottom edge, each next one kIconGap above the one below; icons must stay kToolbarHead under
// the box's top.
const float kIconFirst = 10;
const float kIconLift = 10;
const float kIconGap = 20;
const float kToolbarHead = 80;

// Where things wait before the entry brings them down.
const float kBasketRaise = 500;
const float kToolbarRaise = 200;

// Entry (seconds, points).
const float kBarWait = 2.0f;
const float kBasketDrop = 0.5f;
const float kBasketHop = 50;
const float kBasketHopStep = 0.2f;
const float kBasketSettle = 20;
const float kBasketSettleBack = 10;
const float kBasketSettleStep = 0.1f;
const float kToolbarWait = 0.9f;
const float kToolbarDrop = 0.3f;
const float kToolbarFadeIn = 0.1f;
const float kToolbarHop = 20;
const float kToolbarHopStep = 0.2f;
const float kToolbarSettle = 8;
const float kToolbarSettleStep = 0.1f;

// Dragging and placing.
const float kBackFromToolbar = 0.2f;
const float kBackFromElsewhere = 0.3f;
const float kOntoPlace = 0.2f;
const float kIconShrink = 0.2f;
const float kPictureWait = 0.3f;
const float kPictureGrow = 0.3f;
const float kPictureOvershoot = 1.1f;
const float kPictureSettle = 0.1f;
// Must outlast the placed icon's flight and shrinking (0.2 + 0.2 s), because the refill removes
// that icon. The picture is done by then too, at 0.3 + 0.3 + 0.1 = 0.7 s.
const float kBeforeRefill = 1.0f;
const float kCloseGap = 0.3f;
const float kIconPopIn = 0.2f;
const float kIconSettle = 0.1f;

// Finale.
const float kToolbarLeaveWait = 0.8f;
const float kToolbarLeave = 0.3f;
const float kToolbarFadeOut = 0.2f;
const float kBasketCloseWait = 1.0f;
const float kNextGrow = 1.5f;
const float kParticlesAfter = 0.2f;

// Favorites photo of this scene: shrunk by its width into a fixed frame.
const lark::Size kFavoriteFrame(530, 378);

lark::FiniteTimeAction* popTo(float grow, float settle) {
    return lark::Sequence::create({
        lark::ScaleTo::create(grow, kPictureOvershoot),
        lark::ScaleTo::create(settle, 1.0f),
    });
}

}  // namespace

int ChooseEatFood::s_interrupts = 0;

lark::Scene* ChooseEatFood::scene() { return sceneOf(create()); }

std::vector<std::string> ChooseEatFood::pictures() {
    // Every food there is: which ones come along is known only once the basket is packed.
    std::vector<std::string> names = {kBackground, kBasketClosed, kBasketOpen, kToolbarImage, kClothImage};
    for (const ItemsInfo& item : DataManager::getInstance()->returnChooseFoodDatas()) {
        names.push_back(kIconFolder + item.name);
        names.push_back(kMarkerFolder + item.name);
        names.push_back(kPictureFolder + item.name);
    }
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures(), ShareBar::pictures(),
                              Celebration::pictures());
}

ChooseEatFood* ChooseEatFood::create() { return lark::createAutoreleased<ChooseEatFood>(); }

ChooseEatFood::ChooseEatFood() : ShareScene(this) {}

ChooseEatFood::~ChooseEatFood() { lark::NotificationCenter::instance()->removeAllObservers(this); }

bool ChooseEatFood::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("ChooseEatFood");
    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    m_placedCount = 0;
    readDataFromJson();
    m_iconCount = 0;

    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();

    m_pBasket = NodeHelper::AddSprite(kBasketClosed, this, kBasketZ, -1);
    m_pBasket->setAnchorPoint(kTopLeft);
    m_pBasket->setPosition(origin + lark::Vec2(kBasketInset.x, visible.height + kBasketInset.y));

    m_pToolbarBox = NodeHelper::AddSprite(kToolbarImage, this, kToolbarZ, -1);
    m_pToolbarBox->setAnchorPoint(kTopLeft);
    m_pToolbarBox->setPosition(m_pBasket->position() + kToolbarUnderBasket);

    m_pCloth = NodeHelper::AddSprite(kClothImage, this, kClothZ, -1);
    KelVisibleRect::setPosition(m_pCloth, kClothAt.x, kClothAt.y);

    // The toolbar takes icons from the first thing on while they fit, at most four.
    lark::Size box = m_pToolbarBox->contentSize();
    // g is the foot of the next icon. With a box 500 high and icons 100 high the limit is 420:
    // icons start at 10, 130 and 250, with their centres at 70, 190 and 310. A fourth would need
    // 370 + 100 and waits for a refill.
    float g = kIconFirst;
    bool filling = true;
    for (unsigned i = 0; i < m_items.size(); ++i) {
        const ItemsInfo& item = m_items[i];
        if (filling) {
            // While the box is filling, m_iconCount equals i, so the icon gets this thing's index.
            // One that does not fit is simply not added as a child.
            TouchSprite* icon = makeIcon(m_iconCount);
            float h = icon->contentSize().height;
            if (g + h < box.height - kToolbarHead && m_iconCount < kMaxIcons) {
                // Worked out while the box still stands at its resting place; after the raise
                // below, the slots would come out 200 points too high.
                lark::Vec2 slot = m_pToolbarBox->convertToWorldSpace({box.width * 0.5f, g + kIconLift + h * 0.5f});
                if (m_iconCount == 0) {
                    m_firstSlot = slot;
                    m_bFirstSlotKnown = true;
                }
                icon->setPosition(slot);
                addChild(icon, kIconZ, icon->tag());
                m_slots.push_back({icon, slot, icon->tag()});
                ++m_iconCount;
                g += h + kIconGap;
            } else {
                // One misfit ends the filling for good, so a smaller thing further down cannot
                // jump ahead. addObjecttoBox needs the icons to appear strictly in list order.
                filling = false;
            }
        }
        // Made for every thing, even those whose icons do not fit yet, because place compares the
        // number placed with m_pictures.size().
        lark::Sprite* marker = NodeHelper::AddSprite((kMarkerFolder + item.name).c_str(), this, kMarkerZ, -1);
        marker->setPosition(item.position);
        marker->setScale(kMarkerScale);
        m_markers.push_back(marker);
        lark::Sprite* picture = NodeHelper::AddSprite((kPictureFolder + item.name).c_str(), this, kPictureZ, -1);
        picture->setPosition(item.position);
        picture->setScale(0);
        m_pictures.push_back({picture, item.name});
    }

    // Everything waits out of sight for the entry.
    m_pToolbarBox->setPosition(m_pToolbarBox->position() + lark::Vec2(0, kToolbarRaise));
    m_pToolbarBox->setOpacity(0);
    // Only the sprites go up; slot.position keeps the resting point that judgeDrop and the refills
    // use.
    for (SpriteItemInfo& slot : m_slots) {
        slot.sprite->setPosition(slot.sprite->position() + lark::Vec2(0, kToolbarRaise));
        slot.sprite->setOpacity(0);
    }
    m_pBasket->setPosition(m_pBasket->position() + lark::Vec2(0, kBasketRaise));
    m_pDragged = nullptr;

    m_pNext = NextButton::addTo(this, kNextTag, &ChooseEatFood::onBtnClicked, kNextMenuZ);

    ShareBar::Config bar;
    bar.menuZOrder = kShareMenuZ;
    // Looks the nodes up at each call, so it also covers the dark layer and the particles that
    // addParticle adds later.
    bar.hiddenInPhotos = [this] {
        return std::vector<lark::Node*>{m_pNext, getChildByTag(kDarkTag), getChildByTag(kParticlesTag)};
    };
    bar.photoFit = ShareBar::Config::PhotoFit::Width;
    bar.frameSize = kFavoriteFrame;
    addShareBar(bar, kBarWait);

    lark::NotificationCenter::instance()->addObserver(
        this, Notifications::kWillEnterForeground, [this](lark::Ref* object) { moveBeenInterupt(object); });
    m_bDragAllowed = true;
    IdleHint::addTo(this, [this] { return nextMove(); });
    return true;
}

// Offers the lowest icon with a target 50 points square around its place, the same reach judgeDrop
// accepts. While that icon or the box is moving there is no hint, since the drag's starting point
// would be shifting.
IdleHint::Move ChooseEatFood::nextMove() const {
    if (m_bDragAllowed && !m_pDragged && !m_slots.empty()) {
        TouchSprite* icon = m_slots.front().sprite;
        if (icon->numberOfRunningActions() > 0 || m_pToolbarBox->numberOfRunningActions() > 0) return {};
        lark::Vec2 place = convertToWorldSpace(placeOf(icon));
        return IdleHint::Move::drag(IdleHint::worldCentre(icon),
                                    IdleHint::around(place, 2 * kPlaceReach, 2 * kPlaceReach));
    }
    return IdleHint::Move::tapWhenUp(m_pNext);
}

// Indexes count taken things only: if the second of three records is not taken, the third becomes
// index 1 and its icon gets tag 2002.
void ChooseEatFood::readDataFromJson() {
    m_items.clear();
    for (const ItemsInfo& item : DataManager::getInstance()->returnChooseFoodDatas())
        if (item.hasTaken) m_items.push_back(item);
}

lark::Vec2 ChooseEatFood::toolbarSlot(float iconHeight) const {
    lark::Size box = m_pToolbarBox->contentSize();
    return m_pToolbarBox->convertToWorldSpace({box.width * 0.5f, kIconFirst + kIconLift + iconHeight * 0.5f});
}

TouchSprite* ChooseEatFood::makeIcon(unsigned index) {
    const std::string& name = m_items[index].name;
    lark::log("**********the icon is %s*******************", name.c_str());
    TouchSprite* icon = TouchSprite::createSprite(kIconFolder + name);
    // A missing icon still takes its slot, so the things after it keep their identities.
    if (!icon) icon = lark::createAutoreleased<TouchSprite>();
    icon->setTag(kIconTagBase + static_cast<int>(index));
    icon->setcanTouch(true);
    return icon;
}

// --- life ---------------------------------------------------------------------------------

void ChooseEatFood::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();

    // The moves do not cancel out: -500 + 50 - 50 + 20 - 10 = -490, so the basket rests 10 points
    // above where init first placed it. It opens at the top of its hop, after 0.7 s.
    lark::Sprite* basket = m_pBasket;
    m_pBasket->runAction(lark::Sequence::create({
        lark::MoveBy::create(kBasketDrop, {0, -kBasketRaise}),
        lark::MoveBy::create(kBasketHopStep, {0, kBasketHop}),
        lark::CallFunc::create([basket] {
            basket->setTexture(lark::TextureCache::instance()->addImage(kBasketOpen), true);
        }),
        lark::MoveBy::create(kBasketHopStep, {0, -kBasketHop}),
        lark::MoveBy::create(kBasketSettleStep, {0, kBasketSettle}),
        lark::MoveBy::create(kBasketSettleStep, {0, -kBasketSettleBack}),
    }));

    std::vector<lark::Node*> toolbar{m_pToolbarBox};
    for (const SpriteItemInfo& slot : m_slots) toolbar.push_back(slot.sprite);
    // Box and icons run equal sequences, so they travel as one although the icons are not the
    // box's children. The moves add up to -200 + 20 - 20 + 8 - 8 = -200, which lands each icon on
    // its slot.position.
    for (lark::Node* node : toolbar) {
        node->runAction(lark::Sequence::create({
            lark::DelayTime::create(kToolbarWait),
            lark::Spawn::create({
                lark::MoveBy::create(kToolbarDrop, {0, -kToolbarRaise}),
                lark::FadeIn::create(kToolbarFadeIn),
            }),
            lark::MoveBy::create(kToolbarHopStep, {0, kToolbarHop}),
            lark::MoveBy::create(kToolbarHopStep, {0, -kToolbarHop}),
            lark::MoveBy::create(kToolbarSettleStep, {0, kToolbarSettle}),
            lark::MoveBy::create(kToolbarSettleStep, {0, -kToolbarSettle}),
        }));
    }
}

void ChooseEatFood::onExit() {
    m_pDragged = nullptr;
    GameLayerBase::onExit();
}

// --- touches ------------------------------------------------------------------------------

bool ChooseEatFood::onTouchBegan(lark::Touch* touch) {
    // The pointer may still name an icon that went home earlier, so it is cleared before the
    // search. The touch is claimed in every case, even while dragging is locked or no icon was
    // hit.
    m_pDragged = nullptr;
    if (!m_bDragAllowed) return true;
    for (const SpriteItemInfo& slot : m_slots) {
        if (slot.sprite->myTouchBegan(touch, touch->location())) {
            m_pDragged = slot.sprite;
            break;
        }
    }
    return true;
}

void ChooseEatFood::onTouchMoved(lark::Touch* touch) {
    if (m_pDragged) m_pDragged->myTouchMoved(touch, touch->location());
}

void ChooseEatFood::onTouchEnded(lark::Touch*) { judgeDrop(); }

bool ChooseEatFood::touchBegan(lark::Touch* touch) {
    // Asks heldBy and not the pointer alone, because judgeDrop leaves m_pDragged set when it sends
    // an icon home, and the next touch must still be able to start a drag.
    if (m_pDragged && m_pDragged->heldBy()) return true;   // another finger drags an icon
    return onTouchBegan(touch);
}

void ChooseEatFood::touchMoved(lark::Touch* touch) {
    if (m_pDragged && m_pDragged->isHeldBy(touch)) onTouchMoved(touch);
}

void ChooseEatFood::touchEnded(lark::Touch* touch) {
    if (m_pDragged && m_pDragged->isHeldBy(touch)) onTouchEnded(touch);
    // judgeDrop has already freed the icon it judged. This frees one the finger still holds
    // although m_pDragged no longer names it, for example after onExit.
    for (const SpriteItemInfo& slot : m_slots)
        if (slot.sprite->isHeldBy(touch)) slot.sprite->letGo();
}

void ChooseEatFood::touchCancelled(lark::Touch* touch) {
    if (m_pDragged && m_pDragged->isHeldBy(touch)) onTouchCancelled(touch);
    for (const SpriteItemInfo& slot : m_slots)
        if (slot.sprite->isHeldBy(touch)) slot.sprite->letGo();
}

void ChooseEatFood::moveBeenInterupt(lark::Ref*) {
    ++s_interrupts;
    lark::log("********the count is %d******************", s_interrupts);
    judgeDrop();
}

// The pointer leads into m_slots and holds only until that vector changes; null means the icon has
// left the toolbar.
SpriteItemInfo* ChooseEatFood::slotOf(const TouchSprite* icon) {
    for (SpriteItemInfo& slot : m_slots)
        if (slot.sprite == icon) return &slot;
    return nullptr;
}

lark::Vec2 ChooseEatFood::placeOf(const TouchSprite* icon) const {
    // A tag below the base wraps to a huge unsigned index, so one comparison rejects both ends and
    // the icon's own position comes back.
    size_t index = static_cast<size_t>(icon->tag() - kIconTagBase);
    return index < m_items.size() ? m_items[index].position : icon->position();
}

// Lets go first, so the finger no longer steers an icon that is about to fly. With a place at x
// 400, an icon at 425 still counts and one at 426 goes back. After a return m_pDragged stays set
// until the next touch begins.
void ChooseEatFood::judgeDrop() {
    if (!m_pDragged) return;
    m_pDragged->letGo();
    SpriteItemInfo* slot = slotOf(m_pDragged);
    if (!slot) {
        m_pDragged = nullptr;
        return;
    }
    lark::Vec2 p = m_pDragged->position();
    lark::Vec2 home = placeOf(m_pDragged);
    if (m_pToolbarBox->boundingBox().containsPoint(p)) {
        m_pDragged->runAction(lark::MoveTo::create(kBackFromToolbar, slot->position));
    } else if (std::fabs(p.x - home.x) <= kPlaceReach && std::fabs(p.y - home.y) <= kPlaceReach) {
        place(m_pDragged);
    } else if (m_pDragged->numberOfRunningActions() == 0) {
        m_pDragged->runAction(lark::MoveTo::create(kBackFromElsewhere, slot->position));
    }
}

// --- steps --------------------------------------------------------------------------------

void ChooseEatFood::place(TouchSprite* icon) {
    // Locked until addObjecttoBox has the toolbar in order again. After the last thing nothing
    // unlocks it, so nextMove offers no more icons and falls through to the next button.
    m_bDragAllowed = false;
    m_pDragged = nullptr;
    SoundPlayer::getInstance()->gamerightGroundMusic();
    icon->runAction(lark::Sequence::create({
        lark::MoveTo::create(kOntoPlace, placeOf(icon)),
        lark::ScaleTo::create(kIconShrink, 0),
    }));

    size_t index = static_cast<size_t>(icon->tag() - kIconTagBase);
    const std::string& name = m_items[index].name;
    for (const HasTakenItems& picture : m_pictures) {
        if (picture.name != name) continue;
        if (picture.sprite) {
            ++m_placedCount;
            picture.sprite->runAction(lark::Sequence::create({
                lark::DelayTime::create(kPictureWait),
                popTo(kPictureGrow, kPictureSettle),
            }));
        }
        break;
    }

    if (m_placedCount < m_pictures.size()) {
        // Runs on the layer, because updateItemPosition removes the icon itself.
        runAction(lark::Sequence::create({
            lark::DelayTime::create(kBeforeRefill),
            lark::CallFunc::create([this, icon] { updateItemPosition(icon); }),
        }));
    } else {
        finale();
    }
}

void ChooseEatFood::updateItemPosition(TouchSprite* icon) {
    if (!icon) return;
    // Read before the icon is removed. The icons above fall by the same amount whatever their own
    // height: taking out one 100 high lowers them by 120.
    float drop = icon->contentSize().height + kIconGap;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].tag != icon->tag()) continue;
        m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t above = i; above < m_slots.size(); ++above) {
            m_slots[above].sprite->runAction(lark::MoveBy::create(kCloseGap, {0, -drop}));
            // The stored point moves at once while the sprite takes 0.3 s, so the next icon is
            // stacked on the final position.
            m_slots[above].position.y -= drop;
        }
        break;
    }
    if (m_pDragged == icon) m_pDragged = nullptr;
    icon->removeFromParentAndCleanup(true);
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kCloseGap),
        lark::CallFunc::create(this, &ChooseEatFood::addObjecttoBox),
    }));
}

void ChooseEatFood::addObjecttoBox() {
    // m_iconCount counts the icons made so far, not those on show, so it is also the next thing's
    // index. When none is left nothing is added, yet dragging must still be unlocked below for the
    // remaining icons.
    if (m_iconCount < m_items.size()) {
        TouchSprite* icon = makeIcon(m_iconCount);
        float h = icon->contentSize().height;
        lark::Vec2 at;
        if (!m_slots.empty()) {
            // On top of the last icon's resting place (it has come to rest by now).
            const SpriteItemInfo& last = m_slots.back();
            // Centre to centre: a last icon 100 high and a new one 80 high give 20 + 50 + 40 = 110
            // points.
            at = last.position + lark::Vec2(0, kIconGap + last.sprite->contentSize().height * 0.5f + h * 0.5f);
        } else {
            // An empty toolbar: where the first icon rested at creation.
            at = m_bFirstSlotKnown ? m_firstSlot : toolbarSlot(h);
        }
        icon->setPosition(at);
        icon->setScale(0);
        addChild(icon, kIconZ, icon->tag());
        ++m_iconCount;
        icon->runAction(lark::Sequence::create({
            lark::ScaleTo::create(kIconPopIn, kPictureOvershoot),
            lark::ScaleTo::create(kIconSettle, 1.0f),
        }));
        m_slots.push_back({icon, at, icon->tag()});
    }
    m_pDragged = nullptr;
    m_bDragAllowed = true;
}

void ChooseEatFood::finale() {
    std::vector<lark::Node*> toolbar{m_pToolbarBox};
    // The icon just placed is still in m_slots, since no refill removed it. It has shrunk to
    // nothing by 0.4 s, so its rise with the rest from 0.8 s on does not show.
    for (const SpriteItemInfo& slot : m_slots) toolbar.push_back(slot.sprite);
    for (lark::Node* node : toolbar) {
        node->runAction(lark::Sequence::create({
            lark::DelayTime::create(kToolbarLeaveWait),
            lark::Spawn::create({
                lark::MoveBy::create(kToolbarLeave, {0, kToolbarRaise}),
                lark::FadeOut::create(kToolbarFadeOut),
            }),
        }));
    }
    lark::Sprite* basket = m_pBasket;
    m_pBasket->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBasketCloseWait),
        lark::CallFunc::create([basket] {
            basket->setTexture(lark::TextureCache::instance()->addImage(kBasketClosed), true);
        }),
        lark::CallFunc::create(this, &ChooseEatFood::addParticle),
    }));
    NextButton::comeUp(m_pNext, kNextGrow);
}

void ChooseEatFood::addParticle() {
    shareMenu()->setEnabled(false);
    Celebration::run(this, {kDarkTag, kDarkZ, kParticlesTag, kParticlesZ, kParticlesAfter});
}

void ChooseEatFood::runForeverAnimation(lark::Node* node) { NextButton::pulse(node); }

// --- buttons ------------------------------------------------------------------------------

void ChooseEatFood::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    auto* node = dynamic_cast<lark::Node*>(sender);
    // m_bLeaving is not reset, so a second tap during the scene change cannot run the next step
    // twice.
    if (!node || node->tag() != kNextTag || m_bLeaving) return;
    m_bLeaving = true;
    GameController::getInstance()->runNextStep(GameController::Stop::EatFood);
}
