/*
 * Runs the slicing of a tomato with two draggable items that take turns. init places the pieces
 * off screen and onEnterTransitionDidFinish brings them in, after which the tomato can be dragged.
 * Laying it on the board locks it and wakes the knife through playKnifeAnimation; a knife dropped
 * close enough glides home and then calls ChangetomatoTexture. The tomato's tag holds the progress
 * and is read both there and in itemDropped, so look, tag and touch state have to change together.
 * After the second cut the knife goes, the tomato can be picked up again, and its drop on the
 * plate brings up the next button.
 */
#include "kitchen/burger/CutTomato.h"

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
// As long as the board's slide, so the plate and the tomato start to fall when the board and the
// knife have arrived.
const float kPlateWait = 0.5f;
const float kPlateDrop = 0.5f;
const float kTomatoSettle = 0.3f;
const float kShakeTime = 0.3f;
const float kShakeStrength = 5;
// The shake step takes no time in a sequence, so this wait has to outlast the 0.3 s shake itself;
// touches are allowed 0.2 s after it ends.
const float kReadyAfterShake = 0.5f;
const float kCarry = 0.3f;
const float kKnifeHomeTime = 0.3f;
const float kNextWait = 0.3f;
// The hint lays the knife's centre this close to the tomato's (well inside the cut square).
const float kKnifeHintSquare = 100;

/// The shake every station uses here: an instant step that keeps its place in a sequence.
lark::FiniteTimeAction* stillShake() { return Shake::create(kShakeTime, kShakeStrength, false); }

lark::Vec2 boardSpot() { return KelVisibleRect::getPosition(kBoardSpot.x, kBoardSpot.y); }
lark::Vec2 knifeHome() { return KelVisibleRect::getPosition(kKnifeHome.x, kKnifeHome.y); }

}  // namespace

lark::Scene* CutTomato::scene() { return sceneOf(create()); }

std::vector<std::string> CutTomato::pictures() {
    std::vector<std::string> names = {kBackground,   kPlateImage, kTomatoImage, kCutOnceImage,
                                      kSlicedImage, kServedImage, kBoardImage, kKnifeImage};
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures());
}

CutTomato* CutTomato::create() { return lark::createAutoreleased<CutTomato>(); }


lark::Rect CutTomato::cutSquare() const {
    lark::Vec2 at = m_pTomato->position();
    // Built from the tomato's position at the time of the call, so it follows the tomato. On the
    // board at (504.5, 332.5) in design points it spans 404.5 to 604.5 across and 232.5 to 432.5
    // in height. The knife's home at x 690.5 lies outside, so letting go of the knife there makes
    // no cut.
    return {at.x - kCutSquare / 2, at.y - kCutSquare / 2, kCutSquare, kCutSquare};
}

bool CutTomato::init() {
    if (!initStation(kBackground)) return false;
    setName("CutTomato");
    lark::Size visible = KelVisibleRect::getGlvisibleSize();

    m_pPlate = NodeHelper::AddSprite(kPlateImage, this, kBackZ, -1);
    KelVisibleRect::setPosition(m_pPlate, kPlatePlace.x, kPlatePlace.y);
    // Taken while the plate stands at its working place. The next line lifts the plate off screen,
    // and a centre read after that would put the tomato's home up there too.
    lark::Vec2 c = centreOf(m_pPlate);
    KelVisibleRect::setPosition(m_pPlate, kPlatePlace.x, visible.height + kPlatePlace.y);

    // Made at their homes, then waiting off screen: the tomato one screen higher, the knife one
    // screen to the right.
    m_pTomato = makeItem(kTomatoImage, kWholeTomatoTag, kTomatoZ, c);
    m_pTomato->setPosition(c + lark::Vec2(0, visible.height));
    m_pTomato->setScale(kTomatoScale);

    m_pBoard = NodeHelper::AddSprite(kBoardImage, this, kBackZ, -1);
    KelVisibleRect::setPosition(m_pBoard, visible.width + kBoardPlace.x, kBoardPlace.y);

    m_pKnife = makeItem(kKnifeImage, kKnifeTag, kKnifeZ, knifeHome());
    m_pKnife->setPosition(knifeHome() + lark::Vec2(visible.width, 0));
    m_pKnife->setTouchDelegate(this);

    m_pNext = NextButton::addTo(this, kNextTag, &CutTomato::onBtnClicked);
    setTarget(m_pTomato, m_pBoard);
    setHintButton(m_pNext);
    return true;
}

IdleHint::Move CutTomato::moveOf(const TouchSprite* item) const {
    if (item != m_pKnife) return StationLayer::moveOf(item);
    // The drag is shown from the knife's centre because that is the point itemDropped tests, and
    // the hint's 100 is half the side of the cut square.
    return IdleHint::Move::drag(IdleHint::worldCentre(m_pKnife),
                                IdleHint::around(IdleHint::worldCentre(m_pTomato), kKnifeHintSquare,
                                                 kKnifeHintSquare));
}

// --- life ---------------------------------------------------------------------------------

void CutTomato::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    m_pBoard->runAction(lark::MoveBy::create(kBoardSlide, {-visible.width, 0}));
    m_pKnife->runAction(lark::MoveBy::create(kBoardSlide, {-visible.width, 0}));
    m_pPlate->runAction(lark::Sequence::create({
        lark::DelayTime::create(kPlateWait),
        lark::MoveBy::create(kPlateDrop, {0, -visible.height}),
    }));
    // The same wait and drop as the plate's keep the two together on the way down. The tomato can
    // be picked up 0.5 + 0.5 + 0.3 + 0.5 = 1.8 s after the transition ends.
    m_pTomato->runAction(lark::Sequence::create({
        lark::DelayTime::create(kPlateWait),
        lark::MoveBy::create(kPlateDrop, {0, -visible.height}),
        lark::DelayTime::create(kTomatoSettle),
        stillShake(),
        lark::DelayTime::create(kReadyAfterShake),
        lark::CallFunc::create([this] { m_pTomato->setcanTouch(true); }),
    }));
}

