/*
 * A hot dog is put together in three drags, where finishing one step unlocks the next tool. init
 * builds the pieces hidden or out of place, and the opening animations bring them in and end by
 * enabling the knife. A long enough knife stroke opens the bun and frees the sausage, the sausage
 * dropped into the bun brings the bottle, and a long enough mustard line brings the next button,
 * share bar and celebration. m_pCurrent is the tool being dragged: onTouchMoved moves it by its
 * own rule, itemDropped judges the release. The knife and bottle pointers become null as those
 * tools leave.
 */
#include "kitchen/hotdog/MakeHotdog.h"

#include <algorithm>
#include <cmath>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "hotdog_image/bg_hotdog1.jpg";
const char* const kServingPlateImage = "hotdog_image/plate1.png";
const char* const kBoardPlateImage = "hotdog_image/plate2.png";
const char* const kBunImage = "hotdog_image/bun1.png";
const char* const kOpenBunImage = "hotdog_image/bun.png";
const char* const kBottleImage = "hotdog_image/yellow mustard1.png";
const char* const kSausageImage = "hotdog_image/suasage big.png";
const char* const kKnifeImage = "hotdog_image/knife2.png";
const char* const kMustardImage = "hotdog_image/mustard.png";
const char* const kMaskImage = "hotdog_image/mask.png";
const char* const kHolderImage = "hotdog_image/transparent.png";

// Layout (design points). The serving plate waits 500 to the left, the board plate one
// visible height up and the bottle 300 to the right until the opening brings them in.
const lark::Vec2 kServingPlatePlace(144.5f, 335.5f);
const float kServingPlateAway = 500;
const lark::Vec2 kBoardPlatePlace(558.5f, 253.5f);
const lark::Vec2 kBunPlace(589.5f, 282);
const lark::Vec2 kBottlePlace(969.5f, 339.5f);
const float kBottleAway = 300;
const lark::Vec2 kKnifeRest(769.5f, 182);
const lark::Vec2 kSausageOnPlate(0, 20);   // from the plate's centre
const lark::Vec2 kMustardPlace(549.5f, 285);
const lark::Vec2 kSweepStart(445, 409);
const lark::Vec2 kSausageInBun(559.5f, 287);
// The bun's opening, in the bun picture's own points: lower-left corner and size.
const lark::Vec2 kOpeningCorner(151, 43);
const lark::Size kOpeningSize(170, 108);

const int kZ = 0;
const int kBottleZ = 20;
// Over the bun and sausage at 0, yet under the bottle at 20 that draws it.
const int kMustardZ = 15;
const int kMustardDrawnZ = 1;   // the render texture inside the line's holder

// Sizes of the sausage: on its plate, lifted, and back on the plate after a miss.
const float kSausageOnPlateScale = 0.4761905f;
const float kSausageGrowScale = 0.5f;
const float kSausageBackScale = 0.4545454f;

// The opening (seconds).
const float kBoardDrop = 0.3f;
const float kBunWait = 0.4f;
const float kBunGrow = 0.2f;
const float kBunOvershoot = 1.1f;
const float kSettle = 0.1f;
const float kPlateWait = 0.6f;
const float kSlide = 0.3f;
const float kSausageWait = 0.9f;
const float kSausageGrow = 0.2f;
const float kBottleWait = 1.2f;
const float kKnifeWait = 1.8f;
const float kKnifeGrow = 0.2f;
const float kKnifeOvershoot = 1.1f;
const float kKnifePause = 0.3f;
const float kKnifeStroke = 300;

// The cut.
const float kKnifeFadeWait = 0.1f;
const float kKnifeFade = 0.1f;
const float kBunOpensAfter = 0.25f;
const float kSausageReadyWait = 1;
const float kSausageShake = 0.5f;
const float kSausageShakeStrength = 5;
const float kSausageReadyAfterShake = 0.1f;

