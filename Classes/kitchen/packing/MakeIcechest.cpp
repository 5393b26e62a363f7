/*
 * Plays a drag-and-drop station in which nine items go from a basket to fixed spots in an open
 * chest. init reads the spots, builds everything at its resting place and only then lifts the
 * basket and items out of view; the end of the scene transition drops them back in. From then on
 * drops drive the scene: itemDropped asks spotOf for the target, and place or sendHome follows.
 * place counts the items, and the ninth starts allPlaced, whose timed actions lead to the
 * celebration and the next button. Tag − kGrapeTag indexes both kItems and m_spots, so the two
 * orders must agree.
 */
#include "kitchen/packing/MakeIcechest.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "data/DataFileReader.h"
#include "nodes/Sprite.h"
#include "shell/Celebration.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NextButton.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "5choose_food/icechest.jpg";
const char* const kChestFrontImage = "5choose_food/icechest_top.png";
const char* const kBasketImage = "5choose_food/basket.png";
const char* const kBasketTopImage = "5choose_food/basket_top.png";

// One row per item, found by tag − kGrapeTag: the banana, tag 314, is row 3. A row out of place
// would give an item another one's picture and home. The name serves the log line only.
struct ItemRow {
    const char* name;
    const char* image;
    lark::Vec2 home;   // design point
};

// In tag order, from kGrapeTag.
const ItemRow kItems[MakeIcechest::kItemCount] = {
    {"grape", "5choose_food/grape.png", {602.94f, 171.34f}},
    {"milk", "5choose_food/milk.png", {395.73f, 220.09f}},
    {"strawberry", "5choose_food/strawberry.png", {466, 183.5f}},
    {"banana", "5choose_food/banana.png", {521.5f, 216}},
    {"orange", "5choose_food/orange.png", {380.5f, 195.5f}},
    {"apple", "5choose_food/apple.png", {429.33f, 162.5f}},
    {"juice", "5choose_food/juice.png", {631.1f, 214.17f}},
    {"cola", "5choose_food/cola.png", {474, 228.5f}},
    {"soda", "5choose_food/soda.png", {555.33f, 192.55f}},
};

// Made (and so drawn) back to front; offered touches front to back.
const int kMadeOrder[] = {MakeIcechest::kMilkTag,   MakeIcechest::kColaTag,   MakeIcechest::kSodaTag,
                          MakeIcechest::kJuiceTag,  MakeIcechest::kBananaTag, MakeIcechest::kOrangeTag,
                          MakeIcechest::kGrapeTag,  MakeIcechest::kStrawberryTag, MakeIcechest::kAppleTag};
// The exact reverse of kMadeOrder. The items share one z, so a later made one lies in front and
// must be asked first, or a touch where two overlap would pick up the one behind. Change both
// lists together.
const int kTouchOrder[] = {MakeIcechest::kAppleTag, MakeIcechest::kStrawberryTag, MakeIcechest::kGrapeTag,
                           MakeIcechest::kOrangeTag, MakeIcechest::kBananaTag, MakeIcechest::kJuiceTag,
                           MakeIcechest::kSodaTag,  MakeIcechest::kColaTag,  MakeIcechest::kMilkTag};

const lark::Vec2 kBasketPlace(508.5f, 103);

// A carried item (8) lies between the basket (7) and the basket's top (9) and over the chest front
// (5); once placed it drops to 4, behind that front.
const int kPlacedZ = 4;
const int kChestFrontZ = 5;
const int kBasketZ = 7;
const int kItemZ = 8;
const int kBasketTopZ = 9;
const int kDarkZ = 10;
const int kStarsZ = 11;
const int kNextMenuZ = 20;

// Dropping in (seconds, points): from one visible height and 200 above, with two bounces.
const float kAbove = 200;
// The bounces cancel out (+50 −50 +20 −20), so this first fall alone covers the distance. The
// whole arrival lasts 0.6 + 2 × 0.2 + 2 × 0.1 = 1.2 seconds.
const float kDropTime = 0.6f;
const float kBounceHigh = 50;
const float kBounceHighTime = 0.2f;
const float kBounceLow = 20;
const float kBounceLowTime = 0.1f;

// Placing and going home.
const float kSnapTime = 0.3f;
// Added to the scale, not multiplied: at a scale of 1 the item swells to 1.01.
const float kSwellScale = 0.01f;
const float kSwellTime = 0.2f;
const float kSettleTime = 0.1f;
const float kHomeTime = 0.3f;

// When the ninth is in.
const float kBasketWait = 0.6f;
const float kBasketDrop = 300;
const float kBasketDropTime = 0.3f;
const float kNextWait = 1.6f;
const float kStarsAfter = 0.1f;   // after the dark layer

}  // namespace

lark::Scene* MakeIcechest::scene() { return sceneOf(create()); }

