/*
 * Cuts a sausage into three pieces with two downward strokes of a knife the player drags. Timed
 * actions show the whole sausage and the fingers marking the cuts, then showKnife swaps the
 * sausage for three pieces and brings in the knife. During a drag onTouchMoved moves the knife and
 * notes in m_cutDepth that it went deep enough; on the lift knifeDropped judges this and goes by
 * m_cutStage to firstCut or secondCut. firstCut locks the knife until its next showing is over,
 * and secondCut forgets it, so code reaching for the knife later must check the pointer.
 */
#include "kitchen/hotdog/CutSingle.h"

#include <algorithm>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "hotdog_image/bg_hotdog1.jpg";
const char* const kBoardImage = "hotdog_image/cb1.png";
const char* const kWholeSausageImage = "hotdog_image/sausage long.png";
const char* const kFingerImage = "hotdog_image/finger.png";
const char* const kPieceImage = "hotdog_image/sausage2.png";
const char* const kStandingPieceImage = "hotdog_image/sausage1.png";
const char* const kKnifeImage = "hotdog_image/knife.png";

// Layout (design points). The knife's blade is about 140 left of its centre, so at x 562 and
// 781 it stands over the fingers at 424 and 639.
const lark::Vec2 kBoardPlace(513, 206);
const lark::Vec2 kWholeSausagePlace(511, 238);
const lark::Vec2 kFirstFingerPlace(424, 362);
const lark::Vec2 kSecondFingerPlace(639, 362);
const lark::Vec2 kLeftPiecePlace(297.5f, 238.5f);
const lark::Vec2 kMiddlePiecePlace(512.5f, 238.5f);
const lark::Vec2 kRightPiecePlace(724.5f, 236.5f);
const lark::Vec2 kKnifeRest(562, 426);
// Used for its height alone, through referenceHeight(): the knife's offsets are measured from it,
// and after a lift the knife returns to it rather than to the height of kKnifeRest.
const lark::Vec2 kKnifeReference(781, 426.5f);
// Where the standing left piece's centre ends: the hop is measured against it.
const lark::Vec2 kStandingPiece(299.5f, 295.5f);
const int kZ = 0;

// The opening (seconds).
const float kSausageWait = 0.2f;
const float kSausageGrow = 0.2f;
const float kSausageOvershoot = 1.2f;
const float kSausageSettle = 0.1f;
const float kFingerWait = 0.6f;
const float kFingerBlink = 1.5f;
const unsigned kFingerBlinks = 3;
const float kKnifeAfter = 2.6f;
const float kFingerFade = 0.2f;
const float kKnifeWait = 0.4f;
const float kKnifeSlide = 0.5f;

// The demonstration stroke.
const float kStrokePause = 0.2f;
const float kStrokeDepth = 100;
const float kStrokeTime = 0.3f;

// The cuts.
const float kKnifeBack = 0.3f;
// The distance between the knife's two places, 781 − 562; it has to change with them.
const float kToSecondPlace = 219;
const float kToSecondPlaceTime = 0.3f;
// Counted from the first cut to the start of the downward move. As stroke() opens with its own
// pause of 0.2, firstCut waits 1.4 before running it.
const float kSecondShowWait = 1.6f;
const float kKnifeLeave = 0.3f;
// Equals kKnifeBack plus kStrokePause, 0.3 + 0.2, so the left piece starts to rise as the knife
// moves off to the right.
const float kFirstPieceWait = 0.5f;
// Equals kKnifeBack plus kKnifeLeave, 0.3 + 0.3, so the last two pieces rise once the knife has
// gone.
const float kLastPiecesWait = 0.6f;
const float kNextWait = 2.5f;
// The hint's stroke ends in a box this far under the knife's resting height (deeper than the
// cut needs) and this big.
const float kHintStrokeDepth = 120;
const float kHintStrokeBox = 80;

// One piece standing up: it rises by half its length, turns on end, drops by the hop and
// bounces once.
const float kRiseTime = 0.2f;
const float kTurn = 90;
const float kTurnTime = 0.3f;
const float kDropTime = 0.3f;
const float kBounce = 20;
const float kBounceTime = 0.2f;

