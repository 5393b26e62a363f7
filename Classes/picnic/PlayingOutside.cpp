/*
 * Runs the outdoor play scene: init() builds the background, the toy buttons and two copies of the
 * sand castle, and after that taps set the toys moving. Taps on the six menu toys come in through
 * onBtnClick(), which shuts both toy menus and hands over to one method per toy; the menus open
 * again when that toy's action ends or, for the red ball, when its timer stops. Shovel, bucket and
 * castle form a cycle played in that order. Several action sequences run side by side, so many of
 * the durations below depend on one another.
 */
#include "picnic/PlayingOutside.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Animation.h"
#include "nodes/Sprite.h"
#include "shell/SoundPlayer.h"
#include "utils/GameRandom.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"
#include "utils/TouchSprite.h"

using namespaceKel::KelVisibleRect;

const char* const PlayingOutside::kBallPictures[kBallPictureCount] = {
    "9play/ball01.png", "9play/ball02.png", "9play/ball03.png", "9play/ball04.png", "9play/ball05.png",
};

namespace {

const char* const kBackground = "bg/bg_play_iPad.jpg";
const char* const kCharacterFrames[] = {"9play/play_model.png", "9play/play_model1.png"};
const char* const kWheelStandImage = "9play/pinwheel.png";
const char* const kWheelImage = "9play/pinwheel1.png";
const char* const kRedBallImage = "9play/red ball.png";
const char* const kShovelImage = "9play/shovel1.png";
const char* const kDiggingShovelImage = "9play/shovel.png";
const char* const kEmptyBucketImage = "9play/bucket_empty.png";
const char* const kFullBucketImage = "9play/bucket_full.png";
const char* const kRopeImage = "9play/rope.png";
const char* const kRopeFrames[] = {"9play/rope1.png", "9play/rope2.png"};
const char* const kBalloonImage = "9play/balloon.png";
const char* const kCastleImage = "9play/castle.png";

// Homes (design points).
const lark::Vec2 kCharacterHome(747, 357);
const lark::Vec2 kWheelStandHome(923, 217.5f);
const lark::Vec2 kWheelHome(923, 283);
const lark::Vec2 kRollingBallHome(207.5f, 153.5f);
const lark::Vec2 kRedBallHome(160.5f, 245.5f);
const lark::Vec2 kShovelHome(348, 200);
const lark::Vec2 kBucketHome(480.5f, 211);
const lark::Vec2 kRopeHome(760, 145);
const lark::Vec2 kBalloonHome(869, 491);
const lark::Vec2 kCastleHome(601, 240);
/// The red ball's ground: its own home height, taken at the pinwheel's x.
const lark::Vec2 kRedBallGround(923, 245.5f);
/// Where the shovel tips its sand, in the background picture's own pixels.
const lark::Vec2 kSandSpot(451, 278);
/// Where the full bucket is tipped out (design point).
const lark::Vec2 kTippedBucket(548, 318);

// z-orders.
const int kBallMenuZ = 5;
const int kToyMenuZ = 4;
const int kCastleZ = 19;
const int kCastleMenuZ = 20;
const int kRebuiltCastleZ = 0;
const int kFlyingZ = 10;
const int kShareMenuZ = 100;

// Entry.
const float kCharacterFrameTime = 0.5f;
const float kEntryShakeWait = 0.5f;
const float kShakeTime = 0.5f;
const float kShakeStrength = 5;
const float kShareBarWait = 0.5f;

// The red ball: design points and seconds.
const float kGravity = 600;
const int kRedBallBaseSpeed = 600;
const int kRedBallSpeedSpread = 100;
const float kBounceKept = 0.75f;
// Compared with the next launch speed at each landing. From 600 the speeds run 450, 337.5 and so
// on; the 14th landing still has 10.7 and the 15th has 8.0, so the ball rests there. A start at
// 699 also ends at the 15th, with 9.3.
const float kRestingBounce = 10;
const float kRedBallStep = 1.0f / 60;

// The pinwheel.
const float kWheelSlowing = 0.95f;
const float kSlowestTurn = 8;

// The rolling ball: out to the right, then in from 500 points left of home.
const float kRollOutTime = 1.0f;
const float kRollOutTurn = 0.5f;
// changeRollBallImage() puts the ball this far left of home and rollBall() moves it right by the
// same amount, so it ends exactly at home.
const float kRollInDistance = 500;
const float kRollInTime = 0.8f;
const float kRollInTurn = 0.4f;

// Popping back in: grow past full size, then settle.
const float kPopScale = 1.1f;
const float kPopTime = 0.2f;
const float kSettleTime = 0.1f;

// The balloon.
const float kBalloonWait = 0.1f;
const float kBalloonRise = 0.4f;
// Longer than the flight, 0.1 + 0.4 = 0.5 s, so the old balloon is removed before the new one
// starts to grow.
const float kBalloonBackWait = 0.6f;

// Sand: the shovel, the bucket and the castle.
const float kShovelFadeIn = 0.1f;
const float kShovelMove = 0.3f;
const float kShortWait = 0.1f;
const float kBlinkTime = 1.5f;
const unsigned kBlinks = 3;
const float kBucketTip = 0.3f;
const float kBucketTurn = 53;
const float kCastleWait = 2.0f;
const float kCastleShakeWait = 0.2f;
// Counted from the tap on the bucket, like kCastleWait. The castle button's own show ends at the
// same moment: 2.0 + 0.2 + 0.1 + 0.2 + 0.5 = 3.0 s. Change one of these times and this one has to
// follow.
const float kCastleStandsAt = 3.0f;
const float kSandSoundAt = 2.0f;
const float kEmptyShakeTime = 0.3f;
const float kEmptyShakeStrength = 3;
const float kSinkInterval = 0.1f;
const float kSinkStep = 4;
// At 4 points a tick the 25th tick reaches 100 and still cuts; the 26th goes past it and ends the
// round, about 2.6 s after the tap.
const float kSinkDepth = 100;

// The rope.
const float kRopeBalloonRise = 0.3f;
const float kRopeStartsAt = 0.3f;
// Skipping starts at 0.3 s and lasts 7 * (0.2 + 0.1) = 2.1 s, so it is over at 2.4 s, just before
// the skipping picture is removed. More or slower skips need a later end.
const float kRopeEndsAt = 2.5f;
const float kRopeBalloonBackWait = 2.6f;
const float kRopeFrameTime = 0.3f;
const unsigned kSkips = 7;
const float kSkipHeight = 20;
const float kSkipUp = 0.2f;
const float kSkipDown = 0.1f;

const char* const kRedBallTimer = "updateRedBall";
const char* const kWheelTimer = "changeSpeed";
const char* const kCastleTimer = "changeCastle";

// Tag 0 means that no tag is set: the pinwheel and the castle button have handlers of their own
// and are not told apart by tag.
lark::MenuItemSprite* toyItem(const char* image, lark::Vec2 home, int tag) {
    lark::MenuItemSprite* item = NodeHelper::menuItemSprite(image);
    KelVisibleRect::setPosition(item, home.x, home.y);
    if (tag != 0) item->setTag(tag);
    return item;
}

// With the menu at the origin, a button's position also holds for a direct child of the layer.
// flyBalloon(), skipRope() and digSand() rely on this when they copy a button's position to a new
// sprite.
SMMenu* menuAtOrigin(SMMenu* menu) {
    menu->setAnchorPoint(lark::Vec2(0, 0));
    menu->setPosition(0, 0);
    return menu;
}

/// Grows past full size and settles, as a toy coming back.
lark::FiniteTimeAction* popIn() {
    return lark::Sequence::create({
        lark::ScaleTo::create(kPopTime, kPopScale),
        lark::ScaleTo::create(kSettleTime, 1.0f),
    });
}

/// One skip: up and down again.
lark::FiniteTimeAction* skips() {
    // Up and down are the same 20 points, so a sprite is back at its starting height after the
    // last skip. The rope picture and the character each run one of these, which keeps them in
    // step.
    return lark::Repeat::create(lark::Sequence::create({
                                    lark::MoveBy::create(kSkipUp, lark::Vec2(0, kSkipHeight)),
                                    lark::MoveBy::create(kSkipDown, lark::Vec2(0, -kSkipHeight)),
                                }),
                                kSkips);
}

}  // namespace

