/*
 * Shows pictures as menu buttons and lets each tapped one fly into a basket, handing it to the
 * controller as taken. init converts the data store's points to world points once; layout and
 * flights then work from that copy, m_things, indexed by tag − kFirstThingTag. When the transition
 * ends the basket slides in and the lid closes. Each tap starts separate timed actions on the
 * thing, the layer and, the first time, the next button. m_packed goes up at the tap, not at the
 * landing, and tells the first and the last thing; lid changes go through setLid.
 */
#include "kitchen/packing/MakeOtherPoint.h"

#include <string>

#include "actions/Actions.h"
#include "base/Log.h"
#include "data/DataManager.h"
#include "nodes/Sprite.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"
#include "utils/TouchSprite.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_putinto_iPad.jpg";
const char* const kThingsFolder = "6choose_cloth/";
const char* const kBasketImage = "6choose_cloth/basket.png";
const char* const kLidOpenImage = "6choose_cloth/basket_top.png";
const char* const kLidClosedImage = "6choose_cloth/basket_close.png";

// The things menu (5) lies between the basket (3) and its lid (10), so a thing flies in front of
// the basket and behind the lid. kFlyingZ orders the things among themselves and cannot lift one
// over the lid.
const int kBasketZ = 3;
const int kThingsMenuZ = 5;
const int kBasketTopZ = 10;
const int kFlyingZ = 20;     // within the things menu, over the others
const int kNextMenuZ = 20;

// The basket waits this far left of its place and slides in.
const float kBasketAside = 300;
const float kBasketSlide = 0.3f;
// Counted from the end of the slide: the lid closes 0.3 + 0.7 = 1 second after the transition,
// just as the shelf's shake (0.5 + 0.5) ends.
const float kLidClosesAfter = 0.7f;
const float kShelfWait = 0.5f;
const float kShelfShake = 0.5f;
const float kShelfShakeStrength = 8;

// A thing's flight (seconds): along its curve with one turn, shrinking to half; then gone.
const float kFlight = 0.6f;
const float kTurn = 360;
const float kFlightScale = 0.5f;
const float kVanish = 0.3f;
// From the tap: the thing lands at 0.6 seconds at half size, the lid closes at 0.8 while it is
// still shrinking, and it is gone at 0.6 + 0.3 = 0.9.
const float kLidAfterThing = 0.8f;
const float kNextWait = 0.8f;

// The empty shelves: the celebration, over the basket, under the next button; it comes when
// the last thing has flown in.
const int kDarkZ = 15;
const int kParticlesZ = 16;
const float kCelebrateAfter = kFlight + kVanish;

}  // namespace

lark::Scene* MakeOtherPoint::scene() { return sceneOf(create()); }

std::vector<std::string> MakeOtherPoint::pictures() {
    std::vector<std::string> names = {kBackground, kBasketImage, kLidOpenImage, kLidClosedImage};
    for (const ThingsDataItem& thing : DataManager::getInstance()->returnOtherPoointDatas())
        names.push_back(kThingsFolder + thing.name);
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures(), Celebration::pictures());
}

MakeOtherPoint* MakeOtherPoint::create() { return lark::createAutoreleased<MakeOtherPoint>(); }

bool MakeOtherPoint::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("MakeOtherPoint");
    m_packed = 0;
    GameController::getInstance()->clearTakenItems();
    // Needs the background, through which the points are converted, and must come before the menu,
    // which is built from m_things.
    readDataFromJson();

    // The 300 is taken off after the conversion, in world points, so the slide's MoveBy of the
    // same 300 ends on the basket's place however much the background is enlarged.
    lark::Vec2 basket = backgroundPoint({kBasketPixelX, kBasketPixelY}) - lark::Vec2(kBasketAside, 0);
    m_pBasketTop = NodeHelper::AddSprite(kLidOpenImage, this, kBasketTopZ, -1);
    m_pBasketTop->setPosition(basket);
    m_pBasket = NodeHelper::AddSprite(kBasketImage, this, kBasketZ, -1);
    m_pBasket->setPosition(basket);

    m_pThingsMenu = SMMenu::create();
    m_pThingsMenu->setPosition(0, 0);
    for (size_t i = 0; i < m_things.size(); ++i) {
        std::string picture = kThingsFolder + m_things[i].name;
        lark::MenuItemSprite* thing = NodeHelper::menuItemSprite(picture.c_str());
        thing->setPosition(m_things[i].position);
        // The tag carries the list index: the third thing gets 413, and onItemClicked turns that
        // back into 2.
        thing->setTag(kFirstThingTag + static_cast<int>(i));
        thing->setTarget(this, &MakeOtherPoint::onItemClicked);
        m_pThingsMenu->addChild(thing);
    }
    addChild(m_pThingsMenu, kThingsMenuZ);

    m_pNext = NextButton::addTo(this, kNextTag, &MakeOtherPoint::onBtnClicked, kNextMenuZ);
    m_bOpened = false;
    IdleHint::addTo(this, [this] { return nextMove(); });
    return true;
}

