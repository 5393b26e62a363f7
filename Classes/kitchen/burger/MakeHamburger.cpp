#include "kitchen/burger/MakeHamburger.h"

#include <cstdio>
#include <cstdlib>

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/Sprite.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"
#include "utils/ItemDrop.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "hotdog_image/bg_hotdog2.jpg";
const char* const kBoardImage = "hamburger_images/chopping board.png";
const char* const kBunImage = "hamburger_images/bun1_board.png";
const char* const kPlateImage = "hamburger_images/plate1.png";

// Working places (design points).
const lark::Vec2 kBoardPlace(527.5f, 311);
const lark::Vec2 kBunPlace(528, 315);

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
const float kCloseUp = 0.3f;
const float kNextWait = 0.5f;
// A piece touched out of its turn turns a little either way and back.
const float kNotYetTurn = 8;
const float kNotYetStep = 0.08f;

// The four plates along the top, left to right, in the order they are stacked. The decorations
// lie on the plate under the ingredient; the ingredient's home is the plate's centre moved by
// `onPlate`; on the stack it lies at the bun moved by `onStack`. Once the ingredient is
// stacked its plate leaves; `thenWait` later the remaining plates close up (the last plate:
// the presentation follows).
struct Row {
    int tag;
    lark::Vec2 plate;
    const char* ingredient;
    const char* decorations[MakeHamburger::kMaxDecorations];
    lark::Vec2 onPlate;
    float startScale;
    float missScale;
    lark::Vec2 onStack;
    float thenWait;
};
const Row kRows[MakeHamburger::kPlates] = {
    {MakeHamburger::kLettuceTag, {172, 614}, "hamburger_images/lettuce3_board.png",
     {"hamburger_images/lettuce1.png", "hamburger_images/lettuce00.png"}, {0, 0},
     MakeHamburger::kPlateScale, MakeHamburger::kPlateScale, {0, 0}, 0.3f},
    {MakeHamburger::kPattyTag, {411, 614}, "hamburger_images/Cooked meat pie3_board.png", {}, {-18, 0},
     MakeHamburger::kPattyStartScale, MakeHamburger::kPattyMissScale,
     {-MakeHamburger::kPattyStackOffset, 0}, 0},
    {MakeHamburger::kTomatoTag, {649, 614}, "hamburger_images/tomato5_board.png",
     {"hamburger_images/tomato3_palate.png"}, {0, 0}, MakeHamburger::kPlateScale,
     MakeHamburger::kPlateScale, {0, 0}, 0.3f},
    {MakeHamburger::kTopBunTag, {884, 614}, "hamburger_images/bread1_board.png", {}, {0, 0},
     MakeHamburger::kPlateScale, MakeHamburger::kPlateScale, {0, 0}, 2.0f},
};

/// The shift as it travels to a close-up: decimal text.
std::string shiftText(float d) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", d);
    lark::log("the float value is %s", text);
    return text;
}

}  // namespace

lark::Scene* MakeHamburger::scene() { return sceneOf(create()); }

std::vector<std::string> MakeHamburger::pictures() {
    std::vector<std::string> names = {kBackground, kBoardImage, kBunImage, kPlateImage};
    for (const Row& row : kRows) {
        names.push_back(row.ingredient);
        for (const char* decoration : row.decorations)
            if (decoration) names.push_back(decoration);
    }
    return NodeHelper::joined(names, IdleHint::pictures());
}

MakeHamburger* MakeHamburger::create() { return lark::createAutoreleased<MakeHamburger>(); }

bool MakeHamburger::init() {
    if (!initStation(kBackground)) return false;
    setName("MakeHamburger");
    lark::Size visible = KelVisibleRect::getGlvisibleSize();

    m_pBoard = NodeHelper::AddSprite(kBoardImage, this, kLayerZ, -1);
    KelVisibleRect::setPosition(m_pBoard, kBoardPlace.x, kBoardPlace.y);
    m_pBoard->setPosition(m_pBoard->position() + lark::Vec2(0, visible.height));
    m_pBun = NodeHelper::AddSprite(kBunImage, this, kLayerZ, -1);
    KelVisibleRect::setPosition(m_pBun, kBunPlace.x, kBunPlace.y);
    m_pBun->setScale(0);

    for (int i = 0; i < kPlates; ++i) {
        const Row& row = kRows[i];
        PlateNodes& plate = m_plates[i];
        plate.plate = NodeHelper::AddSprite(kPlateImage, this, kLayerZ, -1);
        KelVisibleRect::setPosition(plate.plate, row.plate.x, row.plate.y);
        lark::Vec2 centre = centreOf(plate.plate);
        for (int d = 0; d < kMaxDecorations && row.decorations[d]; ++d) {
            plate.decorations[d] = NodeHelper::AddSprite(row.decorations[d], this, kLayerZ, -1);
            plate.decorations[d]->setPosition(centre);
        }
        plate.ingredient = makeItem(row.ingredient, row.tag, kLayerZ, centre + row.onPlate);
        plate.ingredient->setScale(row.startScale);
    }
    m_pTopBun = m_plates[kPlates - 1].ingredient;
    m_pTopBun->setTouchDelegate(this);
    for (const PlateNodes& plate : m_plates) setTarget(plate.ingredient, m_pBun);

    // Everything on the plates waits one screen to the right; the homes stay.
    for (lark::Node* node : nodesFrom(0)) node->setPosition(node->position() + lark::Vec2(visible.width, 0));
    return true;
}

lark::Sprite* MakeHamburger::getPlate(int number) const {
    return number >= 1 && number <= kPlates ? m_plates[number - 1].plate : nullptr;
}

int MakeHamburger::rowOf(const TouchSprite* item) const {
    for (int i = 0; i < kPlates; ++i)
        if (m_plates[i].ingredient == item) return i;
    return -1;
}