lark::Scene* PlayingOutside::scene() { return sceneOf(create()); }

std::vector<std::string> PlayingOutside::pictures() {
    // Also holds pictures that come up only during play, such as the full bucket. A picture newly
    // used by the scene belongs in this list too.
    std::vector<std::string> names = {kBackground,       kWheelStandImage,  kWheelImage,      kRedBallImage,
                                      kShovelImage,      kDiggingShovelImage, kEmptyBucketImage, kFullBucketImage,
                                      kRopeImage,        kBalloonImage,     kCastleImage};
    for (const char* frame : kCharacterFrames) names.push_back(frame);
    for (const char* frame : kRopeFrames) names.push_back(frame);
    for (const char* ball : kBallPictures) names.push_back(ball);
    return NodeHelper::joined(names, IdleHint::pictures(), ShareBar::pictures());
}

PlayingOutside* PlayingOutside::create() { return lark::createAutoreleased<PlayingOutside>(); }

PlayingOutside::PlayingOutside() : ShareScene(this) {}

float PlayingOutside::redBallGround() { return KelVisibleRect::getPosition(kRedBallGround.x, kRedBallGround.y).y; }

bool PlayingOutside::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("PlayingOutside");

    m_pCharacter = NodeHelper::AddSprite(kCharacterFrames[0], this, 0, -1);
    KelVisibleRect::setPosition(m_pCharacter, kCharacterHome.x, kCharacterHome.y);
    lark::Sprite* stand = NodeHelper::AddSprite(kWheelStandImage, this, 0, -1);
    KelVisibleRect::setPosition(stand, kWheelStandHome.x, kWheelStandHome.y);

    m_pWheel = toyItem(kWheelImage, kWheelHome, 0);
    m_pWheel->setTarget(this, &PlayingOutside::wheelClicked);
    addChild(menuAtOrigin(SMMenu::create(m_pWheel, nullptr)), 0);

    m_pRollingBall = toyItem(kBallPictures[0], kRollingBallHome, kRollingBallTag);
    m_pRedBall = toyItem(kRedBallImage, kRedBallHome, kRedBallTag);
    m_pBallMenu = menuAtOrigin(SMMenu::create(m_pRollingBall, m_pRedBall, nullptr));
    addChild(m_pBallMenu, kBallMenuZ);

    m_pShovel = toyItem(kShovelImage, kShovelHome, kShovelTag);
    m_pBucket = toyItem(kEmptyBucketImage, kBucketHome, kBucketTag);
    m_pRope = toyItem(kRopeImage, kRopeHome, kRopeTag);
    m_pBalloon = toyItem(kBalloonImage, kBalloonHome, kBalloonTag);
    m_pToyMenu = menuAtOrigin(SMMenu::create(m_pBucket, m_pShovel, m_pRope, m_pBalloon, nullptr));
    addChild(m_pToyMenu, kToyMenuZ);
    // The six share one handler, which tells them apart by tag. getToy() and nextMove() list the
    // toys again, so a new one has to be added in all three places.
    for (lark::MenuItemSprite* toy : {m_pRollingBall, m_pRedBall, m_pShovel, m_pBucket, m_pRope, m_pBalloon})
        toy->setTarget(this, &PlayingOutside::onBtnClick);

    // The castle exists twice at the same spot: this plain sprite, which is cut as it sinks, and
    // the button above it, which pops in and takes the tap. Both start at scale 0, out of sight
    // until the bucket is tipped.
    m_pCastle = NodeHelper::AddSprite(kCastleImage, this, kCastleZ, -1);
    KelVisibleRect::setPosition(m_pCastle, kCastleHome.x, kCastleHome.y);
    m_pCastle->setScale(0);
    m_pCastleItem = toyItem(kCastleImage, kCastleHome, 0);
    m_pCastleItem->setTarget(this, &PlayingOutside::castleClicked);
    m_pCastleItem->setScale(0);
    m_pCastleItem->setEnabled(false);
    addChild(menuAtOrigin(SMMenu::create(m_pCastleItem, nullptr)), kCastleMenuZ);

    ShareBar::Config bar;
    bar.menuZOrder = kShareMenuZ;
    bar.mailSubject = ShareBar::kPlayOutsideSubject;
    bar.mailBody = ShareBar::kPlayOutsideBody;
    m_pShareMenu = addShareBar(bar, kShareBarWait);

    m_rollCount = 0;
    m_bBucketFull = false;
    m_bEnteredOnce = false;
    m_castleCut = 0;
    m_wheelSteps = 0;
    // nextMove() reads both menus and the buttons, so the hint is added only after they exist.
    IdleHint::addTo(this, [this] { return nextMove(); });
    return true;
}

