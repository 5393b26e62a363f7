/*
 * Runs the frying of a sausage as a chain of drags and timed actions, in which the end of one step
 * brings in the tool for the next. Two pieces of state carry the progress: the tag of the tongs
 * tells whether they work towards the pan or away from it, and the sausage's rotation tells
 * whether they hold it. Moves are judged in onTouchMoved, which grips and carries; lifts are
 * judged in itemDropped, which starts intoThePan, turnTheSausage and ontoThePlate. The tools slide
 * in and out by relative moves of one visible width, so these distances must stay equal.
 */
#include "kitchen/hotdog/BakeHotdog.h"

#include "actions/Actions.h"
#include "nodes/ParticleSystem.h"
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
const char* const kPlateImage = "hotdog_image/plate.png";
const char* const kStoveImage = "hotdog_image/zt.png";
const char* const kFireFrames[] = {"hotdog_image/fire.png", "hotdog_image/fire2.png"};
const char* const kPanImage = "hotdog_image/pan.png";
const char* const kOilImage = "hotdog_image/oil.png";
const char* const kOilBubbles = "oil_ipad.plist";
const char* const kSausageImage = "hotdog_image/sausage.png";
const char* const kBrownedImage = "hotdog_image/sausage 2.png";
const char* const kTongsImage = "hotdog_image/tongs.png";
const char* const kSpatulaImage = "hotdog_image/spatula.png";

// Layout (design points). The plate stands at a fixed distance from the visible upper left
// and waits 500 higher until the opening drops it.
const float kPlateFromLeft = 174;
const float kPlateFromTop = 146.5f;
const float kPlateLift = 500;
const lark::Vec2 kStovePlace(580.5f, 385);
const lark::Vec2 kPanPlace(580.5f, 196);
const lark::Vec2 kOilPlace(573, 373);
const lark::Vec2 kSpatulaRest(793.5f, 231);

const int kZ = 0;
const int kSausageZ = 49;
const int kSpatulaHeldZ = 48;   // under the sausage
const int kTongsHeldZ = 100;    // over it

// How the sausage lies in the tongs.
const float kGripAngle = 37.4f;
// Shared by grip(), which hangs the sausage this far over the grip point, and moveOf(), which
// lowers the hint's target by as much. With the grip point at y 300 the sausage's centre lies at
// 347.
const float kGripAbove = 47;

// The opening (seconds).
const float kFireFrameTime = 0.3f;
const float kPlateDrop = 0.5f;
const float kBounce = 30;
const float kBounceTime = 0.2f;
const float kSausageWait = 1;
const float kSausageGrow = 0.3f;
const float kSausageOvershoot = 1.2f;
const float kSausageSettle = 0.1f;
const float kTongsWait = 1.5f;
const float kToolSlide = 0.5f;
const float kTongsPause = 0.3f;
const float kTongsShake = 0.3f;
const float kShakeStrength = 8;

// Frying.
const float kLevel = 0.3f;
const float kIntoOil = 0.3f;
const float kSettleInOil = 0.3f;
const float kSwell = 2.1f;
const float kSwollen = 1.2181818f;
// Matches the sausage's own sequence in intoThePan: 0.3 levelling, 0.3 into the oil, 0.3 settling
// and 2.1 swelling make 3 seconds, so the spatula sets off just as the swelling ends.
const float kSpatulaWait = 3;
const float kShowStroke = 0.3f;
const float kShowBack = 0.2f;
const float kShowPause = 0.2f;

// Turning.
const float kTurn = 60;
const float kTurnTime = 0.3f;
const float kTurnHold = 0.2f;
const float kSpatulaHome = 0.3f;
const float kSausageShakeWait = 2;
const float kSausageShake = 0.5f;
// Equals kSausageShakeWait plus kSausageShake, 2 + 0.5, so the tongs set off when the sausage
// stops shaking.
const float kTongsBackWait = 2.5f;

// Serving.
const float kOntoPlate = 0.3f;
const float kNextWait = 1.2f;