// Filling and the mustard.
const float kCarry = 0.3f;
const float kBackToPlateShrink = 0.2f;
const float kPlateLeaveWait = 0.3f;
const float kPlateLeave = 300;
const float kBottleComeWait = 0.5f;
const float kBottleTurn = 0.3f;
// Degrees. The bottle turns to this angle before the sweep and by its negative afterwards, so it
// leaves at 0 again.
const float kUpsideDown = -150;
const float kBottlePause = 0.1f;
const float kSweepShow = 400;
const float kSweepShowTime = 0.4f;
const float kBottleLeavePause = 0.2f;
const float kBottleLeave = 0.3f;
const float kNextWait = 1;
const float kBarWait = 1.3f;   // from the finished line; the drop itself is the bar's
// The hint's knife and bottle strokes end in boxes this big, a little past the lengths needed.
const float kHintStrokeBox = 80;
// The celebration of the finished hot dog: sparkles over it (kept in its colours), under the
// next button and the share bar.
const int kDarkZ = 25;
const int kParticlesZ = 26;
// How far beyond the required distance the hint's strokes are aimed, so that a player who copies
// them passes the threshold.
const float kHintStrokePast = 60;

}  // namespace

lark::Scene* MakeHotdog::scene() { return sceneOf(create()); }

// The mustard, mask and holder pictures are first used in the middle of a sweep, so they belong
// here as much as those init loads. A picture added to the constants above has to be added to this
// list too.
std::vector<std::string> MakeHotdog::pictures() {
    std::vector<std::string> names = {kBackground,     kServingPlateImage, kBoardPlateImage, kBunImage,
                                      kOpenBunImage,   kBottleImage,       kSausageImage,    kKnifeImage,
                                      kMustardImage,   kMaskImage,         kHolderImage};
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures(), ShareBar::pictures(),
                              Celebration::pictures());
}

MakeHotdog* MakeHotdog::create() { return lark::createAutoreleased<MakeHotdog>(); }

MakeHotdog::MakeHotdog() : ShareScene(this) {}

lark::Vec2 MakeHotdog::knifeRest() { return KelVisibleRect::getPosition(kKnifeRest.x, kKnifeRest.y); }

lark::Vec2 MakeHotdog::sweepStart() { return KelVisibleRect::getPosition(kSweepStart.x, kSweepStart.y); }

// The area in the layer's own space, where the sausage's position is measured. The corner follows
// the bun through world space, but the size is used unscaled, so the result fits a bun at scale 1,
// as it is once the opening has settled.
lark::Rect MakeHotdog::dropArea() const {
    lark::Vec2 corner = convertToNodeSpace(m_pBun->convertToWorldSpace(kOpeningCorner));
    return {corner.x, corner.y, kOpeningSize.width, kOpeningSize.height};
}

// Null until the first sweep draws something. A longer sweep replaces the node, so look it up
// again instead of keeping the pointer.
lark::Node* MakeHotdog::getMustardLine() const { return getChildByTag(kMustardTag); }

bool MakeHotdog::init() {
    if (!initStation(kBackground)) return false;
    setName("MakeHotdog");
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    auto place = [this](const char* file, lark::Vec2 at) {
        lark::Sprite* sprite = NodeHelper::AddSprite(file, this, kZ, -1);
        KelVisibleRect::setPosition(sprite, at.x, at.y);
        return sprite;
    };

    m_pServingPlate = place(kServingPlateImage, kServingPlatePlace);
    // Taken before the plate is moved aside, so it is the plate's final place. The sausage is laid
    // out from it, and sausageDropped falls back on it when the plate has gone.
    m_plateCentre = centreOf(m_pServingPlate);
    // The pieces are first placed where they will end and then shifted away. The opening moves
    // them by relative steps, so the shift here and the step there must stay equal and opposite:
    // 500 left now, 500 right later.
    m_pServingPlate->setPosition(m_pServingPlate->position() - lark::Vec2(kServingPlateAway, 0));

    m_pBoardPlate = place(kBoardPlateImage, kBoardPlatePlace);
    m_pBoardPlate->setPosition(m_pBoardPlate->position() + lark::Vec2(0, visible.height));

    m_pBun = place(kBunImage, kBunPlace);
    m_pBun->setScale(0);

    m_pBottle = makeItem(kBottleImage, kBottleTag, kBottleZ,
                         KelVisibleRect::getPosition(kBottlePlace.x + kBottleAway, kBottlePlace.y));
    m_pSausage = makeItem(kSausageImage, kSausageTag, kZ, m_plateCentre + kSausageOnPlate);
    m_pSausage->setScale(0);
    m_pSausage->setTouchDelegate(this);
    m_pKnife = makeItem(kKnifeImage, kKnifeTag, kZ, knifeRest());
    m_pKnife->setScale(0);
    // Drawn in the order made (the knife over the bun), asked in this order.
    setTouchOrder({m_pKnife, m_pBottle, m_pSausage});

    m_pNext = NextButton::addTo(this, kNextTag, &MakeHotdog::onBtnClicked, kNextMenuZ);

    // Above the screen until the finished line drops it in.
    ShareBar::Config bar;
    bar.menuZOrder = kShareMenuZ;
    // Runs when the bar asks for the list, not now, and captures this, so it reads m_pNext as it
    // is at that moment.
    bar.hiddenInPhotos = [this] { return std::vector<lark::Node*>{m_pNext}; };
    addShareBar(bar, kBarWait, Drop::WhenAsked);
    setHintButton(m_pNext);
    return true;
}

