/*
 * Runs the burger stacking as a chain of timed actions and drops. Setup builds the nodes and moves
 * or shrinks them out of sight; the entry brings in the board, the bun and the plates and then
 * enables the lettuce. A drop goes either to missed, which sends the item home, or to stack, which
 * fixes it on the bun, shifts the homes still in use, sends its plate off and starts a close-up
 * that enables the next item. Plate and decoration pointers become null as their nodes leave,
 * while the ingredient pointers stay set.
 */
#include "MakeHamburger.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "GameController.h"
#include "SoundPlayer.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "render/Sprite.h"
#include "utils/ItemDrop.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "hotdog_image/bg_hotdog2.jpg";
const char* const kBoardImage = "hamburger_images/chopping board.png";
const char* const kBunImage = "hamburger_images/bun1_board.png";
const char* const kPlateImage = "hamburger_images/plate1.png";
const char* const kLettuceLeafImage = "hamburger_images/lettuce1.png";
const char* const kLettuceHeapImage = "hamburger_images/lettuce00.png";
const char* const kLettuceImage = "hamburger_images/lettuce3_board.png";
const char* const kPattyImage = "hamburger_images/Cooked meat pie3_board.png";
const char* const kTomatoRestImage = "hamburger_images/tomato3_palate.png";
const char* const kTomatoImage = "hamburger_images/tomato5_board.png";
const char* const kTopBunImage = "hamburger_images/bread1_board.png";

// Working places (design points). The plates stand in a row along the top.
const lark::Vec2 kBoardPlace(527.5f, 311);
const lark::Vec2 kBunPlace(528, 315);
// The order matches the switch in init: lettuce, patty, tomato, top bun.
const lark::Vec2 kPlatePlaces[] = {{172, 614}, {411, 614}, {649, 614}, {884, 614}};
// The patty lies a little left of its plate's centre.
const float kPattyOnPlate = -18;

const int kLayerZ = 0;
const int kHeldZ = 100;

// Timings (seconds).
const float kBoardDrop = 0.3f;
const float kBunWait = 0.4f;
const float kBunPop = 1.1f;
const float kBunPopTime = 0.3f;
const float kBunSettleTime = 0.1f;
const float kBunRest = 0.2f;
const float kPlatesIn = 0.5f;
const float kLettuceWait = 0.8f;
const float kShakeTime = 0.3f;
const float kShakeStrength = 5;
const float kLettuceReady = 0.3f;
const float kToStack = 0.3f;
const float kHome = 0.3f;
const float kShrink = 0.1f;
const float kPlateLeave = 0.3f;
const float kBeforeCloseUp = 0.3f;
const float kCloseUp = 0.3f;
const float kNextWait = 0.5f;
const float kBeforePresentation = 2.0f;

/// The shift as it travels to a close-up: decimal text.
std::string shiftText(float d) {
    // For a finite float, %f writes at most 39 digits before the point, plus a sign, the point and
    // six decimals: 47 characters, so 64 are enough.
    char text[64];
    std::snprintf(text, sizeof text, "%f", d);
    lark::log("the float value is %s", text);
    return text;
}

}  // namespace

lark::Scene* MakeHamburger::scene() { return sceneOf(create()); }

MakeHamburger* MakeHamburger::create() { return lark::createAutoreleased<MakeHamburger>(); }

TouchSprite* MakeHamburger::makeIngredient(const char* file, int tag, lark::Vec2 home,
                                           float scale) {
    TouchSprite* item = makeItem(file, tag, kLayerZ, home);
    item->setScale(scale);
    return item;
}

lark::Sprite* MakeHamburger::makeDecoration(const char* file, lark::Vec2 at) {
    lark::Sprite* sprite = NodeHelper::AddSprite(file, this, kLayerZ, -1);
    sprite->setPosition(at);
    return sprite;
}

