/*
 * Runs the tomato-slicing station, from the entrance of the props to the next button. The tomato
 * is dragged from the plate to the board, two knife drops cut it, and the slices are dragged back
 * to the plate. The tomato's tag records how far it has been cut and so decides what a drop or a
 * cut does next, while touch switches and membership of m_pItems decide what can be picked up. A
 * good drop in onTouchEnded starts a short action sequence, and its callback prepares the next
 * step.
 */
#include "CutTomato.h"

#include "GameController.h"
#include "SoundPlayer.h"
#include "actions/Actions.h"
#include "base/Array.h"
#include "base/Log.h"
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
const char* const kTomatoImage = "hamburger_images/tomato.png";
const char* const kCutOnceImage = "hamburger_images/tomato1.png";
const char* const kSlicedImage = "hamburger_images/tomato2.png";
const char* const kServedImage = "hamburger_images/tomato3.png";
const char* const kBoardImage = "hamburger_images/chopping board.png";
const char* const kKnifeImage = "hamburger_images/knife1.png";

// Working places (design points); the plate and the tomato start one screen higher, the
// board and the knife one screen to the right.
const lark::Vec2 kPlatePlace(527, 614);
const lark::Vec2 kBoardPlace(527.5f, 311);
const lark::Vec2 kKnifeHome(690.5f, 323);
const lark::Vec2 kBoardSpot(504.5f, 332.5f);
const float kTomatoScale = 0.8f;

const int kBackZ = 0;
const int kTomatoZ = 15;
const int kKnifeZ = 16;

// Timings (seconds).
const float kBoardSlide = 0.5f;
const float kPlateWait = 0.5f;
const float kPlateDrop = 0.5f;
const float kTomatoSettle = 0.3f;
const float kShakeTime = 0.3f;
const float kShakeStrength = 5;
// Longer than the 0.3 s shake, so that an item has come to rest before it can be picked up; the
// shake step itself adds no time to the sequence.
const float kReadyAfterShake = 0.5f;
const float kCarry = 0.3f;
const float kKnifeHomeTime = 0.3f;
const float kNextWait = 0.3f;

/// The shake every station uses here: an instant step that keeps its place in a sequence.
lark::FiniteTimeAction* stillShake() { return Shake::create(kShakeTime, kShakeStrength, false); }

}  // namespace

lark::Scene* CutTomato::scene() {
    lark::Scene* scene = lark::Scene::create();
    CutTomato* layer = create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

CutTomato* CutTomato::create() { return lark::createAutoreleased<CutTomato>(); }

CutTomato::~CutTomato() {
    if (m_pItems) m_pItems->release();
}

lark::Vec2 CutTomato::boardSpot() { return KelVisibleRect::getPosition(kBoardSpot.x, kBoardSpot.y); }

lark::Vec2 CutTomato::knifeHome() { return KelVisibleRect::getPosition(kKnifeHome.x, kKnifeHome.y); }

lark::Vec2 CutTomato::plateCentre() const {
    lark::Size size = m_pPlate->contentSize();
    return convertToNodeSpace(
        m_pPlate->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f}));
}

// Centred on the tomato's position, so the target follows the tomato and does not depend on its
// picture or scale. It reaches half of kCutSquare each way from that point.
lark::Rect CutTomato::cutSquare() const {
    lark::Vec2 at = m_pTomato->position();
    return {at.x - kCutSquare / 2, at.y - kCutSquare / 2, kCutSquare, kCutSquare};
}

bool CutTomato::isPickable(const TouchSprite* item) const {
    return m_pItems && m_pItems->containsObject(item);
}