lark::MenuItemSprite* PlayingOutside::getToy(int tag) const {
    for (lark::MenuItemSprite* toy : {m_pRollingBall, m_pRedBall, m_pShovel, m_pBucket, m_pRope, m_pBalloon})
        if (toy->tag() == tag) return toy;
    return nullptr;
}

// --- life -------------------------------------------------------------------------------------

void PlayingOutside::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    // Should this be called again, a second pass would put another endless animation on the
    // character and shake the toys once more.
    if (m_bEnteredOnce) return;
    m_bEnteredOnce = true;
    enableToyMenus();
    modelAddAction();
    // The pinwheel shakes itself, but the other toys shake through their menus. Their own count of
    // running actions stays at zero, so onBtnClick() does not turn down a tap during the shake.
    for (lark::Node* node : {static_cast<lark::Node*>(m_pWheel), static_cast<lark::Node*>(m_pBallMenu),
                             static_cast<lark::Node*>(m_pToyMenu)})
        node->runAction(lark::Sequence::create({
            lark::DelayTime::create(kEntryShakeWait),
            Shake::create(kShakeTime, kShakeStrength, false),
        }));
}

void PlayingOutside::modelAddAction() {
    m_pCharacter->runAction(NodeHelper::endlessFrames({kCharacterFrames[0], kCharacterFrames[1]}, kCharacterFrameTime));
}