/// The square where the tongs grip, around a centre.
lark::Rect gripSquareAround(lark::Vec2 centre) {
    // Half the side lies on either side of the centre: with 150, a centre at x 200 gives a square
    // from 125 to 275.
    const float side = BakeHotdog::kGripSquare;
    return {centre.x - side / 2, centre.y - side / 2, side, side};
}

}  // namespace

lark::Scene* BakeHotdog::scene() { return sceneOf(create()); }

std::vector<std::string> BakeHotdog::pictures() {
    // The bubbles are described by a plist, so the picture they draw with is asked for through
    // pictureFor. A picture newly used in the scene has to be added here as well.
    std::vector<std::string> names = {kBackground,    kPlateImage,   kStoveImage, kPanImage,
                                      kOilImage,      kSausageImage, kBrownedImage, kTongsImage,
                                      kSpatulaImage, lark::ParticleSystem::pictureFor(kOilBubbles)};
    for (const char* frame : kFireFrames) names.push_back(frame);
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures());
}

BakeHotdog* BakeHotdog::create() { return lark::createAutoreleased<BakeHotdog>(); }

lark::Vec2 BakeHotdog::spatulaRest() { return KelVisibleRect::getPosition(kSpatulaRest.x, kSpatulaRest.y); }

lark::Vec2 BakeHotdog::gripPoint() const {
    // The bounding box is in the layer's coordinates, so the result can be compared directly with
    // m_plateSquare and the oil's position. With the box's lower left corner at (400, 200) the
    // grip point is (460, 339).
    lark::Rect box = m_pTongs->boundingBox();
    return {box.minX() + kGripFromLeft, box.minY() + kGripFromBottom};
}

bool BakeHotdog::init() {
    if (!initStation(kBackground)) return false;
    setName("BakeHotdog");
    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    auto place = [this](const char* file, lark::Vec2 at) {
        lark::Sprite* sprite = NodeHelper::AddSprite(file, this, kZ, -1);
        KelVisibleRect::setPosition(sprite, at.x, at.y);
        return sprite;
    };

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, kZ, -1);
    m_pPlate->setPosition(origin.x + kPlateFromLeft, origin.y + visible.height - kPlateFromTop);
    // Measured while the plate stands in its final place. The grip square and the sausage's
    // position both come from this centre; taken after the lift of 500 further down, they would
    // end up above the screen's plate.
    lark::Vec2 plateCentre = centreOf(m_pPlate);
    m_plateSquare = gripSquareAround(plateCentre);

    lark::Sprite* stove = place(kStoveImage, kStovePlace);
    m_pFire = NodeHelper::AddSprite(kFireFrames[0], this, kZ, -1);
    m_pFire->setPosition(centreOf(stove));
    place(kPanImage, kPanPlace);
    m_pOil = place(kOilImage, kOilPlace);

    m_pOilBubbles = lark::ParticleSystem::create(kOilBubbles);
    // Without a particle system the scene goes on and just has no bubbles; putOutTheFire tests the
    // pointer too.
    if (m_pOilBubbles) {
        m_pOilBubbles->setPosition(m_pOil->position());
        addChild(m_pOilBubbles, kZ);
    }

    m_pSausage = NodeHelper::AddSprite(kSausageImage, this, kSausageZ, -1);
    m_pSausage->setPosition(plateCentre);
    // Scale 0 keeps the sausage out of sight until the opening pops it up. It waits at the plate's
    // final centre and does not fall with the plate.
    m_pSausage->setScale(0);
    m_pPlate->setPosition(m_pPlate->position() + lark::Vec2(0, kPlateLift));

    // Off the right edge until the opening brings them in.
    m_pTongs = makeItem(kTongsImage, kTongsToPanTag, kZ,
                        {origin.x + 1.5f * visible.width, origin.y + 0.5f * visible.height});
    m_pTongs->setTouchDelegate(this);
    m_pSpatula = makeItem(kSpatulaImage, kSpatulaTag, kZ, spatulaRest());
    // Has to be taken while the spatula still stands at rest, before it is sent off the right
    // edge: intoThePan works out the demonstration stroke from this point.
    m_spatulaTipAtRest = m_pSpatula->convertToWorldSpace({kTipX, kTipY});
    KelVisibleRect::setPosition(m_pSpatula, visible.width + kSpatulaRest.x, kSpatulaRest.y);

    m_pNext = NextButton::addTo(this, kNextTag, &BakeHotdog::onBtnClicked);
    setHintButton(m_pNext);
    return true;
}

