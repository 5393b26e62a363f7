#include "keepsakes/ShareScene.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "scene/Layer.h"
#include "utils/KelVisibleRect.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

// Follows the scene's life as its child: the entry's end drops the bar in (when the scene
// leaves that to it), the exit tells the bar. It draws nothing.
class ShareScene::LifeHook : public lark::Node {
public:
    bool init(ShareScene* owner) {
        owner_ = owner;
        return lark::Node::init();
    }
    void forgetOwner() { owner_ = nullptr; }

    void onEnterTransitionDidFinish() override {
        lark::Node::onEnterTransitionDidFinish();
        if (owner_ && owner_->drop_ == Drop::OnEntry) owner_->dropShareBar();
    }

    void onExit() override {
        if (owner_) owner_->shareSceneLeft();
        lark::Node::onExit();
    }

private:
    ShareScene* owner_ = nullptr;   // the scene it lives in; forgotten when that goes first
};

ShareScene::ShareScene(lark::Layer* scene) : scene_(scene), bar_(scene, this, this) {}

ShareScene::~ShareScene() {
    if (hook_) {
        hook_->forgetOwner();
        hook_->release();
    }
    shareSceneLeft();
}

SMMenu* ShareScene::addShareBar(ShareBar::Config config, float dropDelay, Drop drop) {
    bar_.setConfig(std::move(config));
    SMMenu* menu = bar_.addShareButtons([this](lark::Ref* sender) { onShareBtnClicked(sender); });
    // Out of sight above the screen until the entry drops it in.
    float h = KelVisibleRect::getGlvisibleSize().height;
    menu->setPosition(menu->position() + lark::Vec2(0, h));
    dropDelay_ = dropDelay;
    drop_ = drop;
    dropped_ = false;
    if (!hook_ && scene_) {
        hook_ = lark::createAutoreleased<LifeHook>(this);
        if (hook_) {
            // Held here too, so that the scene's pointer stays good if the hook is taken off.
            hook_->retain();
            hook_->setName("share scene life");
            scene_->addChild(hook_);
        }
    }
    return menu;
}

void ShareScene::dropShareBar() {
    SMMenu* menu = bar_.getMenu();
    if (!menu) {
        lark::log("ShareScene: %s has no share bar to drop", scene_ ? scene_->name().c_str() : "a scene");
        return;
    }
    if (dropped_) return;
    dropped_ = true;
    float h = KelVisibleRect::getGlvisibleSize().height;
    menu->runAction(lark::Sequence::create({
        lark::DelayTime::create(dropDelay_),
        lark::MoveBy::create(kDropDuration, lark::Vec2(0, -h)),
        lark::MoveBy::create(kBounceStepDuration, lark::Vec2(0, kBounce)),
        lark::MoveBy::create(kBounceStepDuration, lark::Vec2(0, -kBounce)),
    }));
}

void ShareScene::shareSceneLeft() { bar_.sceneLeft(); }

void ShareScene::onShareBtnClicked(lark::Ref* sender) { bar_.onShareBtnClicked(sender); }

void ShareScene::clickedButtonAtIndex(SHEETACTIONS action) { bar_.clickedButtonAtIndex(action); }

void ShareScene::alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) {
    bar_.alertViewDidDismissWithButtonIndex(tag, buttonIndex);
}