// Answers in world points, while knifeRest, sweepStart and dropArea are in layer points, hence the
// conversions. The knife is shown going left and the bottle going right, both at their present
// height; the sausage goes to the bun's opening. An unknown item gets an empty move.
IdleHint::Move MakeHotdog::moveOf(const TouchSprite* item) const {
    lark::Vec2 at = IdleHint::worldCentre(item);
    if (item == m_pKnife) {
        lark::Vec2 cut = convertToWorldSpace(knifeRest() - lark::Vec2(kCutDistance + kHintStrokePast, 0));
        return IdleHint::Move::drag(at, IdleHint::around({cut.x, at.y}, kHintStrokeBox, kHintStrokeBox));
    }
    if (item == m_pBottle) {
        lark::Vec2 end = convertToWorldSpace(sweepStart() + lark::Vec2(kFinishedLine + kHintStrokePast, 0));
        return IdleHint::Move::drag(at, IdleHint::around({end.x, at.y}, kHintStrokeBox, kHintStrokeBox));
    }
    if (item == m_pSausage) {
        lark::Rect area = dropArea();
        return IdleHint::Move::drag(at, lark::Rect(convertToWorldSpace(area.origin), area.size));
    }
    return {};
}

// --- life ---------------------------------------------------------------------------------

void MakeHotdog::onEnter() {
    StationLayer::onEnter();
    GameController* game = GameController::getInstance();
    // Raises the level and never lowers it, so coming back here with a higher level keeps that
    // level.
    if (game->getFoodLevel() < kOpensFoodLevel) game->setFoodlevel(kOpensFoodLevel);
}

// The animations start together and are staggered by their delays: the board lands at 0.3 s, the
// bun has settled at 0.7, the serving plate is in at 0.9, the sausage has settled at 1.2 and the
// bottle is in at 1.5. Changing one delay does not shift the others.
void MakeHotdog::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    lark::Size visible = KelVisibleRect::getGlvisibleSize();
    m_pBoardPlate->runAction(lark::MoveBy::create(kBoardDrop, {0, -visible.height}));
    m_pBun->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBunWait),
        lark::ScaleTo::create(kBunGrow, kBunOvershoot),
        lark::ScaleTo::create(kSettle, 1.0f),
    }));
    m_pServingPlate->runAction(lark::Sequence::create({
        lark::DelayTime::create(kPlateWait),
        lark::MoveBy::create(kSlide, {kServingPlateAway, 0}),
    }));
    m_pSausage->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSausageWait),
        lark::ScaleTo::create(kSausageGrow, kSausageGrowScale),
        lark::ScaleTo::create(kSettle, kSausageOnPlateScale),
    }));
    m_pBottle->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBottleWait),
        lark::MoveBy::create(kSlide, {-kBottleAway, 0}),
    }));
    // The knife shows its stroke before it can be touched: 1.8 + 0.2 + 0.1 + 0.3 + 0.3 + 0.3 makes
    // it usable 3 seconds after the opening starts. The two opposite moves cancel out, which
    // leaves it at its resting place, from which the cut is measured.
    m_pKnife->runAction(lark::Sequence::create({
        lark::DelayTime::create(kKnifeWait),
        lark::ScaleTo::create(kKnifeGrow, kKnifeOvershoot),
        lark::ScaleTo::create(kSettle, 1.0f),
        lark::DelayTime::create(kKnifePause),
        lark::MoveBy::create(kSlide, {-kKnifeStroke, 0}),
        lark::MoveBy::create(kSlide, {kKnifeStroke, 0}),
        lark::CallFunc::create([this] {
            if (m_pKnife) m_pKnife->setcanTouch(true);
        }),
    }));
}