bool CutTomato::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("CutTomato");
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    m_pItems = lark::Array::create();
    m_pItems->retain();

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, kBackZ, -1);
    KelVisibleRect::setPosition(m_pPlate, kPlatePlace.x, kPlatePlace.y);
    // Measured while the plate stands at its working place, before it is lifted. The tomato starts
    // at this centre plus one screen height, so equal drops bring both down together: with a
    // visible height of 768 the plate's design y goes from 614 to 1382 here and back to 614 on
    // entry, and the tomato ends on the plate's centre.
    lark::Vec2 c = plateCentre();
    KelVisibleRect::setPosition(m_pPlate, kPlatePlace.x, visible.height + kPlatePlace.y);

    m_pTomato = TouchSprite::createSprite(kTomatoImage);
    // A missing picture leaves an item that cannot be hit; the station still runs.
    if (!m_pTomato) m_pTomato = lark::createAutoreleased<TouchSprite>();
    m_pTomato->setPosition(c + lark::Vec2(0, visible.height));
    m_pTomato->setScale(kTomatoScale);
    addChild(m_pTomato, kTomatoZ, kWholeTomatoTag);
    m_pItems->addObject(m_pTomato);

    m_pBoard = NodeHelper::AddSprite(kBoardImage, this, kBackZ, -1);
    // One visible width to the right, which the slide in onEnterTransitionDidFinish takes back.
    // The knife is shifted by the same amount, so the two arrive together.
    KelVisibleRect::setPosition(m_pBoard, visible.width + kBoardPlace.x, kBoardPlace.y);

    m_pKnife = TouchSprite::createSprite(kKnifeImage);
    if (!m_pKnife) m_pKnife = lark::createAutoreleased<TouchSprite>();
    KelVisibleRect::setPosition(m_pKnife, visible.width + kKnifeHome.x, kKnifeHome.y);
    m_pKnife->setTouchDelegate(this);
    addChild(m_pKnife, kKnifeZ, kKnifeTag);
    m_pItems->addObject(m_pKnife);

    m_pNext = NextButton::create(kNextTag);
    m_pNext->setTarget(this, &CutTomato::onBtnClicked);
    SMMenu* menu = SMMenu::create(m_pNext, nullptr);
    menu->setPosition(0, 0);
    addChild(menu);

    setTouchPriority(-1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// --- life ---------------------------------------------------------------------------------

void CutTomato::onEnter() {
    // The touch registration (−1, swallowing) comes with the layer's entry.
    GameLayerBase::onEnter();
    lark::TextureCache::instance()->removeUnusedTextures();
}

void CutTomato::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    m_pBoard->runAction(lark::MoveBy::create(kBoardSlide, {-visible.width, 0}));
    m_pKnife->runAction(lark::MoveBy::create(kBoardSlide, {-visible.width, 0}));
    m_pPlate->runAction(lark::Sequence::create({
        lark::DelayTime::create(kPlateWait),
        lark::MoveBy::create(kPlateDrop, {0, -visible.height}),
    }));
    // The wait lets the board finish its 0.5 s slide first. Wait and drop match the plate's, or
    // the tomato would part from it on the way down. It can be picked up after 0.5 + 0.5 + 0.3 +
    // 0.5 = 1.8 s.
    m_pTomato->runAction(lark::Sequence::create({
        lark::DelayTime::create(kPlateWait),
        lark::MoveBy::create(kPlateDrop, {0, -visible.height}),
        lark::DelayTime::create(kTomatoSettle),
        stillShake(),
        lark::DelayTime::create(kReadyAfterShake),
        lark::CallFunc::create([this] { m_pTomato->setcanTouch(true); }),
    }));
}

void CutTomato::onExit() {
    GameLayerBase::onExit();
    if (m_pItems) {
        m_pItems->removeAllObjects();
        m_pItems->release();
        m_pItems = nullptr;
    }
    m_pCurrent = nullptr;
}

// --- touches ------------------------------------------------------------------------------

bool CutTomato::onTouchBegan(lark::Touch* touch) {
    m_pCurrent = nullptr;
    if (!m_pItems) return true;
    // The first item that takes the touch wins. The list changes with the work: tomato then knife
    // at the start, the knife alone while cutting, then the knife followed by the sliced tomato.
    for (lark::Ref* object : *m_pItems) {
        auto* item = static_cast<TouchSprite*>(object);
        if (item->myTouchBegan(touch, touch->location())) {
            m_pCurrent = item;
            break;
        }
    }
    return true;
}

void CutTomato::onTouchMoved(lark::Touch* touch) {
    if (m_pCurrent) m_pCurrent->myTouchMoved(touch, touch->location());
}

