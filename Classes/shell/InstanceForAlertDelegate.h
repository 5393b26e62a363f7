#pragma once
// The shared answer to the back-to-start confirmation of every scene.
//
// A scene's back key pauses its layer, makes the layer the target here and opens the
// confirmation with this object as the delegate. Yes goes back to the main menu; any other
// button resumes the target's timers and actions. The tag is not looked at.
//
// The target is only pointed to; a scene layer that is destroyed stops being the target.
//
//     InstanceForAlertDelegate::getInstance()->setTarget(this);
//     ShowDialog::getInstance()->showDilog("", text, userData, 2, 123,
//                                          InstanceForAlertDelegate::getInstance(), this);
#include "shell/AlertViewDelegate.h"
#include "utils/SingleTon.h"

namespace lark { class Node; }

class InstanceForAlertDelegate : public SingleTon<InstanceForAlertDelegate>,
                                 public AlertViewDelegate {
public:
    void setTarget(lark::Node* target) { m_pTarget = target; }
    lark::Node* getTarget() const { return m_pTarget; }
    /// Called as `node` goes away: it is no longer the target, if it was.
    void forgetTarget(const lark::Node* node) {
        if (m_pTarget == node) m_pTarget = nullptr;
    }

    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override;

private:
    friend class SingleTon<InstanceForAlertDelegate>;
    InstanceForAlertDelegate() = default;

    lark::Node* m_pTarget = nullptr;   // not owned
};
