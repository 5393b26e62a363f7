/*
 * Runs the patty-frying station as a chain of drags and timed actions. The raw patty is dragged
 * onto the flame, the spatula demonstrates its stroke and is then dragged to the patty to flip it,
 * and the cooked patty goes back to the plate, which brings up the next button. The patty's tag
 * and the items' touch switches hold the current step: a good drop in onTouchEnded starts action
 * sequences whose callbacks open the next drag. m_pItems lists what can be picked up, from init
 * until onExit, and m_pCurrent is the item being dragged.
 */
#include "BakeMeat.h"

#include "GameController.h"
#include "SoundPlayer.h"
#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Log.h"
#include "render/Animation.h"
#include "render/ParticleSystem.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "utils/ItemDrop.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "hotdog_image/bg_hotdog2.jpg";
const char* const kPlateImage = "hamburger_images/plate1.png";
const char* const kRawPattyImage = "hamburger_images/meat_pie1_palate.png";
const char* const kCookedPattyImage = "hamburger_images/Cooked meat pie1_palate.png";
const char* const kStoveImage = "hamburger_images/LZ.png";
const char* const kFlameFrames[] = {"hamburger_images/huo.png", "hamburger_images/huo2.png"};
const char* const kGrillImage = "hamburger_images/grill.png";
const char* const kOilFrames[] = {"hamburger_images/oil0.png", "hamburger_images/oil1.png"};
const char* const kSpatulaImage = "hamburger_images/chanz.png";
const char* const kOilParticles = "oil_ipad.plist";

// Layout (design points). The plate stands at a fixed distance from the visible left edge.
const float kPlateFromLeft = 180;
const float kPlateY = 614;
const lark::Vec2 kStovePlace(622.5f, 400.5f);
const float kStoveScale = 1.1f;
const float kFlameScale = 1.1f;
const lark::Vec2 kGrillAnchor(0.5f, 0.87f);
const lark::Vec2 kGrillPlace(627.5f, 559);

const int kBackZ = 0;
const int kSpatulaZ = 50;
const int kPattyZ = 51;
const int kParticlesZ = 49;

// The hop: twice a wait, a jump and a little bounce.
const float kHopWait = 0.2f;
const float kHopHigh = 50;
const float kHopHighTime = 0.2f;
const float kHopLow = 20;
const float kHopLowTime = 0.1f;
const unsigned kHops = 2;
// The layer lets the patty be picked up this long after a hop starts; it is still busy
// hopping until 1.6 s, so it is really free once the hop is over.
const float kPattyFreeAfter = 1.2f;

// Frying and flipping (seconds).
const float kFlameFrameTime = 0.5f;
const float kOilFrameTime = 0.8f;
const float kOntoFlame = 0.3f;
const float kFryBeforeSpatula = 3.0f;
const float kGlideBack = 0.2f;
const float kSpatulaSlideIn = 1.0f;
const float kShowWait = 0.2f;
const float kShowStroke = 0.3f;
const unsigned kShows = 2;
const float kFlipAngle = 60;
const float kFlipTurn = 0.5f;
const float kFlipHold = 0.3f;
const float kFlipRest = 0.2f;
const float kSpatulaLeave = 0.5f;
const float kCookAfterFlip = 4.0f;
const float kServe = 0.2f;

/// A frame animation that loops until stopped and then shows the sprite's picture again.
lark::Animate* endlessFrames(const char* const (&files)[2], float delay) {
    lark::Animation* animation = lark::Animation::create();
    for (const char* file : files) animation->addSpriteFrameWithFileName(file);
    animation->setDelayPerUnit(delay);
    animation->setLoops(lark::Node::kRepeatForever);
    animation->setRestoreOriginalFrame(true);
    return lark::Animate::create(animation);
}

}  // namespace

