/*
 * Builds a still scene in init and sets it moving from onShowDone, which the entry callback
 * reaches once the transition has finished. Places, delays and file names sit in constants at the
 * top, and kTips drives the picture list, the building and the fading alike. init must have
 * succeeded first, since onShowDone uses the sprite pointers it fills. Wheel, character, tips and
 * the scene timer then run side by side without waiting for each other, and the timer ends in
 * ChangeScene, which leaves the next step to GameController.
 */
#include "front/WelcomeLayer.h"

#include "actions/Actions.h"
#include "nodes/Sprite.h"
#include "shell/GameController.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_welcome_iPad.jpg";
const char* const kWindmillBase = "2welcome/windmill_bottom.png";
const char* const kWindmillWheel = "2welcome/windmill_top.png";
const char* const kCharacterOpen = "2welcome/welcome_open.png";
const char* const kCharacterClosed = "2welcome/welcome_close.png";

// The base hangs from its top-left corner; the wheel turns about its hub. Both keep their place
// in the design area, as the child does, so a wide screen shows the whole windmill.
const lark::Vec2 kBaseAt(363, 297);
const lark::Vec2 kBaseAnchor(0, 1);
const lark::Vec2 kWheelAt(413, 246);
const lark::Vec2 kWheelHub(0.50980395f, 0.5652174f);
const lark::Vec2 kCharacterAt(864, 251.5f);
constexpr int kBackZ = 0;
constexpr int kFrontZ = 2;

struct Tip {
    const char* file;
    lark::Vec2 at;
    float delay;
    float fade;
};
const Tip kTips[3] = {
    {"2welcome/tips01.png", {736.5f, 372.5f}, 1.1f, 0.2f},
    {"2welcome/tips02.png", {675.5f, 403.5f}, 1.3f, 0.2f},
    {"2welcome/tips03.png", {533.5f, 509}, 1.8f, 0.5f},
};
// Counted after the third tip's fade: 1.8 s delay + 0.5 s fade + 1.5 s hold = 3.8 s, the same as
// kChangeSceneSeconds, so a change to one of these numbers calls for a look at the others.
constexpr float kLastTipHold = 1.5f;

constexpr float kWheelTurnSeconds = 3;
constexpr float kSlideSeconds = 1;
constexpr float kBlinkFrameSeconds = 1.5f;

}  // namespace

lark::Scene* WelcomeLayer::scene() { return sceneOf(create()); }

std::vector<std::string> WelcomeLayer::pictures() {
    std::vector<std::string> names = {kBackground, kWindmillBase, kWindmillWheel, kCharacterOpen, kCharacterClosed};
    for (const Tip& tip : kTips) names.push_back(tip.file);
    return names;
}

WelcomeLayer* WelcomeLayer::create() { return lark::createAutoreleased<WelcomeLayer>(); }

// Null for an index outside 0 to 2, and for every tip until init has made them.
lark::Sprite* WelcomeLayer::getTip(int index) const {
    return index >= 0 && index < 3 ? m_pTips[index] : nullptr;
}

bool WelcomeLayer::init() {
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("WelcomeLayer");

    lark::Sprite* base = NodeHelper::AddSprite(kWindmillBase, this, kBackZ, lark::Node::kInvalidTag);
    base->setAnchorPoint(kBaseAnchor);
    KelVisibleRect::setPosition(base, kBaseAt.x, kBaseAt.y);

    m_pWheel = NodeHelper::AddSprite(kWindmillWheel, this, kBackZ, lark::Node::kInvalidTag);
    m_pWheel->setAnchorPoint(kWheelHub);
    KelVisibleRect::setPosition(m_pWheel, kWheelAt.x, kWheelAt.y);

    m_pCharacter = NodeHelper::AddSprite(kCharacterOpen, this, kFrontZ, lark::Node::kInvalidTag);
    KelVisibleRect::setPosition(m_pCharacter, kCharacterAt.x, kCharacterAt.y);
    m_pCharacter->setOpacity(0);

    for (int i = 0; i < 3; ++i) {
        m_pTips[i] = NodeHelper::AddSprite(kTips[i].file, this, kFrontZ, lark::Node::kInvalidTag);
        KelVisibleRect::setPosition(m_pTips[i], kTips[i].at.x, kTips[i].at.y);
        m_pTips[i]->setOpacity(0);
    }
    return true;
}

// The base class's handler is called inside onShowDone; calling it here as well would run it
// twice.
void WelcomeLayer::onEnterTransitionDidFinish() { onShowDone(); }

void WelcomeLayer::onShowDone() {
    GameLayerBase::onEnterTransitionDidFinish();

    // Shifted while still transparent, so the jump is not seen. The MoveBy below takes off the
    // same kSlideDistance, which brings the character back exactly to where init placed it.
    m_pCharacter->setPosition(m_pCharacter->position() + lark::Vec2(kSlideDistance, 0));
    m_pCharacter->setOpacity(255);

    m_pWheel->runAction(lark::RepeatForever::create(lark::RotateBy::create(kWheelTurnSeconds, 360)));
    // Blinking never ends, so the callback starts it as an action of its own once the slide is
    // over.
    m_pCharacter->runAction(lark::Sequence::create({
        lark::MoveBy::create(kSlideSeconds, lark::Vec2(-kSlideDistance, 0)),
        lark::CallFuncN::create(this, &WelcomeLayer::modelAddAction),
    }));

    for (int i = 0; i < 3; ++i) {
        std::vector<lark::FiniteTimeAction*> steps = {lark::DelayTime::create(kTips[i].delay),
                                                      lark::FadeIn::create(kTips[i].fade)};
        if (i == 2) steps.push_back(lark::DelayTime::create(kLastTipHold));
        m_pTips[i]->runAction(lark::Sequence::create(steps));
    }

    scheduleOnce([this](float) { ChangeScene(); }, "ChangeScene", kChangeSceneSeconds);
}

void WelcomeLayer::modelAddAction(lark::Node* node) {
    node->runAction(NodeHelper::endlessFrames({kCharacterOpen, kCharacterClosed}, kBlinkFrameSeconds));
}

void WelcomeLayer::ChangeScene() { GameController::getInstance()->runNextStep(GameController::Stop::Welcome); }