// --- touches ------------------------------------------------------------------------------

void CutTomato::itemDropped(TouchSprite* item, lark::Touch*) {
    switch (item->tag()) {
        case kWholeTomatoTag:
            if (!ItemDrop::landsOn(m_pTomato, m_pBoard)) {
                sendHome(m_pTomato, kCarry);
                break;
            }
            // Lying on the board it is cut, not carried: out of the pickable list.
            SoundPlayer::getInstance()->gamerightGroundMusic();
            // With the home moved to the board first, the sendHome below becomes the glide onto
            // the board, and a later miss with the sliced tomato returns there as well. The knife
            // is woken when the glide ends.
            setHome(m_pTomato, boardSpot());
            sendHome(m_pTomato, kCarry, [this] { playKnifeAnimation(); });
            m_pTomato->setcanTouch(false);
            stopOffering(m_pTomato);
            break;
        case kKnifeTag: {
            lark::Rect square = cutSquare();
            lark::Vec2 knife = ItemDrop::centreIn(item, m_pTomato);
            lark::log("the rect is %.2f, %.2f, %.2f, %.2f", square.origin.x, square.origin.y,
                      square.size.width, square.size.height);
            lark::log("the point is %.2f, %.2f", knife.x, knife.y);
            // The hit is judged with the knife where it was let go, but the cut shows when the 0.3
            // s glide home is over. Either way the knife stays touchable for another try.
            if (square.containsPoint(knife))
                sendHome(item, kKnifeHomeTime, [this] { ChangetomatoTexture(); });
            else
                sendHome(item, kKnifeHomeTime);
            break;
        }
        case kSlicedTag:
            if (!ItemDrop::landsOn(m_pTomato, m_pPlate)) {
                sendHome(m_pTomato, kCarry);
                break;
            }
            SoundPlayer::getInstance()->gamerightGroundMusic();
            setTomatoLook(kServedImage);
            m_pTomato->setcanTouch(false);
            m_pTomato->runAction(lark::MoveTo::create(kCarry, centreOf(m_pPlate)));
            // The wait equals the 0.3 s carry, so the button comes up as the tomato reaches the
            // plate.
            m_pNext->runAction(lark::Sequence::create({
                lark::DelayTime::create(kNextWait),
                lark::CallFuncN::create([](lark::Node* next) { NextButton::comeUp(next); }),
            }));
            stopOffering(m_pTomato);
            break;
        default: break;
    }
}

// --- steps --------------------------------------------------------------------------------

void CutTomato::playKnifeAnimation() {
    m_pKnife->runAction(lark::Sequence::create({
        stillShake(),
        lark::DelayTime::create(kReadyAfterShake),
        lark::CallFunc::create([this] {
            if (m_pKnife) m_pKnife->setcanTouch(true);
        }),
    }));
}

void CutTomato::setTomatoLook(const char* file) { setLook(m_pTomato, file, "tomato"); }

void CutTomato::makeTomatoPickable() {
    m_pTomato->runAction(lark::Sequence::create({
        lark::DelayTime::create(kTomatoSettle),
        stillShake(),
        lark::DelayTime::create(kReadyAfterShake),
        lark::CallFunc::create([this] { m_pTomato->setcanTouch(true); }),
    }));
    // The tomato is back in the list at once but refuses touches until the sequence above unlocks
    // it after 0.3 + 0.5 = 0.8 s.
    offerAgain(m_pTomato);
}

void CutTomato::ChangetomatoTexture() {
    // The tag counts the cuts: whole becomes cut once, cut once becomes sliced. A call on a sliced
    // tomato changes nothing.
    switch (m_pTomato->tag()) {
        case kWholeTomatoTag:
            setTomatoLook(kCutOnceImage);
            m_pTomato->setTag(kCutOnceTag);
            SoundPlayer::getInstance()->cuthotdogGroundMusic();
            break;
        case kCutOnceTag:
            setTomatoLook(kSlicedImage);
            m_pTomato->setTag(kSlicedTag);
            // The target turns to the plate while the home stays on the board, so the tomato is
            // drawn to one and falls back to the other.
            setTarget(m_pTomato, m_pPlate);
            m_pTomato->setcanTouch(false);
            makeTomatoPickable();
            // The knife's work is done: it vanishes, but stays in the list refusing touches.
            if (m_pKnife) {
                m_pKnife->setcanTouch(false);
                m_pKnife->runAction(lark::Sequence::create({
                    lark::FadeOut::create(0),
                    NodeHelper::removeAndForget(m_pKnife),
                }));
            }
            SoundPlayer::getInstance()->cuthotdogGroundMusic();
            break;
        default: break;
    }
}

void CutTomato::runForeverAnimation(lark::Node*) { NextButton::pulse(m_pNext); }

void CutTomato::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    // The cast yields null for a null sender too, so the tag is read from a real node or not at
    // all.
    auto* node = dynamic_cast<lark::Node*>(sender);
    if (node && node->tag() == kNextTag)
        GameController::getInstance()->runNextStep(GameController::Stop::CutTomato);
}
