/*
 * Builds a menu button that waits invisible and is later brought up with a growth followed by an
 * endless pulse. create makes and places it, addInOwnMenu hangs it in the layer, and comeUp ends
 * by handing the button to pulse.
 */
#include "utils/NextButton.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

lark::MenuItemSprite* NextButton::create(int tag, const char* image) {
    lark::MenuItemSprite* button = NodeHelper::menuItemSprite(image);
    if (!button) return nullptr;
    button->setTag(tag);
    button->setPosition(place());
    // Nothing to see or press until it comes up.
    button->setScale(0);
    button->setVisible(false);
    return button;
}

void NextButton::addInOwnMenu(lark::Node* layer, lark::MenuItemSprite* button, int menuZ) {
    if (!layer || !button) {
        lark::log("NextButton: no %s for the next button's menu", layer ? "button" : "layer");
        return;
    }
    SMMenu* menu = SMMenu::create(button, nullptr);
    // With the menu at the layer's origin, the position from place() holds unchanged in the layer.
    menu->setPosition(0, 0);
    layer->addChild(menu, menuZ);
}

lark::Vec2 NextButton::place() {
    return {KelVisibleRect::getPointOfSceneRightUp().x - kRightInset,
            KelVisibleRect::getCenterOfScene().y};
}

void NextButton::comeUp(lark::Node* button, float growSeconds) {
    if (!button) return;
    button->setVisible(true);
    button->runAction(lark::Sequence::create({
        lark::ScaleTo::create(growSeconds, 1.0f),
        lark::CallFuncN::create([](lark::Node* node) { pulse(node); }),
    }));
}

void NextButton::pulse(lark::Node* button) {
    if (!button) return;
    if (button->numberOfRunningActions() > 0) button->stopAllActions();
    // From scale 1 the button shrinks to 0.8, and the reverse (times 1.25) brings it back. The
    // factor works on the present scale: started at 0.9 it swings down to 0.72, and at 0 it would
    // stay invisible.
    auto* shrink = lark::ScaleBy::create(kPulseDuration, kPulseFactor);
    button->runAction(
        lark::RepeatForever::create(lark::Sequence::create({shrink, shrink->reverse()})));
}