std::vector<lark::Node*> MakeHamburger::nodesFrom(int first, const TouchSprite* except) const {
    std::vector<lark::Node*> nodes;
    for (int i = first; i < kPlates; ++i) {
        const PlateNodes& plate = m_plates[i];
        if (plate.plate) nodes.push_back(plate.plate);
        for (lark::Sprite* decoration : plate.decorations)
            if (decoration) nodes.push_back(decoration);
        if (plate.ingredient != except) nodes.push_back(plate.ingredient);
    }
    return nodes;
}

// --- life ---------------------------------------------------------------------------------

void MakeHamburger::onEnterTransitionDidFinish() {
    StationLayer::onEnterTransitionDidFinish();
    float h = KelVisibleRect::getGlvisibleSize().height;
    m_pBoard->runAction(lark::MoveBy::create(kBoardDrop, {0, -h}));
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
    TouchSprite* lettuce = m_plates[0].ingredient;
    for (lark::Node* node : nodesFrom(0, lettuce)) node->runAction(lark::MoveBy::create(kPlatesIn, in));
    lettuce->runAction(lark::Sequence::create({
        lark::MoveBy::create(kPlatesIn, in),
        lark::DelayTime::create(kLettuceWait),
        Shake::create(kShakeTime, kShakeStrength, false),
        lark::DelayTime::create(kLettuceReady),
        lark::CallFunc::create([lettuce] { lettuce->setcanTouch(true); }),
    }));
}

// --- touches ------------------------------------------------------------------------------

void MakeHamburger::itemPicked(TouchSprite* item) {
    // Held at full size over everything; the last one picked stays on top.
    item->setScale(1.0f);
    item->setZOrder(kHeldZ);
}

void MakeHamburger::itemNotReady(TouchSprite* item) {
    SoundPlayer::getInstance()->gamewrongGroundMusic();
    item->runAction(lark::Sequence::create({
        lark::RotateBy::create(kNotYetStep, kNotYetTurn),
        lark::RotateBy::create(2 * kNotYetStep, -2 * kNotYetTurn),
        lark::RotateBy::create(kNotYetStep, kNotYetTurn),
    }));
}

void MakeHamburger::itemDropped(TouchSprite* item, lark::Touch*) {
    int row = rowOf(item);
    if (row < 0) return;
    if (ItemDrop::landsOn(item, m_pBun))
        stack(row);
    else
        missed(row);
}

void MakeHamburger::missed(int row) {
    TouchSprite* item = m_plates[row].ingredient;
    float scale = kRows[row].missScale;
    sendHome(item, kHome, [item, scale] { item->runAction(lark::ScaleTo::create(kShrink, scale)); });
}

void MakeHamburger::stack(int row) {
    TouchSprite* item = m_plates[row].ingredient;
    item->runAction(lark::MoveTo::create(kToStack, m_pBun->position() + kRows[row].onStack));
    item->setcanTouch(false);
    SoundPlayer::getInstance()->selectGroundMusic();
    stopOffering(item);

    std::function<void()> then;
    if (row + 1 < kPlates) {
        // The ingredients still waiting close up around the screen's centre, their homes along.
        float cx = KelVisibleRect::getOriginalPoint().x + KelVisibleRect::getGlvisibleSize().width / 2;
        float d = cx - (m_plates[row + 1].ingredient->positionX() + m_pTopBun->positionX()) / 2;
        std::string shift = shiftText(d);
        for (int i = row + 1; i < kPlates; ++i) {
            TouchSprite* waiting = m_plates[i].ingredient;
            setHome(waiting, homeOf(waiting) + lark::Vec2(d, 0));
        }
        then = [this, row, shift] { closeUp(row + 1, shift); };
    } else {
        then = [this] { gotoShare(); };
    }
    leave(row, kRows[row].thenWait, then);
}

void MakeHamburger::leave(int row, float wait, std::function<void()> then) {
    PlateNodes& plate = m_plates[row];
    std::vector<lark::Sprite**> leaving{&plate.plate};
    for (lark::Sprite*& decoration : plate.decorations)
        if (decoration) leaving.push_back(&decoration);
    lark::Vec2 away(-KelVisibleRect::getGlvisibleSize().width, 0);
    for (lark::Sprite** slot : leaving) {
        std::vector<lark::FiniteTimeAction*> steps{lark::MoveBy::create(kPlateLeave, away)};
        // The last to leave waits, then the scene goes on.
        if (slot == leaving.back()) {
            if (wait > 0) steps.push_back(lark::DelayTime::create(wait));
            steps.push_back(lark::CallFunc::create(then));
        }
        steps.push_back(NodeHelper::removeAndForget(*slot));
        (*slot)->runAction(lark::Sequence::create(steps));
    }
}

// --- close-ups ----------------------------------------------------------------------------

void MakeHamburger::closeUp(int next, const std::string& shift) {
    float d = std::strtof(shift.c_str(), nullptr);
    lark::log("MakeHamburger: closing up by %s", shift.c_str());
    lark::log("MakeHamburger: closing up by %.2f", d);
    TouchSprite* ready = m_plates[next].ingredient;
    for (lark::Node* node : nodesFrom(next, ready)) node->runAction(lark::MoveBy::create(kCloseUp, {d, 0}));
    ready->runAction(lark::Sequence::create({
        lark::MoveBy::create(kCloseUp, {d, 0}),
        lark::DelayTime::create(kNextWait),
        Shake::create(kShakeTime, kShakeStrength, false),
        lark::CallFunc::create([ready] { ready->setcanTouch(true); }),
    }));
}

void MakeHamburger::gotoShare() {
    GameController::getInstance()->runNextStep(GameController::Stop::MakeHamburger);
}
