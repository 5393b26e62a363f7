#include "kitchen/burger/MakeMeat.h"

#include <cmath>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/ItemDrop.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "hotdog_image/bg_hotdog2.jpg";
const char* const kPlateImage = "hamburger_images/plate0.png";
const char* const kBeefImage = "hamburger_images/beef0.png";
const char* const kBeefLooks[] = {"hamburger_images/beef1.png", "hamburger_images/beef2.png",
                                  "hamburger_images/beef3.png", "hamburger_images/beef4.png"};
const char* const kPattyImage = "hamburger_images/meat_pie0_palate.png";
const char* const kSoyImage = "hamburger_images/soy_sauce0.png";
const char* const kSaltImage = "hamburger_images/salt0.png";
const char* const kEggImage = "hamburger_images/egg0.png";
const char* const kSoyOverlayImage = "hamburger_images/soy_sauce1.png";
const char* const kSaltOverlayImage = "hamburger_images/salt1.png";
const char* const kEggOverlayImage = "hamburger_images/egg1.png";
const char* const kSpoonImage = "hamburger_images/spoon.png";

// Homes (design points) of the plate and the items; they enter from one screen away.
const lark::Vec2 kPlateHome(370, 434.5f);
const lark::Vec2 kSoyHome(693, 559.5f);
const lark::Vec2 kSaltHome(832, 561.5f);
const lark::Vec2 kEggHome(766, 300.5f);
const float kSpoonY = 435.5f;
const float kBeefScale = 0.8f;

// The overlays hang from their top-left corner at these points of the beef.
const lark::Vec2 kOverlayAnchor(0, 1);
const lark::Vec2 kSoyOverlayAt(100, 286);
const lark::Vec2 kSaltOverlayAt(141, 245);
const lark::Vec2 kEggOverlayAt(100, 216);

const int kPlateZ = 0;
const int kSpoonZ = 15;
const int kItemZ = 100;
const int kHeldZ = 101;
const int kIngredientCount = 3;
// The overlays of later ingredients are drawn over earlier ones: z = count + this.
const int kOverlayZOffset = 5;

// Timings (seconds).
const float kSlide = 0.3f;
const float kItemWaitBeforeSlide = 0.3f;
const float kItemWaitBeforeWiggle = 0.1f;
const float kWiggleStep = 0.1f;
const float kWiggleAngles[] = {15, -15, -15, 15, 15, -15};
const float kFlyOff = 0.3f;
const float kWaitBeforeClear = 1.0f;
const float kPlateWaitToCentre = 0.3f;
const float kPlateToCentre = 0.3f;
const float kSpoonWait = 0.6f;
const float kSpoonSlide = 0.5f;
const float kSpoonLeave = 0.5f;

bool isIngredient(int tag) {
    return tag == MakeMeat::kSoyTag || tag == MakeMeat::kSaltTag || tag == MakeMeat::kEggTag;
}

}  // namespace

lark::Scene* MakeMeat::scene() { return sceneOf(create()); }

std::vector<std::string> MakeMeat::pictures() {
    std::vector<std::string> names = {kBackground, kPlateImage, kBeefImage, kPattyImage, kSoyImage, kSaltImage,
                                      kEggImage, kSoyOverlayImage, kSaltOverlayImage, kEggOverlayImage, kSpoonImage};
    for (const char* look : kBeefLooks) names.push_back(look);
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures());
}

MakeMeat* MakeMeat::create() { return lark::createAutoreleased<MakeMeat>(); }

lark::Sprite* MakeMeat::makeOverlay(const char* file, lark::Vec2 at) {
    lark::Sprite* overlay = NodeHelper::AddSprite(file, m_pBeef, 0, -1);
    overlay->setAnchorPoint(kOverlayAnchor);
    overlay->setPosition(at);
    overlay->setOpacity(0);
    return overlay;
}