/// The knife's demonstration stroke: down and back up.
lark::Sequence* stroke() {
    // Goes down and up by the same 100, so the knife ends at the height where it began. It takes
    // 0.2 + 0.3 + 0.2 + 0.3 = 1 second, and a new sequence is made for each use.
    return lark::Sequence::create({
        lark::DelayTime::create(kStrokePause),
        lark::MoveBy::create(kStrokeTime, {0, -kStrokeDepth}),
        lark::DelayTime::create(kStrokePause),
        lark::MoveBy::create(kStrokeTime, {0, kStrokeDepth}),
    });
}

}  // namespace

lark::Scene* CutSingle::scene() { return sceneOf(create()); }

std::vector<std::string> CutSingle::pictures() {
    std::vector<std::string> names = {kBackground, kBoardImage,         kWholeSausageImage, kFingerImage,
                                      kPieceImage, kStandingPieceImage, kKnifeImage};
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures());
}

CutSingle* CutSingle::create() { return lark::createAutoreleased<CutSingle>(); }

float CutSingle::referenceHeight() { return KelVisibleRect::getPosition(kKnifeReference.x, kKnifeReference.y).y; }

bool CutSingle::init() {
    if (!initStation(kBackground)) return false;
    setName("CutSingle");
    float w = KelVisibleRect::getGlvisibleSize().width;
    auto place = [this](const char* file, lark::Vec2 at) {
        lark::Sprite* sprite = NodeHelper::AddSprite(file, this, kZ, -1);
        KelVisibleRect::setPosition(sprite, at.x, at.y);
        return sprite;
    };

    place(kBoardImage, kBoardPlace);
    m_pWholeSausage = place(kWholeSausageImage, kWholeSausagePlace);
    // Zero width hides the sausage; the opening then scales both directions to 1.2 and back to 1.
    m_pWholeSausage->setScaleX(0);
    m_pFirstFinger = place(kFingerImage, kFirstFingerPlace);
    m_pFirstFinger->setOpacity(0);
    m_pSecondFinger = place(kFingerImage, kSecondFingerPlace);
    m_pSecondFinger->setOpacity(0);
    m_pLeftPiece = place(kPieceImage, kLeftPiecePlace);
    m_pMiddlePiece = place(kPieceImage, kMiddlePiecePlace);
    m_pRightPiece = place(kPieceImage, kRightPiecePlace);
    // The pieces lie in place from the start, so showKnife has only to change their opacity.
    for (lark::Sprite* piece : {m_pLeftPiece, m_pMiddlePiece, m_pRightPiece}) piece->setOpacity(0);

    // Just off the right edge until the opening brings it in.
    m_pKnife = makeItem(kKnifeImage, kKnifeTag, kZ, KelVisibleRect::getPosition(w + kKnifeRest.x, kKnifeRest.y));
    m_pKnife->setTouchDelegate(this);

    m_pNext = NextButton::addTo(this, kNextTag, &CutSingle::onBtnClicked);
    setHintButton(m_pNext);
    return true;
}

IdleHint::Move CutSingle::moveOf(const TouchSprite* item) const {
    // After the second cut m_pKnife is null, and without the first test a null item would match
    // it.
    if (!m_pKnife || item != m_pKnife) return {};
    lark::Vec2 knife = IdleHint::worldCentre(m_pKnife);
    // The depth is measured from the resting height, so the target stays put while the knife
    // moves. The box of 80 centred 120 down spans 80 to 160 below rest, and it keeps the knife's x
    // because the knife can only be dragged up and down.
    lark::Vec2 cut = convertToWorldSpace({m_pKnife->positionX(), referenceHeight() - kHintStrokeDepth});
    return IdleHint::Move::drag(knife, IdleHint::around({knife.x, cut.y}, kHintStrokeBox, kHintStrokeBox));
}

// --- life ---------------------------------------------------------------------------------

void CutSingle::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    // The sausage has its full size after 0.2 + 0.2 + 0.1 = 0.5 seconds, the fingers blink from
    // 0.6 to 2.1, and showKnife follows at 2.6. It must stay later than the blinking, as it fades
    // the fingers out.
    m_pWholeSausage->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSausageWait),
        lark::ScaleTo::create(kSausageGrow, kSausageOvershoot),
        lark::ScaleTo::create(kSausageSettle, 1.0f),
    }));
    // One call shows both fingers, so the first finger's sequence has none. It comes before the
    // blinking, which switches visibility and would show nothing at opacity 0.
    m_pSecondFinger->runAction(lark::Sequence::create({
        lark::DelayTime::create(kFingerWait),
        lark::CallFunc::create(this, &CutSingle::showFinger),
        lark::Blink::create(kFingerBlink, kFingerBlinks),
    }));
    m_pFirstFinger->runAction(lark::Sequence::create({
        lark::DelayTime::create(kFingerWait),
        lark::Blink::create(kFingerBlink, kFingerBlinks),
    }));
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kKnifeAfter),
        lark::CallFunc::create(this, &CutSingle::showKnife),
    }));
}

