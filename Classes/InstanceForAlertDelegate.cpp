/*
 * Sends button 1 to the main menu; other buttons resume the target, if one is set.
 */
#include "InstanceForAlertDelegate.h"

#include "GameController.h"
#include "scene/Node.h"

void InstanceForAlertDelegate::alertViewDidDismissWithButtonIndex(int /*tag*/, int buttonIndex) {
    if (buttonIndex == 1) {
        GameController::getInstance()->runMainScene(false);
    } else if (m_pTarget) {
        m_pTarget->resume();
    }
}