IdleHint::Move BakeHotdog::moveOf(const TouchSprite* item) const {
    if (item == m_pSpatula)
        return IdleHint::Move::drag(m_pSpatula->convertToWorldSpace({kTipX, kTipY}), IdleHint::worldBox(m_pSausage));
    if (item != m_pTongs) return {};
    // The tongs grip the sausage first; it then hangs kGripAbove over their grip point, and its
    // centre must reach the oil (or, from the pan, the plate).
    bool toPan = m_pTongs->tag() == kTongsToPanTag;
    lark::Vec2 grip = convertToWorldSpace(gripPoint());
    lark::Vec2 pickUp = toPan ? convertToWorldSpace({m_plateSquare.midX(), m_plateSquare.midY()})
                              : convertToWorldSpace(m_pOil->position());
    lark::Rect to = IdleHint::worldBox(toPan ? static_cast<lark::Node*>(m_pOil) : m_pPlate);
    to.origin.y -= kGripAbove;
    return IdleHint::Move::drag(grip, pickUp, to);
}

// --- life ---------------------------------------------------------------------------------

void BakeHotdog::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    runFireAnimation();
    // The three sequences follow one another by their waits alone: the plate has settled after 0.5
    // + 0.2 + 0.2 = 0.9 seconds, the sausage pops up from 1.0 to 1.4, and the tongs start at 1.5.
    // The bounce rises and falls by the same 30, so the plate ends where init first placed it.
    m_pPlate->runAction(lark::Sequence::create({
        lark::MoveBy::create(kPlateDrop, {0, -kPlateLift}),
        lark::MoveBy::create(kBounceTime, {0, kBounce}),
        lark::MoveBy::create(kBounceTime, {0, -kBounce}),
    }));
    m_pSausage->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSausageWait),
        lark::ScaleTo::create(kSausageGrow, kSausageOvershoot),
        lark::ScaleTo::create(kSausageSettle, 1.0f),
    }));
    float w = KelVisibleRect::getGlvisibleSize().width;
    // From 1.5 visible widths the tongs slide to half a width. They are opened to touches after
    // the shake, 1.5 + 0.5 + 0.3 + 0.3 = 2.6 seconds in.
    m_pTongs->runAction(lark::Sequence::create({
        lark::DelayTime::create(kTongsWait),
        lark::MoveBy::create(kToolSlide, {-w, 0}),
        lark::DelayTime::create(kTongsPause),
        Shake::create(kTongsShake, kShakeStrength, false),
        lark::CallFunc::create([this] { m_pTongs->setcanTouch(true); }),
    }));
}

void BakeHotdog::runFireAnimation() {
    if (m_pFire) m_pFire->runAction(NodeHelper::endlessFrames({kFireFrames[0], kFireFrames[1]}, kFireFrameTime));
}

// --- touches ------------------------------------------------------------------------------

void BakeHotdog::itemPicked(TouchSprite* item) {
    reorderChild(item, item == m_pSpatula ? kSpatulaHeldZ : kTongsHeldZ);
}