bool MakeMeat::init() {
    if (!initStation(kBackground)) return false;
    setName("MakeMeat");
    float w = KelVisibleRect::getGlvisibleSize().width;

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, kPlateZ, -1);
    KelVisibleRect::setPosition(m_pPlate, kPlateHome.x - w, kPlateHome.y);
    lark::Size plate = m_pPlate->contentSize();
    m_pBeef = NodeHelper::AddSprite(kBeefImage, m_pPlate, 0, -1);
    m_pBeef->setPosition(plate.width * 0.5f, plate.height * 0.5f);
    m_pBeef->setScale(kBeefScale);

    // Made at their homes, then waiting one screen to the right.
    m_pSoy = makeItem(kSoyImage, kSoyTag, kItemZ,
                      KelVisibleRect::getPosition(kSoyHome.x, kSoyHome.y));
    m_pSoy->setTouchDelegate(this);
    m_pSalt = makeItem(kSaltImage, kSaltTag, kItemZ,
                       KelVisibleRect::getPosition(kSaltHome.x, kSaltHome.y));
    m_pEgg = makeItem(kEggImage, kEggTag, kItemZ,
                      KelVisibleRect::getPosition(kEggHome.x, kEggHome.y));

    m_pSoyOverlay = makeOverlay(kSoyOverlayImage, kSoyOverlayAt);
    m_pSaltOverlay = makeOverlay(kSaltOverlayImage, kSaltOverlayAt);
    m_pEggOverlay = makeOverlay(kEggOverlayImage, kEggOverlayAt);

    // At the visible centre, by its lower-left corner.
    float spoonX = KelVisibleRect::getOriginalPoint().x + 0.5f * w - KelVisibleRect::getDesignOffset().x;
    m_pSpoon = makeItem(kSpoonImage, kSpoonTag, kSpoonZ,
                        KelVisibleRect::getPosition(spoonX, kSpoonY));
    m_pSpoon->setAnchorPoint({0, 0});
    m_pSpoon->setOpacity(255);
    for (TouchSprite* item : {m_pSoy, m_pSalt, m_pEgg, m_pSpoon})
        item->setPosition(item->position() + lark::Vec2(w, 0));
    // Every item can be picked from the start, even while it slides in.
    for (TouchSprite* item : {m_pSoy, m_pSalt, m_pEgg, m_pSpoon}) item->setcanTouch(true);

    m_pNext = NextButton::addTo(this, kNextTag, &MakeMeat::onBtnClicked);
    for (TouchSprite* item : {m_pSoy, m_pSalt, m_pEgg}) setTarget(item, m_pPlate);
    setHintButton(m_pNext);
    return true;
}

IdleHint::Move MakeMeat::moveOf(const TouchSprite* item) const {
    if (item != m_pSpoon) return StationLayer::moveOf(item);
    return IdleHint::Move::stir(IdleHint::worldCentre(m_pSpoon), IdleHint::worldBox(m_pPlate));
}

TouchSprite*& MakeMeat::slotOf(int ingredientTag) {
    switch (ingredientTag) {
        case kSoyTag: return m_pSoy;
        case kSaltTag: return m_pSalt;
        default: return m_pEgg;
    }
}

lark::Sprite* MakeMeat::getOverlay(int ingredientTag) const {
    switch (ingredientTag) {
        case kSoyTag: return m_pSoyOverlay;
        case kSaltTag: return m_pSaltOverlay;
        case kEggTag: return m_pEggOverlay;
        default: return nullptr;
    }
}

// --- life ---------------------------------------------------------------------------------

void MakeMeat::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    float w = KelVisibleRect::getGlvisibleSize().width;
    m_pPlate->runAction(lark::MoveBy::create(kSlide, {w, 0}));
    for (TouchSprite* item : {m_pSoy, m_pSalt, m_pEgg})
        item->runAction(lark::Sequence::create({
            lark::DelayTime::create(kItemWaitBeforeSlide),
            lark::MoveBy::create(kSlide, {-w, 0}),
            lark::DelayTime::create(kItemWaitBeforeWiggle),
            lark::CallFuncN::create(this, &MakeMeat::runShakeAnimation),
        }));
}

void MakeMeat::runShakeAnimation(lark::Node* node) {
    std::vector<lark::FiniteTimeAction*> turns;
    for (float angle : kWiggleAngles) turns.push_back(lark::RotateBy::create(kWiggleStep, angle));
    node->runAction(lark::Sequence::create(turns));
}

// --- touches ------------------------------------------------------------------------------

void MakeMeat::itemPicked(TouchSprite* item) {
    item->setZOrder(kHeldZ);
    lark::log("the CanMove is True");
    if (item->tag() == kSpoonTag) SoundPlayer::getInstance()->striGroundMusic();
}

bool MakeMeat::onTouchBegan(lark::Touch* touch) {
    // A touch beside every item stops the dragging but keeps the last item current.
    TouchSprite* item = itemAt(touch);
    m_bCanMove = item != nullptr;
    if (!item) return true;
    m_pCurrent = item;
    itemPicked(item);
    return true;
}

void MakeMeat::onTouchMoved(lark::Touch* touch) {
    if (!m_bCanMove || !m_pCurrent) return;
    if (m_pCurrent->tag() == kSpoonTag)
        stir(touch);
    else
        StationLayer::onTouchMoved(touch);
}