void CutSingle::showFinger() {
    if (m_pFirstFinger) m_pFirstFinger->setOpacity(255);
    if (m_pSecondFinger) m_pSecondFinger->setOpacity(255);
}

void CutSingle::showKnife() {
    if (m_pWholeSausage) {
        // The whole sausage goes in the same call that makes the pieces opaque, so no frame shows
        // both or neither.
        m_pWholeSausage->removeFromParent();
        m_pWholeSausage = nullptr;
    }
    for (lark::Sprite* piece : {m_pLeftPiece, m_pMiddlePiece, m_pRightPiece}) piece->setOpacity(255);
    // Runs over the addresses of the members, so that removeAndForget is handed the member itself
    // and not a loop copy.
    for (lark::Sprite** finger : {&m_pFirstFinger, &m_pSecondFinger}) {
        if (!*finger) continue;
        (*finger)->runAction(lark::Sequence::create({
            lark::FadeOut::create(kFingerFade),
            NodeHelper::removeAndForget(*finger),
        }));
    }
    float w = KelVisibleRect::getGlvisibleSize().width;
    // The knife is opened to touches after 0.4 + 0.5 + 1 = 1.9 seconds, once the demonstration is
    // over.
    m_pKnife->runAction(lark::Sequence::create({
        lark::DelayTime::create(kKnifeWait),
        lark::MoveBy::create(kKnifeSlide, {-w, 0}),
        stroke(),
        lark::CallFunc::create([this] { m_pKnife->setcanTouch(true); }),
    }));
}

// --- touches ------------------------------------------------------------------------------

bool CutSingle::onTouchBegan(lark::Touch* touch) {
    // Forgets the depth of an earlier drag, so a cut has to be made within one touch.
    m_cutDepth = 0;
    return StationLayer::onTouchBegan(touch);
}

void CutSingle::onTouchMoved(lark::Touch* touch) {
    if (!m_pKnife || m_pCurrent != m_pKnife) return;
    lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    float lowest = KelVisibleRect::getDesignOffset().y + origin.y;
    float highest = origin.y + visible.height;
    // Up and down only; the finger's sideways motion is ignored.
    float y = std::clamp(m_pKnife->positionY() + touch->delta().y, lowest, highest);
    m_pKnife->setPosition(m_pKnife->positionX(), y);
    float offset = y - referenceHeight();
    // Written below the threshold only and not cleared when the knife rises again, so a stroke
    // that went deep enough counts even if the finger lifts near the top.
    if (offset < kCutThreshold) m_cutDepth = offset;
}

void CutSingle::itemDropped(TouchSprite* item, lark::Touch*) {
    if (item && item == m_pKnife) knifeDropped();
}

void CutSingle::knifeDropped() {
    // Where the knife stands at the lift, which may differ from m_cutDepth: this value serves the
    // way back, the other decides whether there was a cut. Let go 70 under the resting height,
    // current is −70 and the knife moves up by 70.
    float current = m_pKnife->positionY() - referenceHeight();
    lark::log("the yydalt1 is %.2f", m_cutDepth);
    lark::log("the dalt1 is %.2f", current);
    if (!(m_cutDepth < kCutThreshold)) {
        m_pKnife->runAction(lark::MoveBy::create(kKnifeBack, {0, -current}));
        return;
    }
    SoundPlayer::getInstance()->cuthotdogGroundMusic();
    m_cutDepth = 0;
    if (m_cutStage == kFirstCutStage)
        firstCut(current);
    else
        secondCut(current);
}

void CutSingle::firstCut(float current) {
    m_pKnife->setcanTouch(false);
    m_pKnife->runAction(lark::Sequence::create({
        lark::MoveBy::create(kKnifeBack, {0, -current}),
        lark::DelayTime::create(kStrokePause),
        lark::MoveBy::create(kToSecondPlaceTime, {kToSecondPlace, 0}),
    }));
    // Runs beside the sequence above, on the same knife. That one ends after 0.3 + 0.2 + 0.3 = 0.8
    // seconds and this one first moves the knife at 1.4 + 0.2 = 1.6; if they overlapped, the
    // stroke would slant. Touches return at 2.4.
    m_pKnife->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSecondShowWait - kStrokePause),
        stroke(),
        lark::CallFunc::create([this] { m_pKnife->setcanTouch(true); }),
    }));
    runPieceAnimation(m_pLeftPiece, kFirstPieceWait, true);
    // Can be set at once, although the knife is still travelling, because no new drag can start
    // until its showing ends.
    m_cutStage = kSecondCutStage;
}