void BakeHotdog::onTouchMoved(lark::Touch* touch) {
    TouchSprite* tool = m_pCurrent;
    if (!tool) return;
    // Kept from before the move, because a held sausage is carried by the distance the tongs
    // really went, not by the finger's own motion.
    lark::Vec2 before = tool->position();
    tool->myTouchMoved(touch, touch->location());
    if (tool != m_pTongs) return;   // the spatula only follows the finger
    // The angle doubles as the held flag: grip() sets 37.4, over the limit of 10, and intoThePan
    // and ontoThePlate turn it back. If the tongs are let go anywhere else nothing levels the
    // sausage, so the next drag goes on carrying it from where it hangs.
    if (m_pSausage->rotation() > kHeldAbove) {
        m_pSausage->setPosition(m_pSausage->position() + (tool->position() - before));
        return;
    }
    lark::Vec2 at = gripPoint();
    // The tag picks the one place where gripping counts at this stage. A branch is not entered
    // again on the same trip, as the grip puts the angle over the limit tested above.
    if (tool->tag() == kTongsToPanTag && m_plateSquare.containsPoint(at)) {
        grip();
        SoundPlayer::getInstance()->selectGroundMusic();
    } else if (tool->tag() == kTongsFromPanTag && gripSquareAround(m_pOil->position()).containsPoint(at)) {
        grip();
        putOutTheFire();
        // After the frying stops, which silences every effect.
        SoundPlayer::getInstance()->selectGroundMusic();
    }
}

void BakeHotdog::grip() {
    // The angle is set outright, not added, so the later turn by −37.4 brings a sausage that lay
    // flat back to exactly 0.
    m_pSausage->setRotation(kGripAngle);
    m_pSausage->setPosition(gripPoint() + lark::Vec2(0, kGripAbove));
}

void BakeHotdog::putOutTheFire() {
    // Done once: the pointers are forgotten, so no later grip or event reaches them.
    if (m_pOilBubbles) {
        m_pOilBubbles->stopSystem();
        m_pOilBubbles->removeFromParent();
        m_pOilBubbles = nullptr;
    }
    if (m_pFire) {
        m_pFire->setVisible(false);
        m_pFire->removeFromParent();
        m_pFire = nullptr;
    }
    // Outside both checks, so the frying falls silent even if there were no bubbles to remove.
    SoundPlayer::getInstance()->stopfryGroundMusic();
}

void BakeHotdog::itemDropped(TouchSprite* tool, lark::Touch*) {
    // The tongs stay open to touches during their 0.5 second slide out after serving; the flag
    // keeps a lift in that time from serving again.
    if (!tool || m_bServed) return;
    switch (tool->tag()) {
        case kTongsToPanTag:
            // The sausage's centre counts: tongs let go over the oil without it start nothing.
            if (ItemDrop::landsOn(m_pSausage, m_pOil)) intoThePan();
            break;
        case kSpatulaTag:
            // The turning edge decides, not the spatula's centre. After a miss, MoveTo leads back
            // to the fixed resting place from wherever the spatula was let go.
            if (m_pSausage->boundingBox().containsPoint(tool->convertToWorldSpace({kTipX, kTipY})))
                turnTheSausage();
            else
                tool->runAction(lark::MoveTo::create(kSpatulaHome, spatulaRest()));
            break;
        case kTongsFromPanTag:
            if (ItemDrop::landsOn(m_pSausage, m_pPlate)) ontoThePlate();
            break;
        default: break;
    }
}

// --- steps --------------------------------------------------------------------------------

void BakeHotdog::intoThePan() {
    float w = KelVisibleRect::getGlvisibleSize().width;
    SoundPlayer::getInstance()->startFryGroundMusic();
    m_pSausage->runAction(lark::Sequence::create({
        lark::RotateBy::create(kLevel, -kGripAngle),
        lark::MoveTo::create(kIntoOil, m_pOil->position()),
        lark::DelayTime::create(kSettleInOil),
        lark::ScaleTo::create(kSwell, kSwollen),
    }));
    // The same tongs now serve the way back: with the new tag onTouchMoved looks for the oil and
    // itemDropped for the plate. Touches stay off until turnTheSausage brings the tongs in again,
    // so the sausage has to be turned before it can be lifted out.
    m_pTongs->setTag(kTongsFromPanTag);
    m_pTongs->setcanTouch(false);
    m_pTongs->runAction(lark::MoveBy::create(kToolSlide, {w, 0}));
    // The way of the turning edge from its resting point to the oil; the return is its negative,
    // so each showing ends at rest. A tip at (700, 400) and oil at (573, 373) give (−127, −27).
    lark::Vec2 stroke = m_pOil->position() - m_spatulaTipAtRest;
    auto* show = lark::Sequence::create({
        lark::MoveBy::create(kShowStroke, stroke),
        lark::MoveBy::create(kShowBack, -stroke),
    });
    // The player gets the spatula after 3 + 0.5 + 0.5 + 0.2 + 0.5 = 4.7 seconds, when both
    // showings are over. The second showing is a clone, so the two places in the sequence do not
    // share one action object.
    m_pSpatula->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSpatulaWait),
        lark::MoveBy::create(kToolSlide, {-w, 0}),
        show,
        lark::DelayTime::create(kShowPause),
        show->clone(),
        lark::CallFunc::create([this] { m_pSpatula->setcanTouch(true); }),
    }));
}