lark::Scene* BakeMeat::scene() {
    lark::Scene* scene = lark::Scene::create();
    BakeMeat* layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

BakeMeat* BakeMeat::create() { return lark::createAutoreleased<BakeMeat>(); }

BakeMeat::~BakeMeat() {
    if (m_pItems) m_pItems->release();
}

lark::Vec2 BakeMeat::plateSpot() {
    return {KelVisibleRect::getOriginalPoint().x + kPlateFromLeft,
            KelVisibleRect::getDesignOffset().y + kPlateY};
}

// Goes through world space to find the middle of the node's content, whatever its anchor and
// scale; position() would give the place of the anchor point instead.
lark::Vec2 BakeMeat::centreOf(const lark::Node* node) const {
    lark::Size size = node->contentSize();
    return convertToNodeSpace(node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
}

// Once serve has removed the flame there is no centre to measure, so the patty's own position is
// returned and a move towards it goes nowhere.
lark::Vec2 BakeMeat::getFlameCentre() const {
    return m_pFlame ? centreOf(m_pFlame) : m_pPatty->position();
}

bool BakeMeat::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("BakeMeat");
    float w = KelVisibleRect::getGlvisibleSize().width;
    m_pItems = lark::Array::create();
    // Balanced by one release, in onExit or else in the destructor; onExit clears the pointer so
    // that the two never both happen.
    m_pItems->retain();

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, kBackZ, -1);
    m_pPlate->setPosition(plateSpot());

    m_pPatty = TouchSprite::createSprite(kRawPattyImage);
    // A missing picture leaves an item that cannot be hit; the station still runs.
    if (!m_pPatty) m_pPatty = lark::createAutoreleased<TouchSprite>();
    m_pPatty->setPosition(plateSpot());
    addChild(m_pPatty, kPattyZ, kRawPattyTag);
    // List order is hit order. The patty comes first, in line with its z of 51 over the spatula's
    // 50. While it fries its touch is off, which leaves the spatula free to be taken even where
    // the two overlap.
    m_pItems->addObject(m_pPatty);

    lark::Sprite* stove = NodeHelper::AddSprite(kStoveImage, this, kBackZ, -1);
    KelVisibleRect::setPosition(stove, kStovePlace.x, kStovePlace.y);
    stove->setScale(kStoveScale);
    lark::Vec2 p = centreOf(stove);

    m_pFlame = NodeHelper::AddSprite(kFlameFrames[0], this, kBackZ, -1);
    m_pFlame->setPosition(p);
    m_pFlame->setScale(kFlameScale);

    lark::Sprite* grill = NodeHelper::AddSprite(kGrillImage, this, kBackZ, -1);
    grill->setAnchorPoint(kGrillAnchor);
    KelVisibleRect::setPosition(grill, kGrillPlace.x, kGrillPlace.y);

    m_pOil = NodeHelper::AddSprite(kOilFrames[0], this, kBackZ, -1);
    m_pOil->setPosition(p);

    // The spatula rests with its upper-left corner at the stove's centre; the blade point is
    // taken there, then the spatula waits one screen to the right.
    m_pSpatula = TouchSprite::createSprite(kSpatulaImage);
    if (!m_pSpatula) m_pSpatula = lark::createAutoreleased<TouchSprite>();
    addChild(m_pSpatula, kSpatulaZ, kSpatulaTag);
    lark::Size spatula = m_pSpatula->contentSize();
    lark::Vec2 rest = p + lark::Vec2(spatula.width / 2, -spatula.height / 2);
    m_pSpatula->setPosition(rest);
    // Local y runs up from the bottom edge, so a distance from the top is subtracted from the
    // height. The spatula must already be a child and stand at its resting place, since the
    // conversion goes through its parent and showSpade aims from there. Taken after the shift by
    // w, the point would be one screen too far right.
    m_bladePoint =
        m_pSpatula->convertToWorldSpace({kBladeFromLeft, spatula.height - kBladeFromTop});
    m_pSpatula->setPosition(rest + lark::Vec2(w, 0));
    m_pSpatula->setTouchDelegate(this);
    m_pItems->addObject(m_pSpatula);

    m_pNext = NextButton::create(kNextTag);
    m_pNext->setTarget(this, &BakeMeat::onBtnClicked);
    SMMenu* menu = SMMenu::create(m_pNext, nullptr);
    menu->setPosition(0, 0);
    addChild(menu);

    m_pOilParticles = lark::ParticleSystem::create(kOilParticles);
    if (m_pOilParticles) {
        m_pOilParticles->setPosition(p);
        addChild(m_pOilParticles, kParticlesZ);
    }

    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// --- life ---------------------------------------------------------------------------------

void BakeMeat::onEnter() {
    // The touch registration (−1, swallowing) comes with the layer's entry.
    GameLayerBase::onEnter();
    lark::TextureCache::instance()->removeUnusedTextures();
    hop();
}

void BakeMeat::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    if (m_pFlame) m_pFlame->runAction(endlessFrames(kFlameFrames, kFlameFrameTime));
    m_pOil->runAction(endlessFrames(kOilFrames, kOilFrameTime));
}

