/*
 * Takes the touches and holds off the idle hint on entering the stage, and lets go of both in
 * onExit; the destructor also covers a panel destroyed without an exit.
 */
#include "shell/ModalPanel.h"

#include "input/TouchDispatcher.h"
#include "utils/IdleHint.h"

ModalPanel::~ModalPanel() { IdleHint::letGo(this); }

void ModalPanel::onEnter() {
    setTouchPriority(modalPriority());
    setSwallowsTouches(true);
    setTouchModal(true);
    setTouchEnabled(true);
    lark::LayerColor::onEnter();
    lark::TouchDispatcher::instance()->cancelTouchesBeneath(modalPriority());
    IdleHint::holdOff(this);
}

void ModalPanel::onExit() {
    IdleHint::letGo(this);
    setTouchEnabled(false);
    lark::LayerColor::onExit();
}