bool MakeHamburger::init() {
    if (!initStation(kBackground)) return false;
    setName("MakeHamburger");
    lark::Size visible = KelVisibleRect::getGlvisibleSize();

    m_pBoard = NodeHelper::AddSprite(kBoardImage, this, kLayerZ, -1);
    KelVisibleRect::setPosition(m_pBoard, kBoardPlace.x, kBoardPlace.y);
    // Starts one visible height above its place; the entry drops it by the same amount.
    m_pBoard->setPosition(m_pBoard->position() + lark::Vec2(0, visible.height));
    m_pBun = NodeHelper::AddSprite(kBunImage, this, kLayerZ, -1);
    KelVisibleRect::setPosition(m_pBun, kBunPlace.x, kBunPlace.y);
    m_pBun->setScale(0);

    lark::Sprite* plates[4];
    for (int i = 0; i < 4; ++i) {
        plates[i] = NodeHelper::AddSprite(kPlateImage, this, kLayerZ, -1);
        KelVisibleRect::setPosition(plates[i], kPlatePlaces[i].x, kPlatePlaces[i].y);
        // Has to be read after the plate is placed and before moveOut shifts it, since the
        // ingredients' homes are taken from it.
        lark::Vec2 centre = centreOf(plates[i]);
        switch (i) {
            case 0:
                m_pLettuceLeaf = makeDecoration(kLettuceLeafImage, centre);
                m_pLettuceHeap = makeDecoration(kLettuceHeapImage, centre);
                m_pLettuce = makeIngredient(kLettuceImage, kLettuceTag, centre, kPlateScale);
                break;
            case 1:
                m_pPatty = makeIngredient(kPattyImage, kPattyTag, centre + lark::Vec2(kPattyOnPlate, 0),
                                          kPattyStartScale);
                break;
            case 2:
                m_pTomatoRest = makeDecoration(kTomatoRestImage, centre);
                m_pTomato = makeIngredient(kTomatoImage, kTomatoTag, centre, kPlateScale);
                break;
            default:
                m_pTopBun = makeIngredient(kTopBunImage, kTopBunTag, centre, kPlateScale);
                m_pTopBun->setTouchDelegate(this);
                break;
        }
    }
    m_pPlate1 = plates[0];
    m_pPlate2 = plates[1];
    m_pPlate3 = plates[2];
    m_pPlate4 = plates[3];

    // Everything on the plates waits one screen to the right; the homes stay.
    for (lark::Node* node : plateNodes()) moveOut(node);
    return true;
}

TouchSprite* MakeHamburger::getItem(int tag) const { return item(tag); }

lark::Vec2 MakeHamburger::getHome(int tag) const { return homeOf(item(tag)); }

// Changes the recorded homes and leaves the nodes where they are; closeUp moves those later by the
// same shift.
void MakeHamburger::shiftHomes(std::initializer_list<TouchSprite*> items, float d) {
    for (TouchSprite* item : items) setHome(item, homeOf(item) + lark::Vec2(d, 0));
}

lark::Sprite* MakeHamburger::getPlate(int number) const {
    switch (number) {
        case 1: return m_pPlate1;
        case 2: return m_pPlate2;
        case 3: return m_pPlate3;
        case 4: return m_pPlate4;
        default: return nullptr;
    }
}

// Plates and decorations are null here once they have left, and moveOut does not check for that,
// so pass this list to moveOut only while all of them are still there.
std::vector<lark::Node*> MakeHamburger::plateNodes() const {
    return {m_pPlate1, m_pLettuceLeaf, m_pLettuceHeap, m_pLettuce, m_pPlate2, m_pTomatoRest,
            m_pPatty,  m_pPlate3,      m_pTomato,      m_pPlate4,  m_pTopBun};
}

void MakeHamburger::moveOut(lark::Node* node) {
    node->setPosition(node->position() + lark::Vec2(KelVisibleRect::getGlvisibleSize().width, 0));
}

void MakeHamburger::moveInAnimation(lark::Node* node, float duration, lark::Vec2 offset) {
    if (node) node->runAction(lark::MoveBy::create(duration, offset));
}

// --- life ---------------------------------------------------------------------------------

void MakeHamburger::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    float h = KelVisibleRect::getGlvisibleSize().height;
    m_pBoard->runAction(lark::MoveBy::create(kBoardDrop, {0, -h}));
    // The board lands at 0.3 s and the bun begins to pop at 0.4 s. It settles at 0.8 s and the
    // plates start at 1.0 s.
    m_pBun->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBunWait),
        lark::ScaleTo::create(kBunPopTime, kBunPop),
        lark::ScaleTo::create(kBunSettleTime, 1.0f),
        lark::DelayTime::create(kBunRest),
        lark::CallFunc::create(this, &MakeHamburger::moveInElement),
    }));
}

