/*
 * Gives a scene its share bar and stands between that bar and the callbacks it triggers. The bar
 * is built and parked above the screen first, then dropped into place by one action sequence, with
 * the delay and the dropped flag kept here between the two calls. Presses, sheet choices and
 * dialog answers are handed straight on to the bar.
 */
#include "ShareScene.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "scene/Layer.h"
#include "utils/KelVisibleRect.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

ShareScene::ShareScene(lark::Layer* scene) : scene_(scene), bar_(scene, this, this) {}

// Repeats the call a scene makes from its exit, so the bar's sceneLeft must tolerate running
// twice.
ShareScene::~ShareScene() { shareSceneLeft(); }

SMMenu* ShareScene::addShareBar(ShareBar::Config config, float dropDelay) {
    bar_.setConfig(std::move(config));
    SMMenu* menu = bar_.addShareButtons([this](lark::Ref* sender) { onShareBtnClicked(sender); });
    // Out of sight above the screen until the entry drops it in.
    float h = KelVisibleRect::getGlvisibleSize().height;
    // The offset is added to the laid-out position, because the drop later moves by relative
    // amounts only.
    menu->setPosition(menu->position() + lark::Vec2(0, h));
    dropDelay_ = dropDelay;
    dropped_ = false;
    return menu;
}

void ShareScene::dropShareBar() {
    SMMenu* menu = bar_.getMenu();
    if (!menu) {
        lark::log("ShareScene: %s has no share bar to drop", scene_ ? scene_->name().c_str() : "a scene");
        return;
    }
    // A second run would carry the bar another visible height down. The flag is set only once a
    // menu exists, so a drop asked for too early can be repeated.
    if (dropped_) return;
    dropped_ = true;
    float h = KelVisibleRect::getGlvisibleSize().height;
    // The steps cancel the parking offset: with a visible height of 640, +640 - 640 + 30 - 30
    // leaves the menu at its laid-out place.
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
