/*
 * Runs the frying of a patty as a chain of timed actions and drops. init builds the stage with the
 * spatula parked one screen to the right, and onEnter starts a hop after which the patty can be
 * dragged. itemDropped then drives the step by the tag of the dropped item; the patty's change
 * from raw to frying tag turns its next accepted drop into an attempt to serve. Between drops,
 * showSpade, meatBeenCooked and runCookedAnimation are started by timers while touch locks hold
 * the patty still. serve takes the fire away and brings up the next button.
 */
#include "kitchen/burger/BakeMeat.h"

#include "actions/Actions.h"
#include "base/Log.h"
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
// One pass takes 0.2 + 0.2 + 0.2 + 0.1 + 0.1 = 0.8 s, so two passes give the 1.6 s named below.
// The ups and downs cancel out, which leaves the patty where it started.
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
// The hint lays the blade this close to the patty's centre (inside the blade's square).
const float kBladeHintSquare = 60;

/// Where the plate stands: a fixed distance from the visible left edge.
lark::Vec2 plateSpot() {
    return {KelVisibleRect::getOriginalPoint().x + kPlateFromLeft, KelVisibleRect::getDesignOffset().y + kPlateY};
}

}  // namespace

lark::Scene* BakeMeat::scene() { return sceneOf(create()); }

std::vector<std::string> BakeMeat::pictures() {
    // A picture added to the scene has to be listed here too, or it isn't kept ahead. The cooked
    // patty is listed although the scene opens without it.
    std::vector<std::string> names = {kBackground, kPlateImage, kRawPattyImage, kCookedPattyImage,
                                      kStoveImage, kGrillImage, kSpatulaImage,
                                      lark::ParticleSystem::pictureFor(kOilParticles)};
    for (const char* frame : kFlameFrames) names.push_back(frame);
    for (const char* frame : kOilFrames) names.push_back(frame);
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures());
}

BakeMeat* BakeMeat::create() { return lark::createAutoreleased<BakeMeat>(); }


lark::Vec2 BakeMeat::getFlameCentre() const {
    // serve removes the flame and nulls its pointer, so from then on the patty's own position
    // stands in. The patty must exist by then, which holds once init has succeeded.
    return m_pFlame ? centreOf(m_pFlame) : m_pPatty->position();
}

bool BakeMeat::init() {
    if (!initStation(kBackground)) return false;
    setName("BakeMeat");
    float w = KelVisibleRect::getGlvisibleSize().width;

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, kBackZ, -1);
    m_pPlate->setPosition(plateSpot());

    m_pPatty = makeItem(kRawPattyImage, kRawPattyTag, kPattyZ, plateSpot());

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
    m_pSpatula = makeItem(kSpatulaImage, kSpatulaTag, kSpatulaZ, p);
    lark::Size spatula = m_pSpatula->contentSize();
    lark::Vec2 rest = p + lark::Vec2(spatula.width / 2, -spatula.height / 2);
    m_pSpatula->setPosition(rest);
    // Has to be read while the spatula stands at rest, because convertToWorldSpace works from the
    // position of the moment; showSpade aims with this point later. Heights run upwards, so the
    // distance from the top edge is subtracted from the picture's height.
    m_bladePoint =
        m_pSpatula->convertToWorldSpace({kBladeFromLeft, spatula.height - kBladeFromTop});
    m_pSpatula->setPosition(rest + lark::Vec2(w, 0));
    m_pSpatula->setTouchDelegate(this);

    m_pNext = NextButton::addTo(this, kNextTag, &BakeMeat::onBtnClicked);

    m_pOilParticles = lark::ParticleSystem::create(kOilParticles);
    if (m_pOilParticles) {
        m_pOilParticles->setPosition(p);
        addChild(m_pOilParticles, kParticlesZ);
    }
    setTarget(m_pPatty, m_pFlame);
    setHintButton(m_pNext);
    return true;
}