void BakeHotdog::turnTheSausage() {
    float w = KelVisibleRect::getGlvisibleSize().width;
    TouchSprite* spatula = m_pSpatula;
    spatula->setcanTouch(false);
    stopOffering(spatula);
    SoundPlayer::getInstance()->flipGroundMusic();
    // Forgotten now; the sequence below holds it until it has left.
    m_pSpatula = nullptr;
    // The browning hangs on the spatula's sequence and comes 0.3 seconds in, after the first turn.
    // The whole lasts 0.3 + 0.2 + 0.3 + 0.2 + 0.5 = 1.5 seconds, so the spatula has left before
    // the sausage shakes at 2.
    spatula->runAction(lark::Sequence::create({
        lark::RotateBy::create(kTurnTime, kTurn),
        lark::CallFunc::create(this, &BakeHotdog::changeTexture),
        lark::DelayTime::create(kTurnHold),
        lark::RotateBy::create(kTurnTime, -kTurn),
        lark::DelayTime::create(kTurnHold),
        lark::MoveBy::create(kToolSlide, {w, 0}),
        lark::RemoveSelf::create(),
    }));
    m_pSausage->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSausageShakeWait),
        Shake::create(kSausageShake, kShakeStrength, false),
    }));
    // Coming back by the width they left by, the tongs return to the spot where the player let
    // them go over the oil. They can be taken 2.5 + 0.5 = 3 seconds after the stroke.
    m_pTongs->runAction(lark::Sequence::create({
        lark::DelayTime::create(kTongsBackWait),
        lark::MoveBy::create(kToolSlide, {-w, 0}),
        lark::CallFunc::create([this] { m_pTongs->setcanTouch(true); }),
    }));
}

void BakeHotdog::ontoThePlate() {
    float w = KelVisibleRect::getGlvisibleSize().width;
    m_bServed = true;
    SoundPlayer::getInstance()->gamerightGroundMusic();
    m_pSausage->runAction(lark::Sequence::create({
        lark::RotateBy::create(kLevel, -kGripAngle),
        lark::MoveTo::create(kOntoPlate, m_pPlate->position()),
    }));
    m_pTongs->runAction(lark::Sequence::create({
        lark::MoveBy::create(kToolSlide, {w, 0}),
        lark::CallFunc::create([this] { m_pTongs->setcanTouch(false); }),
    }));
    // By now the sausage has needed 0.3 + 0.3 = 0.6 seconds to lie on the plate and the tongs 0.5
    // to leave, so the button comes up with the scene at rest.
    m_pNext->runAction(lark::Sequence::create({
        lark::DelayTime::create(kNextWait),
        lark::CallFuncN::create([](lark::Node* next) { NextButton::comeUp(next); }),
    }));
}

void BakeHotdog::changeTexture() { setLook(m_pSausage, kBrownedImage, "sausage"); }

// A null button stands for the scene's own next button.
void BakeHotdog::runForeverAnimation(lark::Node* button) { NextButton::pulse(button ? button : m_pNext); }

void BakeHotdog::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    auto* node = dynamic_cast<lark::Node*>(sender);
    // The click has already sounded, so a press turned down here is still heard. m_bLeaving lets
    // one press through; another during the change of scene would ask for the next step again.
    if (!node || node->tag() != kNextTag || m_bLeaving) return;
    m_bLeaving = true;
    GameController::getInstance()->runNextStep(GameController::Stop::BakeHotdog);
}