// --- the toys of the two menus ----------------------------------------------------------------

void PlayingOutside::onBtnClick(lark::Ref* sender) {
    auto* toy = dynamic_cast<lark::MenuItemSprite*>(sender);
    // A toy can still be moving while its menu is open: after a skip the menus open at 2.5 s, yet
    // the balloon pops in until 2.9 s. A tap on it in between is dropped here, before anything has
    // changed.
    if (!toy || toy->numberOfRunningActions() > 0) return;
    tried(toy);
    // From here on, each branch has to lead to the menus being opened again: through playToy(),
    // through updateRedBall() when the ball rests, or by a direct call. A branch that did not
    // would leave the six toys dead.
    m_pBallMenu->setEnabled(false);
    m_pToyMenu->setEnabled(false);
    switch (toy->tag()) {
        case kRollingBallTag: rollBall(toy); break;
        case kRedBallTag: throwRedBall(); break;
        case kBalloonTag: flyBalloon(toy); break;
        case kShovelTag: digSand(toy); break;
        case kBucketTag:
            if (m_bBucketFull)
                tipBucket(toy);
            else
                shakeEmptyBucket(toy);
            break;
        case kRopeTag: skipRope(toy); break;
        default: enableToyMenus(); break;
    }
}

// The sound stop is the action's last step and is not limited to this toy. A sound meant to
// outlast the action has to start after it, as the smile in skipRope() does.
void PlayingOutside::playToy(lark::Node* target, lark::FiniteTimeAction* action) {
    NodeHelper::runWithMenusOff(target,
                                lark::Sequence::create({
                                    action,
                                    lark::CallFunc::create([] { SoundPlayer::getInstance()->stopAllEffect(); }),
                                }),
                                {m_pBallMenu, m_pToyMenu});
}

void PlayingOutside::tried(const lark::Node* toy) {
    if (std::find(m_tried.begin(), m_tried.end(), toy) == m_tried.end()) m_tried.push_back(toy);
}