void CutSingle::secondCut(float current) {
    float w = KelVisibleRect::getGlvisibleSize().width;
    m_pKnife->setcanTouch(false);
    stopOffering(m_pKnife);
    m_pKnife->runAction(lark::Sequence::create({
        lark::MoveBy::create(kKnifeBack, {0, -current}),
        lark::MoveBy::create(kKnifeLeave, {w, 0}),
        lark::RemoveSelf::create(),
    }));
    // From here on the knife is as good as gone: nothing may reach it.
    m_pKnife->setTouchDelegate(nullptr);
    m_pKnife = nullptr;
    // Both pieces hop at the same moments, so the sound is left to the middle one; otherwise it
    // would play twice at once.
    runPieceAnimation(m_pRightPiece, kLastPiecesWait, false);
    runPieceAnimation(m_pMiddlePiece, kLastPiecesWait, true);
    // The pieces are at rest after 0.6 + 0.2 + 0.3 + 0.3 + 0.2 + 0.2 = 1.8 seconds, 0.7 before the
    // button comes up.
    m_pNext->runAction(lark::Sequence::create({
        lark::DelayTime::create(kNextWait),
        lark::CallFuncN::create([](lark::Node* next) { NextButton::comeUp(next); }),
    }));
}

// --- steps --------------------------------------------------------------------------------

float CutSingle::hopHeight() const {
    // The drop that takes a piece raised by half its length to the standing height. Lying at 238.5
    // with a length of 200, it rises to 338.5, and to stand at 295.5 it must drop 43. The middle
    // piece serves as the measure for all three.
    return m_pMiddlePiece->positionY() + m_pMiddlePiece->contentSize().width * 0.5f -
           KelVisibleRect::getPosition(kStandingPiece.x, kStandingPiece.y).y;
}

void CutSingle::runPieceAnimation(lark::Sprite* piece, float wait, bool hopSound) {
    std::vector<lark::FiniteTimeAction*> steps = {
        lark::DelayTime::create(wait),
        lark::MoveBy::create(kRiseTime, {0, piece->contentSize().width * 0.5f}),
        lark::CallFuncN::create(this, &CutSingle::ChangeTexture),
        lark::RotateBy::create(kTurnTime, kTurn),
    };
    // The sound is optional and belongs between the turn and the drop, which is why the steps are
    // gathered in a vector first.
    if (hopSound) steps.push_back(lark::CallFunc::create(this, &CutSingle::playJumpMusic));
    // Read while the list is built, not when the drop starts, so the middle piece must still be
    // lying in its place; secondCut meets this, as its pieces wait before they move.
    steps.push_back(lark::MoveBy::create(kDropTime, {0, -hopHeight()}));
    steps.push_back(lark::MoveBy::create(kBounceTime, {0, kBounce}));
    steps.push_back(lark::MoveBy::create(kBounceTime, {0, -kBounce}));
    piece->runAction(lark::Sequence::create(steps));
}

void CutSingle::ChangeTexture(lark::Node* piece) {
    // Called with the node whose sequence is running, so one method serves the three pieces. It
    // comes between the rise and the turn, so the new picture is the one that is turned by 90
    // degrees.
    if (auto* sprite = dynamic_cast<lark::Sprite*>(piece)) setLook(sprite, kStandingPieceImage, "sausage piece");
}

void CutSingle::playJumpMusic() { SoundPlayer::getInstance()->jumpGroundMusic(); }

void CutSingle::runForeverAnimation(lark::Node* button) { NextButton::pulse(button ? button : m_pNext); }

void CutSingle::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    auto* node = dynamic_cast<lark::Node*>(sender);
    // The tag and the flag are tested after the sound, so a refused press still clicks. The flag
    // keeps a second press from asking for the next step again.
    if (!node || node->tag() != kNextTag || m_bLeaving) return;
    m_bLeaving = true;
    GameController::getInstance()->runNextStep(GameController::Stop::CutSingle);
}