void BakeMeat::onExit() {
    GameLayerBase::onExit();
    if (m_pItems) {
        m_pItems->removeAllObjects();
        m_pItems->release();
        m_pItems = nullptr;
    }
    m_pCurrent = nullptr;
}

void BakeMeat::hop() {
    m_pPatty->setcanTouch(false);
    auto* once = lark::Sequence::create({
        lark::DelayTime::create(kHopWait),
        lark::MoveBy::create(kHopHighTime, {0, kHopHigh}),
        lark::MoveBy::create(kHopHighTime, {0, -kHopHigh}),
        lark::MoveBy::create(kHopLowTime, {0, kHopLow}),
        lark::MoveBy::create(kHopLowTime, {0, -kHopLow}),
    });
    m_pPatty->runAction(lark::Repeat::create(once, kHops));
    // This timer runs on the layer, alongside the patty's own hop. It fires at the top of the
    // second jump: 0.8 s for the first round, 0.2 s of waiting and 0.2 s of rising.
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kPattyFreeAfter),
        lark::CallFunc::create(this, &BakeMeat::enablePatty),
    }));
}

void BakeMeat::enablePatty() { m_pPatty->setcanTouch(true); }

// --- touches ------------------------------------------------------------------------------

bool BakeMeat::onTouchBegan(lark::Touch* touch) {
    // Forgets the item of the previous drag, so that a touch on empty ground cannot move or drop
    // it. Such a touch is still accepted.
    m_pCurrent = nullptr;
    if (!m_pItems) return true;
    for (lark::Ref* object : *m_pItems) {
        auto* item = static_cast<TouchSprite*>(object);
        if (item->myTouchBegan(touch, touch->location())) {
            m_pCurrent = item;
            break;
        }
    }
    return true;
}

void BakeMeat::onTouchMoved(lark::Touch* touch) {
    if (m_pCurrent) m_pCurrent->myTouchMoved(touch, touch->location());
}

void BakeMeat::onTouchEnded(lark::Touch*) {
    // After a good drop m_pCurrent can still point at the item, but its touch is off, so a second
    // end of the same drag, such as one through moveBeenInterupt, does not start the step twice.
    if (!m_pCurrent || !m_pCurrent->getTouchEnble()) return;
    switch (m_pCurrent->tag()) {
        case kRawPattyTag:
            if (ItemDrop::landsOn(m_pPatty, m_pFlame)) {
                m_pPatty->runAction(lark::Sequence::create({
                    lark::MoveTo::create(kOntoFlame, getFlameCentre()),
                    lark::DelayTime::create(kFryBeforeSpatula),
                    lark::CallFunc::create(this, &BakeMeat::showSpade),
                }));
                // The new tag makes the patty's next drop a serving attempt, tested against the
                // plate instead of the flame. Its touch stays off until the hop that follows the
                // flip.
                m_pPatty->setTag(kFryingPattyTag);
                m_pPatty->setcanTouch(false);
                SoundPlayer::getInstance()->startFryGroundMusic();
            } else {
                m_pPatty->runAction(lark::MoveTo::create(kGlideBack, plateSpot()));
            }
            break;
        case kSpatulaTag: {
            lark::Rect box = m_pSpatula->boundingBox();
            // The blade counts as a square in the upper-left corner of the bounding box, with y
            // running upwards. For a box from (600, 300) to (900, 500) and a side s it spans x
            // from 600 to 600 + s and y from 500 - s to 500.
            m_bladeRect = lark::Rect(box.minX(), box.maxY() - kBladeSquare, kBladeSquare, kBladeSquare);
            lark::log("the rect11111 is %.2f, %.2f, %.2f, %.2f", box.origin.x, box.origin.y,
                      box.size.width, box.size.height);
            lark::log("the rect is %.2f, %.2f, %.2f, %.2f", m_bladeRect.origin.x,
                      m_bladeRect.origin.y, m_bladeRect.size.width, m_bladeRect.size.height);
            // A miss leaves the spatula where it was let go, to be tried again.
            if (!m_bladeRect.containsPoint(ItemDrop::centreIn(m_pPatty, m_pSpatula))) break;
            float w = KelVisibleRect::getGlvisibleSize().width;
            m_pSpatula->setcanTouch(false);
            // The cooked look goes on at 0.5 s, when the spatula has tilted its full 60 degrees,
            // and the opposite turn levels it before it leaves. RemoveSelf takes it off the layer,
            // but m_pItems still lists it, with its touch off.
            m_pSpatula->runAction(lark::Sequence::create({
                lark::RotateBy::create(kFlipTurn, kFlipAngle),
                lark::CallFunc::create(this, &BakeMeat::meatBeenCooked),
                lark::DelayTime::create(kFlipHold),
                lark::RotateBy::create(kFlipTurn, -kFlipAngle),
                lark::DelayTime::create(kFlipRest),
                lark::MoveBy::create(kSpatulaLeave, {w, 0}),
                lark::RemoveSelf::create(),
            }));
            // Timed on the layer, because the spatula is removed after 0.5 + 0.3 + 0.5 + 0.2 + 0.5
            // = 2.0 s and could not carry a 4 s wait. The patty can be picked up 4.0 + 1.2 = 5.2 s
            // after the drop.
            runAction(lark::Sequence::create({
                lark::DelayTime::create(kCookAfterFlip),
                lark::CallFunc::create(this, &BakeMeat::runCookedAnimation),
            }));
            break;
        }
        case kFryingPattyTag:
            if (ItemDrop::landsOn(m_pPatty, m_pPlate))
                serve();
            else
                m_pPatty->runAction(lark::MoveTo::create(kGlideBack, getFlameCentre()));
            break;
        default: break;
    }
}