// Goes through the toys in the array's order and offers the first untried one that can be tapped
// now; an empty move means no hint.
IdleHint::Move PlayingOutside::nextMove() const {
    bool toysFree = m_pBallMenu->isEnabled() && m_pToyMenu->isEnabled();
    const lark::MenuItemSprite* toys[] = {m_pWheel, m_pRollingBall, m_pRedBall, m_pShovel,
                                          m_pBucket, m_pCastleItem,  m_pRope,    m_pBalloon};
    for (const lark::MenuItemSprite* toy : toys) {
        if (std::find(m_tried.begin(), m_tried.end(), toy) != m_tried.end()) continue;
        // These two sit in menus of their own, so they can be offered while the toy menus are
        // shut.
        bool ownButton = toy == m_pWheel || toy == m_pCastleItem;
        // Scale 0 marks a toy that is out of the scene for now: the shovel after digging, the
        // balloon in flight, the castle before it is built.
        if (!toy->isEnabled() || toy->scale() <= 0 || (!ownButton && !toysFree)) continue;
        if (toy == m_pBucket && !m_bBucketFull) continue;
        // The next toy in line is still moving, so there is no hint this time, rather than one for
        // a toy further down the list.
        if (toy->numberOfRunningActions() > 0) return {};
        return IdleHint::Move::tap(IdleHint::worldBox(toy));
    }
    return {};
}

void PlayingOutside::enableToyMenus() {
    m_pBallMenu->setEnabled(true);
    m_pToyMenu->setEnabled(true);
}

void PlayingOutside::setSMMenuenabled() {
    SoundPlayer::getInstance()->stopAllEffect();
    enableToyMenus();
}

void PlayingOutside::rollBall(lark::MenuItemSprite* ball) {
    SoundPlayer::getInstance()->selectGroundMusic();
    ++m_rollCount;
    float width = KelVisibleRect::getGlvisibleSize().width;
    // The picture changes between the two halves, when the ball is a whole screen width to the
    // right of home. Each half makes two full turns, 2 * 0.5 s within 1.0 s and 2 * 0.4 s within
    // 0.8 s, so the ball arrives at the angle it left with.
    playToy(ball, lark::Sequence::create({
                      lark::Spawn::create({
                          lark::MoveBy::create(kRollOutTime, lark::Vec2(width, 0)),
                          lark::Repeat::create(lark::RotateBy::create(kRollOutTurn, 360), 2),
                      }),
                      lark::CallFunc::create(this, &PlayingOutside::changeRollBallImage),
                      lark::Spawn::create({
                          lark::MoveBy::create(kRollInTime, lark::Vec2(kRollInDistance, 0)),
                          lark::Repeat::create(lark::RotateBy::create(kRollInTurn, 360), 2),
                      }),
                  }));
}

void PlayingOutside::changeRollBallImage() {
    // rollBall() has already raised the count, so the first roll gives index 1, the second
    // picture, and the fifth gives 5 % 5 = 0, the first again.
    NodeHelper::changeMenuitemSprite(kBallPictures[m_rollCount % kBallPictureCount], m_pRollingBall);
    lark::Vec2 home = KelVisibleRect::getPosition(kRollingBallHome.x, kRollingBallHome.y);
    m_pRollingBall->setPosition(home + lark::Vec2(-kRollInDistance, 0));
}

void PlayingOutside::flyBalloon(lark::MenuItemSprite* balloon) {
    // The button itself does not fly: a sprite leaves in its place while the button, at scale 0,
    // keeps its position for the new balloon.
    lark::Sprite* flying = NodeHelper::AddSprite(kBalloonImage, this, kFlyingZ, -1);
    flying->setPosition(balloon->position());
    balloon->setScale(0);
    SoundPlayer::getInstance()->ballonGroundMusic();
    flying->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBalloonWait),
        lark::MoveBy::create(kBalloonRise, lark::Vec2(0, KelVisibleRect::getGlvisibleSize().height)),
        // Out of sight for good: gone, so that balloons do not pile up above the screen.
        lark::RemoveSelf::create(),
    }));
    playToy(balloon, lark::Sequence::create({lark::DelayTime::create(kBalloonBackWait), popIn()}));
}