IdleHint::Move BakeMeat::moveOf(const TouchSprite* item) const {
    // The patty takes the base class's move. The spatula's blade is measured afresh instead of
    // using m_bladePoint, because a missed drop may have left the spatula elsewhere.
    if (item != m_pSpatula) return StationLayer::moveOf(item);
    lark::Vec2 blade = m_pSpatula->convertToWorldSpace(
        {kBladeFromLeft, m_pSpatula->contentSize().height - kBladeFromTop});
    // The blade point lies 74 from the left and 61 from the top of the spatula. A patty centre up
    // to 30 points off either way is therefore 44 to 104 from the left and 31 to 91 from the top,
    // inside the 134 square that itemDropped tests.
    return IdleHint::Move::drag(
        blade, IdleHint::around(IdleHint::worldCentre(m_pPatty), kBladeHintSquare, kBladeHintSquare));
}

// --- life ---------------------------------------------------------------------------------

void BakeMeat::onEnter() {
    StationLayer::onEnter();
    hop();
}

void BakeMeat::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    // Both loop until stopped and then show the sprite's own picture again.
    if (m_pFlame) m_pFlame->runAction(NodeHelper::endlessFrames({kFlameFrames[0], kFlameFrames[1]}, kFlameFrameTime));
    m_pOil->runAction(NodeHelper::endlessFrames({kOilFrames[0], kOilFrames[1]}, kOilFrameTime));
}

void BakeMeat::hop() {
    // Locked before the hop is queued; enablePatty lifts the lock 1.2 s later. The raw and the
    // cooked patty share this hop, and the tag tells itemDropped which of the two was moved.
    m_pPatty->setcanTouch(false);
    auto* once = lark::Sequence::create({
        lark::DelayTime::create(kHopWait),
        lark::MoveBy::create(kHopHighTime, {0, kHopHigh}),
        lark::MoveBy::create(kHopHighTime, {0, -kHopHigh}),
        lark::MoveBy::create(kHopLowTime, {0, kHopLow}),
        lark::MoveBy::create(kHopLowTime, {0, -kHopLow}),
    });
    m_pPatty->runAction(lark::Repeat::create(once, kHops));
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kPattyFreeAfter),
        lark::CallFunc::create(this, &BakeMeat::enablePatty),
    }));
}

void BakeMeat::enablePatty() { m_pPatty->setcanTouch(true); }

// --- touches ------------------------------------------------------------------------------

void BakeMeat::itemDropped(TouchSprite* item, lark::Touch*) {
    // Drops of a locked item are ignored. The raw and spatula cases lock their item as they accept
    // it, so a second report of the same drag can't start the frying or the flip twice.
    if (!item->getTouchEnble()) return;
    switch (item->tag()) {
        case kRawPattyTag:
            if (!ItemDrop::landsOn(m_pPatty, m_pFlame)) {
                sendHome(m_pPatty, kGlideBack);
                break;
            }
            // From now on the patty's place is the flame; once cooked it goes to the plate.
            setHome(m_pPatty, getFlameCentre());
            // With the plate as target from here on, the patty no longer points at the flame when
            // serve removes it. The home set above must be in place before homeOf is read for the
            // glide.
            setTarget(m_pPatty, m_pPlate);
            m_pPatty->runAction(lark::Sequence::create({
                lark::MoveTo::create(kOntoFlame, homeOf(m_pPatty)),
                lark::DelayTime::create(kFryBeforeSpatula),
                lark::CallFunc::create(this, &BakeMeat::showSpade),
            }));
            // The new tag leads the patty's next accepted drop to the serving case below. The lock
            // holds through frying and flipping until the second hop lifts it.
            m_pPatty->setTag(kFryingPattyTag);
            m_pPatty->setcanTouch(false);
            SoundPlayer::getInstance()->startFryGroundMusic();
            break;
        case kSpatulaTag: {
            lark::Rect box = item->boundingBox();
            // The top edge of the box is its largest y, so the square hangs down from the
            // upper-left corner: a left edge at 500 and a top at 550 give 500 to 634 across and
            // 416 to 550 in height.
            m_bladeRect = lark::Rect(box.minX(), box.maxY() - kBladeSquare, kBladeSquare, kBladeSquare);
            lark::log("the rect11111 is %.2f, %.2f, %.2f, %.2f", box.origin.x, box.origin.y,
                      box.size.width, box.size.height);
            lark::log("the rect is %.2f, %.2f, %.2f, %.2f", m_bladeRect.origin.x,
                      m_bladeRect.origin.y, m_bladeRect.size.width, m_bladeRect.size.height);
            // A miss leaves the spatula where it was let go, to be tried again.
            if (!m_bladeRect.containsPoint(ItemDrop::centreIn(m_pPatty, item))) break;
            float w = KelVisibleRect::getGlvisibleSize().width;
            item->setcanTouch(false);
            SoundPlayer::getInstance()->flipGroundMusic();
            // The two turns of 60 degrees cancel out. The patty changes its look 0.5 s in, while
            // the spatula is turned, and the spatula is removed last, after it has moved a screen
            // width to the right.
            item->runAction(lark::Sequence::create({
                lark::RotateBy::create(kFlipTurn, kFlipAngle),
                lark::CallFunc::create(this, &BakeMeat::meatBeenCooked),
                lark::DelayTime::create(kFlipHold),
                lark::RotateBy::create(kFlipTurn, -kFlipAngle),
                lark::DelayTime::create(kFlipRest),
                lark::MoveBy::create(kSpatulaLeave, {w, 0}),
                NodeHelper::removeAndForget(m_pSpatula),
            }));
            // The 4 s count from the drop, not from the change of look. The timer sits on the
            // layer because the spatula's own sequence ends with its removal after 0.5 + 0.3 + 0.5
            // + 0.2 + 0.5 = 2.0 s.
            runAction(lark::Sequence::create({
                lark::DelayTime::create(kCookAfterFlip),
                lark::CallFunc::create(this, &BakeMeat::runCookedAnimation),
            }));
            break;
        }
        case kFryingPattyTag:
            // A miss glides back to the flame, not to the plate, because the home was moved there
            // when the frying began.
            if (ItemDrop::landsOn(m_pPatty, m_pPlate))
                serve();
            else
                sendHome(m_pPatty, kGlideBack);
            break;
        default: break;
    }
}