std::vector<std::string> MakeIcechest::pictures() {
    std::vector<std::string> names = {kBackground, kChestFrontImage, kBasketImage, kBasketTopImage};
    for (const ItemRow& row : kItems) names.push_back(row.image);
    return NodeHelper::joined(names, NextButton::pictures(), IdleHint::pictures(), Celebration::pictures());
}

MakeIcechest* MakeIcechest::create() { return lark::createAutoreleased<MakeIcechest>(); }

bool MakeIcechest::init() {
    if (!initStation(kBackground)) return false;
    setName("MakeIcechest");
    readFromJson();

    lark::Size design = KelVisibleRect::getDesignSize();
    m_pChestFront = NodeHelper::AddSprite(kChestFrontImage, this, kChestFrontZ, -1);
    KelVisibleRect::setPosition(m_pChestFront, design.width * 0.5f, design.height * 0.5f);
    m_pChestFront->setScale(KelVisibleRect::getRealDesignScale());

    m_pBasket = NodeHelper::AddSprite(kBasketImage, this, kBasketZ, -1);
    KelVisibleRect::setPosition(m_pBasket, kBasketPlace.x, kBasketPlace.y);
    m_pBasketTop = NodeHelper::AddSprite(kBasketTopImage, this, kBasketTopZ, -1);
    KelVisibleRect::setPosition(m_pBasketTop, kBasketPlace.x, kBasketPlace.y);

    for (int tag : kMadeOrder) {
        const ItemRow& row = kItems[tag - kGrapeTag];
        TouchSprite* item = makeItem(row.image, tag, kItemZ, KelVisibleRect::getPosition(row.home.x, row.home.y));
        item->setcanTouch(true);
        if (tag == kStrawberryTag) item->setTouchDelegate(this);
    }
    std::vector<TouchSprite*> order;
    for (int tag : kTouchOrder) order.push_back(item(tag));
    setTouchOrder(order);

    m_pNext = NextButton::addTo(this, kNextTag, &MakeIcechest::onBtnClicked, kNextMenuZ);

    // Lifted only now, when all stand at their resting places, since the shift is relative to
    // where a node is. The chest front is not lifted: it stands there from the first frame.
    moveOut(m_pBasket);
    moveOut(m_pBasketTop);
    for (int tag : kMadeOrder) moveOut(item(tag));
    setHintButton(m_pNext);
    return true;
}

// The hint's target is a box of 100 by 100 points around the spot, as large as the square
// itemDropped accepts. An item without a spot gives an empty move, as it has nowhere to go.
IdleHint::Move MakeIcechest::moveOf(const TouchSprite* item) const {
    lark::Vec2 spot;
    if (!spotOf(item->tag(), spot)) return {};
    return IdleHint::Move::drag(IdleHint::worldCentre(item),
                                IdleHint::around(convertToWorldSpace(spot), 2 * kSpotReach, 2 * kSpotReach));
}

// Appends without clearing, so a second call would only add entries behind the first ones. File
// order decides whose spot each is: the third entry belongs to tag 313, the strawberry.
void MakeIcechest::readFromJson() {
    DataFileReader::forEachEntry(kSpotsFile, [this](const DataFileEntry& entry) {
        IcechestItem spot;
        spot.x = entry.number("x");
        spot.y = entry.number("y");
        m_spots.push_back(spot);
    });
    // Too few entries do not stop the scene. With seven, indices 7 and 8 (cola and soda) have no
    // spot and go home at each drop.
    if (m_spots.size() < static_cast<size_t>(kItemCount))
        lark::log("MakeIcechest: %s holds %zu spots of %d; the items without one cannot be placed",
                  kSpotsFile, m_spots.size(), kItemCount);
}

// Leaves world untouched when it returns false, so test the result first. m_spots keeps the
// picture's pixels; the point is worked out anew at each call.
bool MakeIcechest::spotOf(int tag, lark::Vec2& world) const {
    int i = tag - kGrapeTag;
    if (i < 0 || i >= kItemCount || static_cast<size_t>(i) >= m_spots.size()) return false;
    world = backgroundPoint({m_spots[i].x, m_spots[i].y});
    return true;
}

// --- life ---------------------------------------------------------------------------------

void MakeIcechest::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    moveIn(m_pBasket);
    moveIn(m_pBasketTop);
    for (int tag : kMadeOrder) moveIn(item(tag));
}

// With a visible height of 640 the node goes up by 840. moveIn works out the same distance for
// itself, so the two formulas must stay equal or the nodes would miss their resting places.
void MakeIcechest::moveOut(lark::Node* node) {
    if (!node) return;
    float up = KelVisibleRect::getGlvisibleSize().height + kAbove;
    node->setPosition(node->position() + lark::Vec2(0, up));
}