// Tapped things are disabled and so passed over. While the first enabled thing or the whole menu
// is still moving, as in the opening shake, the move is empty; next is proposed only when no
// enabled thing is left.
IdleHint::Move MakeOtherPoint::nextMove() const {
    if (m_pThingsMenu && m_pThingsMenu->isEnabled())
        for (lark::Node* child : m_pThingsMenu->children()) {
            auto* thing = dynamic_cast<lark::MenuItemSprite*>(child);
            if (!thing || !thing->isEnabled()) continue;
            if (thing->numberOfRunningActions() > 0 || m_pThingsMenu->numberOfRunningActions() > 0) return {};
            return IdleHint::Move::tap(IdleHint::worldBox(thing));
        }
    return IdleHint::Move::tapWhenUp(m_pNext);
}

void MakeOtherPoint::readDataFromJson() {
    for (const ThingsDataItem& thing : DataManager::getInstance()->returnOtherPoointDatas()) {
        ThingsDataItem world;
        world.name = thing.name;
        // A thing's place is its centre in the background's pixels; its foot is what stands on
        // the shelf, so the foot follows the enlarged background and the thing keeps its size.
        lark::Texture2D* picture = lark::TextureCache::instance()->addImage(kThingsFolder + thing.name);
        // Half the height stays unscaled, as the picture does. Say the picture is 100 high with
        // its centre at 400, and the background doubles without offset: the foot goes from 350 to
        // 700 and the centre to 750. Converting the centre itself would give 800, leaving the
        // thing 50 above its shelf. Without a picture the centre is converted as it is.
        lark::Vec2 half(0, picture ? picture->contentSize().height * 0.5f : 0);
        world.path.control1 = backgroundPoint(thing.path.control1 - half) + half;
        world.path.control2 = backgroundPoint(thing.path.control2);
        world.path.end = backgroundPoint(thing.path.end);
        world.position = world.path.control1;
        m_things.push_back(world);
    }
    if (m_things.empty()) lark::log("MakeOtherPoint: no other things to pack");
}

// A thing still in flight is found too; it leaves the menu 0.9 seconds after its tap.
lark::MenuItemSprite* MakeOtherPoint::getThingItem(int index) const {
    if (!m_pThingsMenu) return nullptr;
    return dynamic_cast<lark::MenuItemSprite*>(m_pThingsMenu->getChildByTag(kFirstThingTag + index));
}

// --- life ---------------------------------------------------------------------------------

void MakeOtherPoint::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    // The slide is relative, so a second run would push the basket 300 points past its place.
    if (m_bOpened) return;
    m_bOpened = true;
    m_pBasket->runAction(lark::MoveBy::create(kBasketSlide, {kBasketAside, 0}));
    m_pBasketTop->runAction(lark::Sequence::create({
        lark::MoveBy::create(kBasketSlide, {kBasketAside, 0}),
        lark::DelayTime::create(kLidClosesAfter),
        lark::CallFunc::create(this, &MakeOtherPoint::playBasketAnimation),
    }));
    m_pThingsMenu->runAction(lark::Sequence::create({
        lark::DelayTime::create(kShelfWait),
        Shake::create(kShelfShake, kShelfShakeStrength, false),
    }));
}

// --- taps ---------------------------------------------------------------------------------