void PlayingOutside::skipRope(lark::MenuItemSprite* rope) {
    // The balloon of the last skip may still be popping in, as it outlasts the rope's action by
    // 0.4 s. The press is then called off, and the menus that onBtnClick() has just shut are
    // opened again.
    if (m_pBalloon->numberOfRunningActions() > 0) {
        setSMMenuenabled();
        return;
    }
    SoundPlayer::getInstance()->selectGroundMusic();
    float height = KelVisibleRect::getGlvisibleSize().height;
    lark::Sprite* balloon = NodeHelper::AddSprite(kBalloonImage, this, kFlyingZ, -1);
    balloon->setPosition(m_pBalloon->position());
    balloon->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBalloonWait),
        lark::MoveBy::create(kRopeBalloonRise, lark::Vec2(0, height)),
        lark::RemoveSelf::create(),
    }));
    m_pBalloon->setScale(0);
    rope->setOpacity(0);

    lark::Sprite* skipping = NodeHelper::AddSprite(kRopeFrames[1], this, kFlyingZ, -1);
    KelVisibleRect::setPosition(skipping, kCharacterHome.x, kCharacterHome.y);
    // Two sequences run on this sprite side by side: this one starts the skipping, the next
    // removes the sprite at 2.5 s.
    skipping->runAction(lark::Sequence::create({
        lark::DelayTime::create(kRopeStartsAt),
        lark::CallFuncN::create(this, &PlayingOutside::ropeAddAction),
    }));
    skipping->runAction(lark::Sequence::create({
        lark::DelayTime::create(kRopeEndsAt),
        lark::FadeTo::create(0, 0),
        lark::RemoveSelf::create(),
    }));
    playToy(rope, lark::Sequence::create({lark::DelayTime::create(kRopeEndsAt), lark::FadeTo::create(0, 255)}));
    // The balloon starts back after the rope's action is over, so the smile at about 2.9 s is not
    // cut by the sound stop at 2.5 s.
    m_pBalloon->runAction(lark::Sequence::create({
        lark::DelayTime::create(kRopeBalloonBackWait),
        popIn(),
        lark::CallFunc::create(this, &PlayingOutside::playSmileSound),
    }));
}

void PlayingOutside::ropeAddAction(lark::Node* sprite) {
    auto* turning = lark::Animation::create();
    for (const char* frame : kRopeFrames) turning->addSpriteFrameWithFileName(frame);
    turning->setDelayPerUnit(kRopeFrameTime);
    // Two frames of 0.3 s over 7 loops would take 4.2 s, longer than the skipping; removing the
    // sprite ends the animation early.
    turning->setLoops(kSkips);
    turning->setRestoreOriginalFrame(false);
    sprite->runAction(lark::Spawn::create({lark::Animate::create(turning), skips()}));
    m_pCharacter->runAction(skips());
}

// --- the red ball -----------------------------------------------------------------------------

void PlayingOutside::throwRedBall() {
    // Direction -1 is up and 1 is down. The ball moves by a timer, which does not count as a
    // running action, so only the shut menus keep it from being thrown again in flight.
    m_redBallDirection = -1;
    m_redBallBounceSpeed = static_cast<float>(kRedBallBaseSpeed + GameRandom::next31() % kRedBallSpeedSpread);
    m_redBallSpeed = m_redBallBounceSpeed;
    schedule([this](float dt) { updateRedBall(dt); }, kRedBallTimer, kRedBallStep);
    SoundPlayer::getInstance()->ballGroundMusic();
}

void PlayingOutside::updateRedBall(float dt) {
    float ground = redBallGround();
    float y = m_pRedBall->positionY();
    // The speed carries no sign, the direction does. On the way up each step takes off 600 * dt,
    // about 10 at 60 steps a second; on the way down it adds as much.
    m_redBallSpeed += m_redBallDirection * dt * kGravity;
    if (m_redBallSpeed <= 0 && m_redBallDirection == -1) {   // the top of the flight
        m_redBallSpeed = 0;
        m_redBallDirection = 1;
        // Lowered at the top of the flight, so the landing below already works with the new launch
        // speed, 450 after a first one of 600.
        m_redBallBounceSpeed *= kBounceKept;
    }
    // Looks one step ahead, so the ball is set on the ground instead of passing below it.
    if (m_redBallDirection == 1 && y - m_redBallSpeed * dt <= ground) {
        m_pRedBall->setPositionY(ground);
        m_redBallSpeed = m_redBallBounceSpeed;
        m_redBallDirection = -1;
        // The ball has already been put on the ground, so it lies there when the timer stops. This
        // is also where the menus shut by onBtnClick() open again.
        if (m_redBallBounceSpeed < kRestingBounce) {
            unschedule(kRedBallTimer);
            enableToyMenus();
        }
        return;
    }
    m_pRedBall->setPositionY(y - m_redBallDirection * m_redBallSpeed * dt);
}

// --- the pinwheel -----------------------------------------------------------------------------