void CutTomato::onTouchEnded(lark::Touch*) {
    // This pointer is the guard against handling the end of one drag twice, which is why the good
    // tomato drops below clear it.
    if (!m_pCurrent) return;
    switch (m_pCurrent->tag()) {
        case kWholeTomatoTag:
            if (ItemDrop::landsOn(m_pTomato, m_pBoard)) {
                m_pTomato->runAction(lark::Sequence::create({
                    lark::MoveTo::create(kCarry, boardSpot()),
                    lark::CallFunc::create(this, &CutTomato::playKnifeAnimation),
                }));
                // Lying on the board it is cut, not carried: out of the pickable list.
                m_pTomato->setcanTouch(false);
                // The tag is left as it is: ChangetomatoTexture needs kWholeTomatoTag to recognise
                // the first cut.
                m_pItems->removeObject(m_pTomato);
                m_pCurrent = nullptr;
            } else {
                m_pTomato->runAction(lark::MoveTo::create(kCarry, plateCentre()));
            }
            break;
        case kKnifeTag: {
            lark::Rect square = cutSquare();
            lark::Vec2 knife = ItemDrop::centreIn(m_pKnife, m_pTomato);
            lark::log("the rect is %.2f, %.2f, %.2f, %.2f", square.origin.x, square.origin.y,
                      square.size.width, square.size.height);
            lark::log("the point is %.2f, %.2f", knife.x, knife.y);
            bool cut = square.containsPoint(knife);
            auto* home = lark::MoveTo::create(kKnifeHomeTime, knifeHome());
            // Hit or miss, the knife goes home. A hit appends the cut to that move, so the tomato
            // changes when the knife is back after 0.3 s, not at the moment of the drop.
            if (cut)
                m_pKnife->runAction(lark::Sequence::create({
                    home,
                    lark::CallFunc::create(this, &CutTomato::ChangetomatoTexture),
                }));
            else
                m_pKnife->runAction(home);
            break;
        }
        case kSlicedTag:
            if (ItemDrop::landsOn(m_pTomato, m_pPlate)) {
                setTomatoLook(kServedImage);
                m_pTomato->setcanTouch(false);
                m_pTomato->runAction(lark::MoveTo::create(kCarry, plateCentre()));
                // The wait equals the 0.3 s carry, so the button comes up as the slices reach the
                // plate.
                m_pNext->runAction(lark::Sequence::create({
                    lark::DelayTime::create(kNextWait),
                    lark::CallFuncN::create([](lark::Node* next) { NextButton::comeUp(next); }),
                }));
                m_pItems->removeObject(m_pTomato);
                m_pCurrent = nullptr;
            } else {
                m_pTomato->runAction(lark::MoveTo::create(kCarry, boardSpot()));
            }
            break;
        default: break;
    }
}

// Handles an interrupted drag as a drop at the item's present place; the knife has this layer as
// its touch delegate. nullptr will do because onTouchEnded ignores its argument.
void CutTomato::moveBeenInterupt() { onTouchEnded(nullptr); }

// --- steps --------------------------------------------------------------------------------

void CutTomato::playKnifeAnimation() {
    // Runs once the tomato has been carried to the board. The knife is switched on 0.5 s later, so
    // 0.3 + 0.5 = 0.8 s pass between the tomato's drop and the first possible cut.
    m_pKnife->runAction(lark::Sequence::create({
        stillShake(),
        lark::DelayTime::create(kReadyAfterShake),
        lark::CallFunc::create([this] { m_pKnife->setcanTouch(true); }),
    }));
}

void CutTomato::setTomatoLook(const char* file) {
    lark::Texture2D* texture = lark::TextureCache::instance()->addImage(file);
    // The work goes on without the picture: the callers set the tag and start the moves whether or
    // not the look changed.
    if (!texture) {
        lark::log("CutTomato: the look \"%s\" is missing; the tomato keeps its look", file);
        return;
    }
    m_pTomato->setTexture(texture);   // keeps the rectangle and the scale
}

void CutTomato::makeTomatoPickable() {
    m_pTomato->runAction(lark::Sequence::create({
        lark::DelayTime::create(kTomatoSettle),
        stillShake(),
        lark::DelayTime::create(kReadyAfterShake),
        lark::CallFunc::create([this] { m_pTomato->setcanTouch(true); }),
    }));
    // Listed at once, though its touch stays off for 0.3 + 0.5 = 0.8 s. It was taken out when it
    // was dropped on the board, so this does not enter it twice.
    m_pItems->addObject(m_pTomato);
}

void CutTomato::ChangetomatoTexture() {
    // A cut moves the tag on by one step, from whole to cut once and from cut once to sliced. A
    // further call finds kSlicedTag and changes nothing.
    switch (m_pTomato->tag()) {
        case kWholeTomatoTag:
            setTomatoLook(kCutOnceImage);
            m_pTomato->setTag(kCutOnceTag);
            SoundPlayer::getInstance()->cuthotdogGroundMusic();
            break;
        case kCutOnceTag:
            setTomatoLook(kSlicedImage);
            // With this tag a drop of the tomato is tested against the plate instead of the board.
            m_pTomato->setTag(kSlicedTag);
            m_pKnife->setcanTouch(false);
            m_pTomato->setcanTouch(false);
            makeTomatoPickable();
            // The knife's work is done: it vanishes, but stays in the list refusing touches.
            m_pKnife->runAction(lark::Sequence::create({
                lark::FadeOut::create(0),
                lark::RemoveSelf::create(),
            }));
            SoundPlayer::getInstance()->cuthotdogGroundMusic();
            break;
        default: break;
    }
}

void CutTomato::runForeverAnimation(lark::Node*) { NextButton::pulse(m_pNext); }

void CutTomato::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    // A null sender, or one that is no node, fails the cast; then the click sound plays and the
    // station stays.
    auto* node = dynamic_cast<lark::Node*>(sender);
    if (node && node->tag() == kNextTag)
        GameController::getInstance()->runMakeHamburger(OrderMakeHamburger);
}
