/*
 * Ties a scene's layer to the shared services for as long as it lives. Construction registers it
 * for the device keys, and destruction undoes that and withdraws it as the target of a dialog's
 * answer. Entering frees unused textures unless the layer opts out, and leaving tells the sound
 * player which scene went. The back key pauses the layer and asks whether to go back to the start.
 */
#include "shell/GameLayerBase.h"

#include <cstdint>

#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "shell/InstanceForAlertDelegate.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/MyDialog.h"
#include "shell/NoticePictures.h"
#include "shell/ShowDialog.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"

using namespaceKel::KelVisibleRect;

namespace {
// The design centre of the 1024 x 768 design area.
constexpr float kDesignCentreX = 1024 * 0.5f;
constexpr float kDesignCentreY = 768 * 0.5f;
constexpr int kTwoButtons = 2;
// User data travels as a void pointer, so the number 1 is packed into one; it points at nothing
// and must not be dereferenced.
void* const kBackToStartUserData = reinterpret_cast<void*>(static_cast<intptr_t>(1));
}  // namespace

lark::Scene* GameLayerBase::sceneOf(lark::Layer* layer) {
    // A failed layer is passed on as null and not wrapped in an empty scene, so GameController can
    // stay where it is.
    if (!layer) return nullptr;
    lark::Scene* scene = lark::Scene::create();
    if (scene) scene->addChild(layer);
    return scene;
}

GameLayerBase::GameLayerBase() { KeypadDispatchCenter::getInstance()->addDelegate(this); }

GameLayerBase::~GameLayerBase() {
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
    InstanceForAlertDelegate::getInstance()->forgetTarget(this);
}

bool GameLayerBase::initWithBgFileName(const char* fileName, bool flag) {
    if (!lark::Layer::init()) return false;
    m_pBg = NodeHelper::AddSprite(fileName, this, 0, kBackgroundTag);
    KelVisibleRect::setPosition(m_pBg, kDesignCentreX, kDesignCentreY);
    m_pBg->setScale(KelVisibleRect::getRealDesignScale());
    m_bFlag = flag;
    return true;
}

void GameLayerBase::onEnter() {
    lark::Layer::onEnter();
    if (!m_bKeepsUnusedTextures) lark::TextureCache::instance()->removeUnusedTextures();
}

void GameLayerBase::onExit() {
    // The layer may sit deeper in the tree, so the climb goes to the topmost node; a layer without
    // a parent reports itself.
    const lark::Node* scene = this;
    while (scene->parent()) scene = scene->parent();
    SoundPlayer::getInstance()->sceneLeft(scene);
    lark::Layer::onExit();
}

lark::Vec2 GameLayerBase::backgroundPoint(lark::Vec2 pixel) const {
    if (!m_pBg) return pixel;
    return m_pBg->convertToWorldSpace(pixel);
}

void GameLayerBase::keyBackClicked() {
    pause();
    InstanceForAlertDelegate* answer = InstanceForAlertDelegate::getInstance();
    // The target is set before the dialog opens, so that an answer already finds this layer.
    answer->setTarget(this);
    MyDialog* dialog = ShowDialog::getInstance()->showDilog("", kBackToStartText, kBackToStartUserData,
                                                            kTwoButtons, kBackToStartTag, answer, this,
                                                            NoticePictures::house());
    // Closing the question with the back key answers nothing, but the scene must not stay
    // frozen: it goes on as after no.
    if (dialog) dialog->setOnClosedUnanswered([this] { resume(); });
}