// --- touches ------------------------------------------------------------------------------

void MakeHotdog::itemPicked(TouchSprite* item) {
    // Lets the squeeze sound play once more in the new drag; moveBottle sets the flag again at the
    // first new stretch of line.
    m_bSqueezing = false;
    // Full size while carried. A miss shrinks it again in sausageDropped; in the bun it keeps this
    // size.
    if (item == m_pSausage) m_pSausage->setScale(1);
}

void MakeHotdog::onTouchMoved(lark::Touch* touch) {
    // A cut clears m_pCurrent in the middle of a drag, so the rest of that finger's moves end
    // here.
    if (!m_pCurrent || !m_pCurrent->getTouchEnble()) return;
    if (m_pCurrent == m_pKnife)
        moveKnife(touch);
    else if (m_pCurrent == m_pBottle)
        moveBottle(touch);
    else if (m_pCurrent == m_pSausage)
        m_pSausage->myTouchMoved(touch, touch->location());
}

void MakeHotdog::moveKnife(lark::Touch* touch) {
    // Sideways only, inside the band, a design range fitted like every other position: raw
    // layer points would put the knife's rest outside it on a wide screen.
    float leftmost = KelVisibleRect::getPosition(kKnifeLeftmost, kKnifeRest.y).x;
    float rightmost = KelVisibleRect::getPosition(kKnifeRightmost, kKnifeRest.y).x;
    // The finger's step is added to the knife's place, so the knife does not jump to the finger.
    // Clamping keeps it in the band however far the finger goes.
    float x = std::clamp(m_pKnife->positionX() + touch->delta().x, leftmost, rightmost);
    m_pKnife->setPosition(x, m_pKnife->positionY());
    // Counts the distance from rest in either direction and does not wait for the finger to lift.
    // The cut sets m_pKnife to null, so nothing after this call may use it.
    if (std::fabs(x - knifeRest().x) > kCutDistance) cutTheBun();
}

void MakeHotdog::cutTheBun() {
    m_pKnife->setcanTouch(false);
    SoundPlayer::getInstance()->cuthotdogGroundMusic();
    // The drag ends here although the finger is still down; without this, later moves would still
    // be handed to a tool that is about to be removed.
    m_pCurrent = nullptr;
    stopOffering(m_pKnife);
    m_pKnife->runAction(lark::Sequence::create({
        lark::DelayTime::create(kKnifeFadeWait),
        lark::FadeOut::create(kKnifeFade),
        lark::RemoveSelf::create(),
    }));
    // The node fades and removes itself after 0.2 s, but the pointer is given up at once, after
    // its last use above. The checks on m_pKnife elsewhere rely on this.
    m_pKnife = nullptr;
    // At 0.25 s, just after the knife has gone at 0.2 s, so the bun is seen to open with nothing
    // over it.
    m_pBun->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBunOpensAfter),
        lark::CallFunc::create([this] { setLook(m_pBun, kOpenBunImage, "bun"); }),
    }));
    // The shake draws the eye to the next tool. The sausage can be touched 1 + 0.5 + 0.1 = 1.6
    // seconds after the cut, well after the bun has opened.
    m_pSausage->runAction(lark::Sequence::create({
        lark::DelayTime::create(kSausageReadyWait),
        Shake::create(kSausageShake, kSausageShakeStrength, false),
        lark::DelayTime::create(kSausageReadyAfterShake),
        lark::CallFunc::create([this] { m_pSausage->setcanTouch(true); }),
    }));
}