void MakeMeat::stir(lark::Touch* touch) {
    TouchSprite* spoon = m_pCurrent;
    m_previous = spoon->position();
    spoon->myTouchMoved(touch, touch->location());
    if (!m_pPlate->boundingBox().containsPoint(touch->location())) return;
    // Angles of the spoon's corner around the plate's centre, before and after the move.
    lark::Vec2 c = m_pPlate->position();
    lark::Vec2 now = spoon->position();
    float a0 = std::atan2(m_previous.y - c.y, m_previous.x - c.x);
    float a1 = std::atan2(now.y - c.y, now.x - c.x);
    float d = a1 - a0;
    if (std::fabs(d) > kJumpGuard) d = m_lastTurn;
    m_lastTurn = d;
    m_pBeef->setRotation(static_cast<float>(m_pBeef->rotation() + d * kBeefTurnPerRadian));
    ChangeTexture();
}

void MakeMeat::itemDropped(TouchSprite* item, lark::Touch* touch) {
    int tag = item->tag();
    // Lifted (not interrupted), an item that stays here stays current: a later lift beside
    // every item judges it again, harmlessly.
    if (touch && !(isIngredient(tag) && ItemDrop::landsOn(item, m_pPlate))) m_pCurrent = item;
    if (tag == kSpoonTag) {
        SoundPlayer::getInstance()->stopStriGroundMusic();
        return;
    }
    if (!isIngredient(tag)) return;
    if (!ItemDrop::landsOn(item, m_pPlate)) {
        item->setPosition(homeOf(item));   // a jump, not a glide
        return;
    }
    float w = KelVisibleRect::getGlvisibleSize().width;
    item->runAction(lark::Sequence::create({
        lark::CallFuncN::create([this](lark::Node* n) { onBtnClicked(n); }),
        lark::MoveBy::create(kFlyOff, {w, 0}),
        lark::DelayTime::create(kWaitBeforeClear),
        NodeHelper::removeAndForget(slotOf(tag)),
    }));
    if (tag == kEggTag)
        SoundPlayer::getInstance()->addeggGroundMusic();
    else
        SoundPlayer::getInstance()->addingreGrounMusic();
}

// --- steps --------------------------------------------------------------------------------

void MakeMeat::setBeefLook(const char* file) { setLook(m_pBeef, file, "beef"); }

void MakeMeat::ChangeTexture() {
    ++m_stepCount;
    for (int look = 0; look < 4; ++look) {
        if (m_stepCount < kStirLooks[look] || m_stepCount > kStirLooks[look] + kLookSpan) continue;
        if (look == 0) {
            m_pBeef->removeAllChildren();   // the poured overlays are mixed in
            m_pSoyOverlay = m_pSaltOverlay = m_pEggOverlay = nullptr;
        }
        setBeefLook(kBeefLooks[look]);
        if (look == 3 && !m_bNextShown) {
            m_bNextShown = true;
            NextButton::comeUp(m_pNext);
        }
        return;
    }
}

void MakeMeat::runForeverAnimation(lark::Node*) { NextButton::pulse(m_pNext); }

void MakeMeat::onBtnClicked(lark::Ref* sender) {
    auto* node = dynamic_cast<lark::Node*>(sender);
    if (!node) return;
    ++m_stepCount;
    int tag = node->tag();
    if (isIngredient(tag)) {
        if (lark::Sprite* overlay = getOverlay(tag)) {
            overlay->setOpacity(255);
            overlay->setZOrder(m_stepCount + kOverlayZOffset);
        }
    } else if (tag == kNextTag) {
        SoundPlayer::getInstance()->playNextClickedEffect();
        ++m_nextPresses;
        if (m_nextPresses == 1) {
            float w = KelVisibleRect::getGlvisibleSize().width;
            if (m_pSpoon)
                m_pSpoon->runAction(lark::Sequence::create({
                    lark::MoveBy::create(kSpoonLeave, {w, 0}),
                    NodeHelper::removeAndForget(m_pSpoon),
                }));
            setBeefLook(kPattyImage);
            m_pBeef->setRotation(0);
            setTouchEnabled(false);
        } else if (m_nextPresses == 2) {
            GameController::getInstance()->runNextStep(GameController::Stop::MakeMeat);
        }
    }

    if (m_stepCount == kIngredientCount) {
        // All in: the plate goes to the centre and the spoon comes in for stirring.
        lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
        lark::Size visible = KelVisibleRect::getGlvisibleSize();
        float toCentre =
            origin.x + 0.5f * visible.width - kPlateHome.x - KelVisibleRect::getDesignOffset().x;
        m_pPlate->runAction(lark::Sequence::create({
            lark::DelayTime::create(kPlateWaitToCentre),
            lark::MoveBy::create(kPlateToCentre, {toCentre, 0}),
        }));
        if (m_pSpoon)
            m_pSpoon->runAction(lark::Sequence::create({
                lark::DelayTime::create(kSpoonWait),
                lark::MoveBy::create(kSpoonSlide, {-visible.width, 0}),
            }));
        setTouchEnabled(true);
    }
}