void MakeOtherPoint::onItemClicked(lark::Ref* sender) {
    auto* thing = dynamic_cast<lark::MenuItemSprite*>(sender);
    if (!thing || !thing->isEnabled()) return;
    int i = thing->tag() - kFirstThingTag;
    if (i < 0 || static_cast<size_t>(i) >= m_things.size()) {
        lark::log("MakeOtherPoint: no thing with tag %d", thing->tag());
        return;
    }
    // Packed once: a second tap during the flight would pack it again.
    thing->setEnabled(false);
    SoundPlayer::getInstance()->selectGroundMusic();
    m_pThingsMenu->reorderChild(thing, kFlyingZ);
    setLid(true);
    ++m_packed;

    const ThingsPath& path = m_things[i].path;
    // The thing rests on control1, so the curve's first control point is its own start and the
    // flight sets off towards control2.
    lark::BezierConfig curve{path.end, path.control1, path.control2};
    thing->runAction(lark::Spawn::create({
        lark::BezierTo::create(kFlight, curve),
        lark::RotateBy::create(kFlight, kTurn),
        lark::ScaleTo::create(kFlight, kFlightScale),
    }));
    // Runs beside the flight and waits it out, so the two scalings never overlap: the flight
    // brings the scale to 0.5, then this one takes it to 0.
    thing->runAction(lark::Sequence::create({
        lark::DelayTime::create(kFlight),
        lark::ScaleTo::create(kVanish, 0),
        lark::RemoveSelf::create(),
    }));
    // Run on the layer, as is the celebration's timer below, so that it does not depend on a thing
    // that is about to be removed.
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kLidAfterThing),
        lark::CallFunc::create(this, &MakeOtherPoint::playBasketAnimation),
    }));
    // Only the first tap brings the button up; later ones must not start its entrance again.
    if (m_packed == 1 && m_pNext) {
        lark::MenuItemSprite* next = m_pNext;
        next->runAction(lark::Sequence::create({
            lark::DelayTime::create(kNextWait),
            lark::CallFunc::create([next] { NextButton::comeUp(next); }),
        }));
    }
    // Handed over at the tap, so a thing still in flight counts when the player leaves early. The
    // copy given carries world points, not the data store's pixels.
    GameController::getInstance()->pushItemIn(m_things[i]);
    // Each thing raises m_packed once, so this holds for the last tap only. With a single thing,
    // that tap brings both the button and the celebration.
    if (static_cast<size_t>(m_packed) == m_things.size())
        runAction(lark::Sequence::create({
            lark::DelayTime::create(kCelebrateAfter),
            lark::CallFunc::create([this] { Celebration::run(this, {kDarkTag, kDarkZ, kParticlesTag, kParticlesZ}); }),
        }));
}

void MakeOtherPoint::onBtnClicked(lark::Ref* sender) {
    if (m_bLeaving) return;
    m_bLeaving = true;
    SoundPlayer::getInstance()->playNextClickedEffect();
    GameController* game = GameController::getInstance();
    auto* node = dynamic_cast<lark::Node*>(sender);
    if (node && node->tag() == kNextTag) game->setcanEatFood(true);
    // Read again before the step to the next scene, so that scene starts from the fresh data.
    DataManager::getInstance()->readAlldatas();
    game->runNextStep(GameController::Stop::MakeOtherThings);
}

void MakeOtherPoint::runForeverAnimation(lark::Node* button) { NextButton::pulse(button); }

// --- steps --------------------------------------------------------------------------------

void MakeOtherPoint::playBasketAnimation() { setLid(false); }

void MakeOtherPoint::setLid(bool open) {
    if (!m_pBasketTop) return;
    lark::Texture2D* texture =
        lark::TextureCache::instance()->addImage(open ? kLidOpenImage : kLidClosedImage);
    // m_bLidOpen changes only together with the picture, so isLidOpen tells what is on screen even
    // when a picture fails to load.
    if (!texture) {
        lark::log("MakeOtherPoint: the basket's lid picture is missing; the lid keeps its look");
        return;
    }
    m_pBasketTop->setTexture(texture);
    m_bLidOpen = open;
}