// The bottle moves sideways by the finger's steps, with a limit on the left and none here on the
// right. The line's length is the bottle's distance to the right of the sweep's start. Swept to
// 120, back to 80 and on to 130, it draws at 120, leaves the line alone on the way back, and draws
// again once past 120.
void MakeHotdog::moveBottle(lark::Touch* touch) {
    float leftmost = KelVisibleRect::getOriginalPoint().x + KelVisibleRect::getDesignOffset().x;
    float x = std::max(m_pBottle->positionX() + touch->delta().x, leftmost);
    m_pBottle->setPosition(x, m_pBottle->positionY());
    float sweep = x - sweepStart().x;
    // Only a new longest sweep draws: going back over the line leaves it as it is.
    if (sweep > 0 && sweep > m_mustardLength) {
        // Once per drag, at the first stretch that lengthens the line, not at every move.
        if (!m_bSqueezing) SoundPlayer::getInstance()->squeezeGroundMusic();
        m_bSqueezing = true;
        m_mustardLength = sweep;
        getTextureBylength(sweep);
    }
}

// The touch is not looked at, so an interrupted drag with a null touch is judged like a lift.
void MakeHotdog::itemDropped(TouchSprite* tool, lark::Touch*) {
    if (!tool) return;
    if (tool == m_pSausage)
        sausageDropped();
    else if (tool == m_pBottle)
        bottleDropped();
    // A knife let go before the cut stays where it is.
}

void MakeHotdog::sausageDropped() {
    // Once in the bun it stays there; the serving plate may be gone by then.
    if (m_bSausageInBun) return;
    // Tests the sausage's position, a single point, not its outline: a sausage that merely
    // overlaps the opening is a miss.
    if (dropArea().containsPoint(m_pSausage->position())) {
        m_bSausageInBun = true;
        SoundPlayer::getInstance()->selectGroundMusic();
        m_pSausage->setcanTouch(false);
        stopOffering(m_pSausage);
        m_pSausage->runAction(lark::MoveTo::create(kCarry, KelVisibleRect::getPosition(kSausageInBun.x, kSausageInBun.y)));
        m_pServingPlate->runAction(lark::Sequence::create({
            lark::DelayTime::create(kPlateLeaveWait),
            lark::MoveBy::create(kSlide, {-kPlateLeave, 0}),
            NodeHelper::removeAndForget(m_pServingPlate),
        }));
        // The bottle comes over, tips and shows a sweep of 400 to the right and back. That brings
        // it to the sweep's start, where the length counts from 0, and it can be touched 2 seconds
        // after the drop.
        m_pBottle->runAction(lark::Sequence::create({
            lark::DelayTime::create(kBottleComeWait),
            lark::MoveTo::create(kCarry, sweepStart()),
            lark::RotateTo::create(kBottleTurn, kUpsideDown),
            lark::DelayTime::create(kBottlePause),
            lark::MoveBy::create(kSweepShowTime, {kSweepShow, 0}),
            lark::MoveBy::create(kSweepShowTime, {-kSweepShow, 0}),
            lark::CallFunc::create([this] {
                if (m_pBottle) m_pBottle->setcanTouch(true);
            }),
        }));
        return;
    }
    // A miss leaves the sausage touchable, so it can be tried again. The glide home and the
    // shrinking run side by side as separate actions.
    lark::Vec2 home = (m_pServingPlate ? centreOf(m_pServingPlate) : m_plateCentre) + kSausageOnPlate;
    m_pSausage->runAction(lark::MoveTo::create(kCarry, home));
    m_pSausage->runAction(lark::ScaleTo::create(kBackToPlateShrink, kSausageBackScale));
}

// Judged on release: a line that becomes long enough during a drag finishes nothing until the
// finger lifts. A length of exactly kFinishedLine is enough. The flag keeps the ending from
// running twice.
void MakeHotdog::bottleDropped() {
    // A shorter line leaves the bottle where it was let go, to be swept on.
    if (m_bLineDone || m_mustardLength < kFinishedLine) return;
    m_bLineDone = true;
    // A whole visible width to the right takes the bottle out of view from wherever it was let go.
    float w = KelVisibleRect::getGlvisibleSize().width;
    SoundPlayer::getInstance()->selectGroundMusic();
    m_pBottle->setcanTouch(false);
    stopOffering(m_pBottle);
    m_pBottle->runAction(lark::Sequence::create({
        lark::RotateBy::create(kBottleTurn, -kUpsideDown),
        lark::DelayTime::create(kBottleLeavePause),
        lark::MoveBy::create(kBottleLeave, {w, 0}),
        lark::RemoveSelf::create(),
    }));
    // Only after the actions above have been started through it; the node removes itself when they
    // end, 0.8 s later.
    m_pBottle = nullptr;
    // The button comes at 1 s, when the bottle has left, and the bar follows at 1.3 s.
    m_pNext->runAction(lark::Sequence::create({
        lark::DelayTime::create(kNextWait),
        lark::CallFuncN::create([](lark::Node* next) { NextButton::comeUp(next); }),
    }));
    dropShareBar();
    Celebration::Config party{kDarkTag, kDarkZ, kParticlesTag, kParticlesZ};
    party.darken = false;
    Celebration::run(this, party);
}