void PlayingOutside::wheelClicked(lark::Ref* /*sender*/) {
    float period = static_cast<float>(1 + GameRandom::unit());
    lark::log("the speed is %.2f", period);
    // The endless turning is wrapped in a Speed action so that changeSpeed() can slow it down
    // without restarting it.
    auto* spin = lark::Speed::create(lark::RepeatForever::create(lark::RotateBy::create(period, 360)), 1.0f);
    spin->setTag(kWheelSpeedTag);
    m_pWheel->runAction(spin);
    // Stays off until changeSpeed() ends the spin; a second tap would add another spin and reset
    // the step count.
    m_pWheel->setEnabled(false);
    tried(m_pWheel);
    SoundPlayer::getInstance()->pinwheelGroundMusic();
    m_wheelSteps = 0;
    // Half the time of the first turn. The interval stays the same while the wheel slows, so the
    // steps come at even times and the wheel turns less and less between them.
    schedule([this](float dt) { changeSpeed(dt); }, kWheelTimer, period * 0.5f);
}

void PlayingOutside::changeSpeed(float dt) {
    ++m_wheelSteps;
    float pace = std::pow(kWheelSlowing, static_cast<float>(m_wheelSteps));
    if (auto* spin = dynamic_cast<lark::Speed*>(m_pWheel->getActionByTag(kWheelSpeedTag))) spin->setSpeed(pace);
    // dt is about half the first turn's time, so 2 * dt / pace is what a whole turn takes now.
    // With a first turn of 1 s, step 40 gives 7.8 s and step 41 gives 8.2 s: the wheel stops
    // there, after about 20.5 s.
    if (2 * dt / pace > kSlowestTurn) {
        unschedule(kWheelTimer);
        m_pWheel->setEnabled(true);
        m_pWheel->stopAllActions();
    }
}

// --- sand: shovel, bucket, castle -------------------------------------------------------------

void PlayingOutside::digSand(lark::MenuItemSprite* shovel) {
    // The last round's shovel has long faded out; one left behind per round would pile up.
    if (m_pDigging) m_pDigging->removeFromParent();
    lark::Sprite* digging = NodeHelper::AddSprite(kDiggingShovelImage, this, 0, -1);
    m_pDigging = digging;
    digging->setPosition(shovel->position());
    digging->setOpacity(0);
    shovel->setScale(0);
    SoundPlayer::getInstance()->shovelGroundMusic();
    // The bucket turns full at 0.1 + 0.1 + 0.3 + 0.1 + 1.5 = 2.1 s, and the menus open 0.1 s
    // later, so the next tap on the bucket finds it full.
    playToy(digging, lark::Sequence::create({
                         lark::FadeIn::create(kShovelFadeIn),
                         lark::DelayTime::create(kShortWait),
                         lark::MoveTo::create(kShovelMove, backgroundPoint(kSandSpot)),
                         lark::DelayTime::create(kShortWait),
                         lark::Blink::create(kBlinkTime, kBlinks),
                         lark::CallFunc::create(this, &PlayingOutside::changeBucketImage),
                         lark::DelayTime::create(kShortWait),
                         lark::FadeTo::create(0, 0),
                     }));
}

void PlayingOutside::changeBucketImage() {
    NodeHelper::changeMenuitemSprite(kFullBucketImage, m_pBucket);
    m_bBucketFull = true;
}

void PlayingOutside::tipBucket(lark::MenuItemSprite* bucket) {
    lark::Vec2 tipped = KelVisibleRect::getPosition(kTippedBucket.x, kTippedBucket.y);
    // The bucket is gone after 0.3 + 0.1 + 1.5 + 0.1 = 2.0 s, just when the castle button starts
    // to grow. Only its opacity hides it; it keeps its tilt and its place over the castle until
    // changeCastle() puts it back.
    playToy(bucket, lark::Sequence::create({
                        lark::Spawn::create({
                            lark::MoveTo::create(kBucketTip, tipped),
                            lark::RotateBy::create(kBucketTip, kBucketTurn),
                        }),
                        lark::DelayTime::create(kShortWait),
                        lark::Blink::create(kBlinkTime, kBlinks),
                        lark::DelayTime::create(kShortWait),
                        lark::FadeTo::create(0, 0),
                    }));
    // The emptied bucket is out of sight over the castle: it must not catch the castle's taps.
    bucket->setEnabled(false);
    m_pCastleItem->runAction(lark::Sequence::create({
        lark::DelayTime::create(kCastleWait),
        popIn(),
        lark::DelayTime::create(kCastleShakeWait),
        Shake::create(kShakeTime, kShakeStrength, false),
    }));
    // A timer, not an action: timers run after the frame's actions, so the bucket's end, which
    // stops the toys' sounds in this same frame, does not cut the sand.
    scheduleOnce([this](float) { playSandEffect(); }, "playSandEffect", kSandSoundAt);
    m_pCastle->runAction(lark::Sequence::create({
        lark::DelayTime::create(kCastleStandsAt),
        lark::ScaleTo::create(0, 1.0f),
    }));
    // Enabled before there is a castle to see: castleClicked() turns taps down as long as either
    // copy has an action running, which covers the 3 s of building.
    m_pCastleItem->setEnabled(true);
}