// An interrupted drag counts as a drop at the item's present place. onTouchEnded ignores its
// argument, so nullptr will do.
void BakeMeat::moveBeenInterupt() { onTouchEnded(nullptr); }

// --- steps --------------------------------------------------------------------------------

void BakeMeat::showSpade() {
    lark::Vec2 patty = m_pPatty->position();
    lark::log("point1: %.2f, %.2f, point2:%.2f, %.2f", m_bladePoint.x, m_bladePoint.y, patty.x,
              patty.y);
    lark::Vec2 d = patty - m_bladePoint;
    float w = KelVisibleRect::getGlvisibleSize().width;
    auto* show = lark::Sequence::create({
        lark::DelayTime::create(kShowWait),
        lark::MoveBy::create(kShowStroke, d),
        lark::MoveBy::create(kShowStroke, -d),
    });
    // Sliding by -w undoes the shift made in init and brings the blade to m_bladePoint, the point
    // d is measured from. Each showing goes out by d and back, so the spatula ends at rest. The
    // player gets it after 1.0 + 2 x (0.2 + 0.3 + 0.3) = 2.6 s, when no move is left to pull
    // against the finger.
    m_pSpatula->runAction(lark::Sequence::create({
        lark::MoveBy::create(kSpatulaSlideIn, {-w, 0}),
        lark::Repeat::create(show, kShows),
        lark::CallFunc::create([this] { m_pSpatula->setcanTouch(true); }),
    }));
}

void BakeMeat::meatBeenCooked() {
    lark::Texture2D* cooked = lark::TextureCache::instance()->addImage(kCookedPattyImage);
    // A missing picture does not hold up the station: the hop that frees the patty runs on its own
    // timer.
    if (!cooked) {
        lark::log("BakeMeat: the cooked look \"%s\" is missing; the patty keeps its look",
                  kCookedPattyImage);
        return;
    }
    m_pPatty->setTexture(cooked);
}

void BakeMeat::runCookedAnimation() { hop(); }

void BakeMeat::serve() {
    m_pPatty->runAction(lark::MoveTo::create(kServe, centreOf(m_pPlate)));
    m_pPatty->setcanTouch(false);
    m_pCurrent = nullptr;
    NextButton::comeUp(m_pNext);
    if (m_pOilParticles) {
        m_pOilParticles->stopSystem();
        m_pOilParticles->removeFromParentAndCleanup(true);
        m_pOilParticles = nullptr;
    }
    if (m_pFlame) {
        m_pFlame->setVisible(false);
        m_pFlame->removeFromParentAndCleanup(true);
        m_pFlame = nullptr;
    }
    m_pOil->stopAllActions();
    // Off for good: every touch registration of the layer goes; the next button's menu stays.
    setTouchEnabled(false);
    // Pairs with startFryGroundMusic in onTouchEnded, so the frying sound lasts from the drop on
    // the flame until the patty is served.
    SoundPlayer::getInstance()->stopfryGroundMusic();
}

void BakeMeat::runForeverAnimation(lark::Node*) { NextButton::pulse(m_pNext); }

void BakeMeat::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    auto* node = dynamic_cast<lark::Node*>(sender);
    // The cast yields null for a null sender or one that is no node; then the click sound is all
    // that happens.
    if (node && node->tag() == kNextTag)
        GameController::getInstance()->runMakeHamburger(OrderCutTomato);
}