// --- steps --------------------------------------------------------------------------------

void MakeHotdog::getTextureBylength(float length) {
    lark::Texture2D* lineTexture = lark::TextureCache::instance()->addImage(kMustardImage);
    if (!lineTexture) {
        lark::log("MakeHotdog: the mustard line \"%s\" is missing; no line is drawn", kMustardImage);
        return;
    }
    lark::Sprite* line = lark::Sprite::createWithTexture(lineTexture);
    lark::Size size = line->contentSize();
    lark::Vec2 centre(size.width / 2, size.height / 2);

    // A transparent holder of the line's size; the drawn line sits in it.
    auto* holder = lark::createAutoreleased<lark::Sprite>();
    if (!holder || !holder->initWithFile(kHolderImage, lark::Rect(0, 0, size.width, size.height))) {
        lark::log("MakeHotdog: the holder \"%s\" cannot be made; the line stays as it was", kHolderImage);
        return;
    }
    line->setPosition(centre);
    line->setFlipY(true);
    // A child just for the drawing, so that it is placed within the holder; it is removed again
    // below and only the drawn copy stays visible.
    holder->addChild(line);
    lark::RenderTexture* drawn =
        lark::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!drawn) {
        lark::log("MakeHotdog: no render texture for the mustard line; the line stays as it was");
        return;
    }
    // The line is the player's own drawing: it must outlive any lost context.
    drawn->setContentKeeping(lark::RenderTexture::ContentKeeping::AfterEachDraw);
    drawn->setPosition(centre);
    holder->addChild(drawn, kMustardDrawnZ);

    // The mask erases the line wherever it is opaque: slid right by the length, it uncovers
    // that much of the line from its left end.
    lark::Sprite* mask = lark::Sprite::create(kMaskImage);
    // Without the mask nothing is erased and the full line shows, whatever the length.
    if (mask) {
        mask->setBlendFunc(lark::BlendFunc::erase());
        mask->setPosition(centre + lark::Vec2(length, 0));
    }
    // Without a renderer (game logic run without drawing) the texture simply stays clear.
    if (lark::Renderer::current()) {
        // The order matters: the line has to be in the texture before the mask can erase part of
        // it.
        drawn->begin();
        drawn->drawNode(line);
        if (mask) drawn->drawNode(mask);
        drawn->end();
    }
    line->removeFromParent();

    KelVisibleRect::setPosition(holder, kMustardPlace.x, kMustardPlace.y);
    addChild(holder, kMustardZ);
    // The old line is found by tag, so it must go before the new holder gets the same tag; tagged
    // earlier, the new one could be found and removed instead. Both steps happen in one call, so
    // no frame is without a line.
    if (lark::Node* previous = getChildByTag(kMustardTag)) previous->removeFromParent();
    holder->setTag(kMustardTag);
}

// A null button means the scene's own next button.
void MakeHotdog::runForeverAnimation(lark::Node* button) { NextButton::pulse(button ? button : m_pNext); }

void MakeHotdog::onBtnClicked(lark::Ref* sender) {
    SoundPlayer::getInstance()->playNextClickedEffect();
    auto* node = dynamic_cast<lark::Node*>(sender);
    // The click sound has already played by now, even for a click that is ignored. m_bLeaving lets
    // the first valid click through and stops repeated ones from asking for the next step again.
    if (!node || node->tag() != kNextTag || m_bLeaving) return;
    m_bLeaving = true;
    GameController::getInstance()->runNextStep(GameController::Stop::MakeHotdog);
}