void MakeHamburger::moveInElement() {
    lark::Vec2 in(-KelVisibleRect::getGlvisibleSize().width, 0);
    for (lark::Node* node : plateNodes())
        if (node != m_pLettuce) moveInAnimation(node, kPlatesIn, in);
    // The loop leaves the lettuce out because this sequence holds its own slide; moved by both, it
    // would go twice the distance. It can be touched 1.9 s after the plates start: 0.5 slide, 0.8
    // wait, 0.3 shake, 0.3 rest.
    m_pLettuce->runAction(lark::Sequence::create({
        lark::MoveBy::create(kPlatesIn, in),
        lark::DelayTime::create(kLettuceWait),
        Shake::create(kShakeTime, kShakeStrength, false),
        lark::DelayTime::create(kLettuceReady),
        lark::CallFunc::create([this] { m_pLettuce->setcanTouch(true); }),
    }));
}

// --- touches ------------------------------------------------------------------------------

void MakeHamburger::itemPicked(TouchSprite* item) {
    // Held at full size over everything; the last one picked stays on top.
    item->setScale(1.0f);
    item->setZOrder(kHeldZ);
}

// The touch is not read, so a null one is fine; where the item lies decides.
void MakeHamburger::itemDropped(TouchSprite* item, lark::Touch*) {
    if (ItemDrop::landsOn(item, m_pBun))
        stack(item);
    else
        missed(item);
}

void MakeHamburger::missed(TouchSprite* item) {
    float scale = item->tag() == kPattyTag ? kPattyMissScale : kPlateScale;
    // The scale is captured by value because the shrink runs later, after the flight home.
    sendHome(item, kHome, [item, scale] { item->runAction(lark::ScaleTo::create(kShrink, scale)); });
}

void MakeHamburger::stack(TouchSprite* item) {
    // The middle of the visible area, counted from its origin, which need not be 0.
    float cx = KelVisibleRect::getOriginalPoint().x + KelVisibleRect::getGlvisibleSize().width / 2;
    lark::Vec2 place = m_pBun->position();
    if (item->tag() == kPattyTag) place = place - lark::Vec2(kPattyStackOffset, 0);
    item->runAction(lark::MoveTo::create(kToStack, place));
    // Together with stopOffering below, this keeps a stacked ingredient from being picked again,
    // which would start its case of the switch a second time.
    item->setcanTouch(false);
    SoundPlayer::getInstance()->selectGroundMusic();
    stopOffering(item);

    switch (item->tag()) {
        case kLettuceTag: {
            // Centres the ingredients that remain: the patty is the leftmost and the top bun the
            // rightmost, so their midpoint is brought to cx. With the patty at 393, the top bun at
            // 884 and cx at 512, d is 512 - 638.5 = -126.5. Both have finished sliding in by now,
            // so these are their settled positions.
            float d = cx - (m_pPatty->positionX() + m_pTopBun->positionX()) / 2;
            std::string shift = shiftText(d);
            // The homes move at once, before the nodes do, so that a miss after the close-up flies
            // to the new place and not the old one.
            shiftHomes({m_pPatty, m_pTomato, m_pTopBun}, d);
            leave(m_pPlate1);
            leave(m_pLettuceLeaf);
            // Of the three departing nodes just this one carries the follow-up, so the close-up
            // runs once. It starts 0.6 s after the drop: 0.3 sliding and 0.3 waiting.
            leave(m_pLettuceHeap, lark::Sequence::create({
                lark::DelayTime::create(kBeforeCloseUp),
                lark::CallFunc::create([this, shift] { AnimationAfterLettuce(shift); }),
            }));
            break;
        }
        case kPattyTag: {
            // The patty is out of the row now, so tomato and top bun set the midpoint. Continuing
            // the lettuce example, they stand at 522.5 and 757.5, which gives 512 - 640 = -128.
            float d = cx - (m_pTomato->positionX() + m_pTopBun->positionX()) / 2;
            std::string shift = shiftText(d);
            shiftHomes({m_pTomato, m_pTopBun}, d);
            // The close-up follows the plate's removal at once.
            leave(m_pPlate2, nullptr, [this, shift] { AnimationAfterMeat(shift); });
            break;
        }
        case kTomatoTag: {
            // One item is left and goes to the centre itself: in the same example it stands at
            // 629.5 and the shift is -117.5.
            float d = cx - m_pTopBun->positionX();
            std::string shift = shiftText(d);
            shiftHomes({m_pTopBun}, d);
            leave(m_pPlate3, lark::DelayTime::create(kBeforeCloseUp));
            leave(m_pTomatoRest, lark::Sequence::create({
                lark::DelayTime::create(kBeforeCloseUp),
                lark::CallFunc::create([this, shift] { AnimationAfterTomato(shift); }),
            }));
            break;
        }
        case kTopBunTag:
            // The presentation starts 2.3 s after the drop: 0.3 s in which the plate leaves and
            // the bun lands, then the 2 s pause.
            leave(m_pPlate4, lark::Sequence::create({
                lark::DelayTime::create(kBeforePresentation),
                lark::CallFunc::create(this, &MakeHamburger::gotoShare),
            }));
            break;
        default: break;
    }
}