void MakeIcechest::moveIn(lark::Node* node) {
    if (!node) return;
    float down = KelVisibleRect::getGlvisibleSize().height + kAbove;
    node->runAction(lark::Sequence::create({
        lark::MoveBy::create(kDropTime, {0, -down}),
        lark::MoveBy::create(kBounceHighTime, {0, kBounceHigh}),
        lark::MoveBy::create(kBounceHighTime, {0, -kBounceHigh}),
        lark::MoveBy::create(kBounceLowTime, {0, kBounceLow}),
        lark::MoveBy::create(kBounceLowTime, {0, -kBounceLow}),
    }));
}

void MakeIcechest::changeZorder(lark::Node* node) {
    if (node && node->parent()) node->parent()->reorderChild(node, kPlacedZ);
}

// --- touches ------------------------------------------------------------------------------

void MakeIcechest::itemDropped(TouchSprite* item, lark::Touch*) {
    if (!item || !item->getTouchEnble()) return;
    lark::Vec2 spot;
    if (!spotOf(item->tag(), spot)) {
        lark::log("MakeIcechest: the %s has no spot in %s; it goes home",
                  kItems[item->tag() - kGrapeTag].name, kSpotsFile);
    } else {
        // The item's own position counts, not the finger's. With a spot at (300, 200) the square
        // runs from (250, 150) to (350, 250): an item let go at (340, 160) snaps in, one at (360,
        // 200) goes home.
        lark::Rect square(spot.x - kSpotReach, spot.y - kSpotReach, 2 * kSpotReach, 2 * kSpotReach);
        if (square.containsPoint(item->position())) {
            place(item, spot);
            return;
        }
    }
    SoundPlayer::getInstance()->gamewrongGroundMusic();
    sendHome(item, kHomeTime);
}

// --- steps --------------------------------------------------------------------------------

void MakeIcechest::place(TouchSprite* item, lark::Vec2 spot) {
    SoundPlayer::getInstance()->gamerightGroundMusic();
    float scale = KelVisibleRect::getRealDesignScale();
    // The item reaches its spot before its z changes; lowered earlier, it would glide behind the
    // chest front instead of over it. The last step returns to the plain scale, undoing the swell.
    item->runAction(lark::Sequence::create({
        lark::MoveTo::create(kSnapTime, spot),
        lark::CallFuncN::create([this](lark::Node* node) { changeZorder(node); }),
        lark::ScaleTo::create(kSwellTime, scale + kSwellScale),
        lark::ScaleTo::create(kSettleTime, scale),
    }));
    // Done at the drop, not at the end of the glide, so that the item cannot be taken up again on
    // its way and counted twice.
    item->setcanTouch(false);
    stopOffering(item);
    // allPlaced starts its timers while the ninth item is still gliding. That item needs 0.3 + 0.2
    // + 0.1 = 0.6 seconds to settle, just as long as kBasketWait holds the basket.
    if (++m_placed == kItemCount) allPlaced();
}

void MakeIcechest::allPlaced() {
    m_pBasket->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBasketWait),
        lark::MoveBy::create(kBasketDropTime, {0, -kBasketDrop}),
        NodeHelper::removeAndForget(m_pBasket),
    }));
    // Runs in step with the basket, so both must keep the same times. Only this sequence starts
    // the celebration, which therefore comes once.
    m_pBasketTop->runAction(lark::Sequence::create({
        lark::DelayTime::create(kBasketWait),
        lark::MoveBy::create(kBasketDropTime, {0, -kBasketDrop}),
        lark::CallFunc::create(this, &MakeIcechest::rundoneAnimation),
        NodeHelper::removeAndForget(m_pBasketTop),
    }));
    lark::MenuItemSprite* next = m_pNext;
    if (next)
        next->runAction(lark::Sequence::create({
            lark::DelayTime::create(kNextWait),
            lark::CallFunc::create([next] { NextButton::comeUp(next); }),
        }));
}

void MakeIcechest::rundoneAnimation() {
    Celebration::Config config;
    config.darkTag = MakeIcechest::kDarkTag;
    config.darkZ = kDarkZ;
    config.particlesTag = MakeIcechest::kStarsTag;
    config.particlesZ = kStarsZ;
    config.particlesAfter = kStarsAfter;
    Celebration::run(this, config);
}

void MakeIcechest::runForeverAnimation(lark::Node* button) { NextButton::pulse(button); }

void MakeIcechest::onBtnClicked(lark::Ref* sender) {
    // A second tap while the scene is leaving would run the next step again.
    if (m_bLeaving) return;
    m_bLeaving = true;
    SoundPlayer* sound = SoundPlayer::getInstance();
    sound->stopAllEffect();
    sound->playNextClickedEffect();
    GameController* game = GameController::getInstance();
    auto* node = dynamic_cast<lark::Node*>(sender);
    // The level is only raised: 3 becomes 4, 5 stays 5. The step to the next scene follows whoever
    // the sender is.
    if (node && node->tag() == kNextTag && game->getFoodLevel() < kOpensFoodLevel)
        game->setFoodlevel(kOpensFoodLevel);
    game->runNextStep(GameController::Stop::MakeIcechest);
}