void PlayingOutside::shakeEmptyBucket(lark::MenuItemSprite* bucket) {
    SoundPlayer::getInstance()->selectGroundMusic();
    m_pShovel->runAction(Shake::create(kEmptyShakeTime, kEmptyShakeStrength, false));
    playToy(bucket, Shake::create(kEmptyShakeTime, kEmptyShakeStrength, false));
}

void PlayingOutside::castleClicked(lark::Ref* /*sender*/) {
    // Still growing in, or not standing yet: the castle is not built.
    if (m_pCastleItem->numberOfRunningActions() > 0 || m_pCastle->numberOfRunningActions() > 0) return;
    m_pCastleItem->setScale(0);
    m_pCastleItem->setEnabled(false);
    tried(m_pCastleItem);
    SoundPlayer::getInstance()->sandGroundMusic();
    schedule([this](float dt) { changeCastle(dt); }, kCastleTimer, kSinkInterval);
}

void PlayingOutside::changeCastle(float /*dt*/) {
    m_castleCut += kSinkStep;
    m_pCastleItem->setScale(0);
    m_pCastle->setOpacity(255);
    if (m_castleCut <= kSinkDepth) {
        getTextureBylength(kSinkStep);
        return;
    }
    unschedule(kCastleTimer);
    // Without this the next castle would be past kSinkDepth at its first tick and vanish instead
    // of sinking.
    m_castleCut = 0;
    m_pCastle->setOpacity(0);
    // The old sprite has been cut and lowered 25 times. A fresh one has the whole picture at the
    // home position again, hidden at scale 0 for the next round.
    m_pCastle->removeFromParent();
    m_pCastle = NodeHelper::AddSprite(kCastleImage, this, kRebuiltCastleZ, -1);
    KelVisibleRect::setPosition(m_pCastle, kCastleHome.x, kCastleHome.y);
    m_pCastle->setScale(0);

    // Starts the cycle over. digSand() hid the shovel; tipBucket() moved, tilted, faded and
    // disabled the bucket, and each of these has to be undone here.
    m_pShovel->setScale(1.0f);
    m_bBucketFull = false;
    NodeHelper::changeMenuitemSprite(kEmptyBucketImage, m_pBucket);
    KelVisibleRect::setPosition(m_pBucket, kBucketHome.x, kBucketHome.y);
    m_pBucket->setRotation(0);
    m_pBucket->setOpacity(255);
    m_pBucket->setEnabled(true);
}

void PlayingOutside::getTextureBylength(float length) {
    // The rectangle keeps the picture's top rows: the castle loses its bottom into the ground.
    lark::Size size = m_pCastle->contentSize();
    // Each call starts from the size the last one left, so it is given only the step and not the
    // total in m_castleCut.
    m_pCastle->setTextureRect(lark::Rect(0, 0, size.width, size.height - length));
    // The position is the sprite's middle, so cutting 4 points and going down 2 keeps the bottom
    // edge in place and lowers the top by 4. A castle 200 high with its middle at 300 spans 200 to
    // 400, and after one step 200 to 396.
    m_pCastle->setPositionY(m_pCastle->positionY() - length * 0.5f);
}

void PlayingOutside::playSandEffect() { SoundPlayer::getInstance()->sandGroundMusic(); }

void PlayingOutside::playSmileSound() { SoundPlayer::getInstance()->smileGroundMusic(); }
