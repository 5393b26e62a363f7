/*
 * Answers a dismissed alert: index 1 leaves for the main scene, otherwise a non-null target is
 * resumed.
 */
#include "shell/InstanceForAlertDelegate.h"

#include "scene/Node.h"
#include "shell/GameController.h"

void InstanceForAlertDelegate::alertViewDidDismissWithButtonIndex(int /*tag*/, int buttonIndex) {
    if (buttonIndex == 1) {
        GameController::getInstance()->runMainScene(false);
    } else if (m_pTarget) {
        m_pTarget->resume();
    }
}