void MakeHamburger::leave(lark::Sprite*& node, lark::FiniteTimeAction* then,
                          std::function<void()> afterwards) {
    // For a node already gone nothing happens at all: neither `then` nor `afterwards` runs, and a
    // chain that hangs on them stops.
    if (!node) return;
    // Keeps the address of the pointer itself so that it can be cleared when the slide is over.
    // Pass a member of this layer, not a local variable, which would be gone by then.
    lark::Sprite** slot = &node;
    std::vector<lark::FiniteTimeAction*> steps{
        lark::MoveBy::create(kPlateLeave, {-KelVisibleRect::getGlvisibleSize().width, 0})};
    if (then) steps.push_back(then);
    // The removal ends the node's actions, so what follows it is called from here.
    steps.push_back(lark::CallFunc::create([slot, afterwards] {
        // The member is cleared before the node is removed, so whatever runs from here on,
        // `afterwards` included, finds null and not a pointer to a removed node.
        lark::Sprite* gone = *slot;
        *slot = nullptr;
        if (gone) gone->removeFromParentAndCleanup(true);
        if (afterwards) afterwards();
    }));
    node->runAction(lark::Sequence::create(steps));
}

// --- close-ups ----------------------------------------------------------------------------

void MakeHamburger::closeUp(const std::string& shift, std::initializer_list<lark::Node*> nodes,
                            TouchSprite* next) {
    // Reads back the text from shiftText. For text that is no number strtof gives 0, and the nodes
    // would stay in place.
    float d = std::strtof(shift.c_str(), nullptr);
    lark::log("MakeHamburger: closing up by %s", shift.c_str());
    lark::log("MakeHamburger: closing up by %.2f", d);
    for (lark::Node* node : nodes) moveInAnimation(node, kCloseUp, {d, 0});
    // `next` must not appear in `nodes` as well, or it would move twice as far. It can be touched
    // 1.1 s after the close-up starts: 0.3 move, 0.5 wait, 0.3 shake.
    next->runAction(lark::Sequence::create({
        lark::MoveBy::create(kCloseUp, {d, 0}),
        lark::DelayTime::create(kNextWait),
        Shake::create(kShakeTime, kShakeStrength, false),
        lark::CallFunc::create([next] { next->setcanTouch(true); }),
    }));
}

void MakeHamburger::AnimationAfterLettuce(const std::string& shift) {
    // Together with the patty this covers all that stands on plates 2 to 4. The ingredients among
    // them are the ones whose homes stack has shifted; keep the two sets equal, or a missed item
    // returns to a spot off its plate.
    closeUp(shift, {m_pPlate2, m_pPlate3, m_pTomatoRest, m_pTomato, m_pPlate4, m_pTopBun},
            m_pPatty);
}

void MakeHamburger::AnimationAfterMeat(const std::string& shift) {
    // The patty lies on the stack and must not move with the row, and m_pPlate2 is already null
    // when this runs, so neither is listed.
    closeUp(shift, {m_pPlate3, m_pTomatoRest, m_pPlate4, m_pTopBun}, m_pTomato);
}

void MakeHamburger::AnimationAfterTomato(const std::string& shift) {
    // Plate 3 and the remaining tomatoes have slid off by now and take no part in the shift.
    closeUp(shift, {m_pPlate4}, m_pTopBun);
}

void MakeHamburger::gotoShare() {
    GameController::getInstance()->runMakeHamburger(OrderHamburgerShare);
}