// --- steps --------------------------------------------------------------------------------

void BakeMeat::showSpade() {
    lark::Vec2 patty = m_pPatty->position();
    lark::log("point1: %.2f, %.2f, point2:%.2f, %.2f", m_bladePoint.x, m_bladePoint.y, patty.x,
              patty.y);
    // The stroke that carries the blade onto the patty: a blade at (600, 400) and a patty at (620,
    // 380) give (20, -20). Its negative brings the blade back, so the repeats don't drift. The
    // patty's position is in layer coordinates and the blade point in world ones, which agree
    // while the layer sits unscaled at the origin.
    lark::Vec2 d = patty - m_bladePoint;
    float w = KelVisibleRect::getGlvisibleSize().width;
    auto* show = lark::Sequence::create({
        lark::DelayTime::create(kShowWait),
        lark::MoveBy::create(kShowStroke, d),
        lark::MoveBy::create(kShowStroke, -d),
    });
    // The slide takes back the screen width added in init, which puts the spatula where
    // m_bladePoint was measured. It can be picked up after 1.0 + 2 x (0.2 + 0.3 + 0.3) = 2.6 s.
    m_pSpatula->runAction(lark::Sequence::create({
        lark::MoveBy::create(kSpatulaSlideIn, {-w, 0}),
        lark::Repeat::create(show, kShows),
        lark::CallFunc::create([this] {
            if (m_pSpatula) m_pSpatula->setcanTouch(true);
        }),
    }));
}

void BakeMeat::meatBeenCooked() { setLook(m_pPatty, kCookedPattyImage, "patty"); }

void BakeMeat::runCookedAnimation() { hop(); }

void BakeMeat::serve() {
    m_pPatty->runAction(lark::MoveTo::create(kServe, centreOf(m_pPlate)));
    m_pPatty->setcanTouch(false);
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
    SoundPlayer::getInstance()->stopfryGroundMusic();
    // After the frying stops, which silences every effect.
    SoundPlayer::getInstance()->gamerightGroundMusic();
}

void BakeMeat::runForeverAnimation(lark::Node*) { NextButton::pulse(m_pNext); }

void BakeMeat::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    auto* node = dynamic_cast<lark::Node*>(sender);
    // A sender that is no node, or one with another tag, still gets the click sound but doesn't
    // move the game on.
    if (node && node->tag() == kNextTag)
        GameController::getInstance()->runNextStep(GameController::Stop::BakeMeat);
}
