/*
 * Keeps the back-key receivers in a plain vector whose last entry is the newest. Registering
 * appends, a press reads only the back, and erasing a closed or destroyed receiver lets the one
 * before it answer next.
 */
#include "shell/KeypadDispatchCenter.h"

#include <algorithm>

#include "base/Log.h"

// The derived part is already destroyed here, so the router only compares the pointer and does not
// call through it.
KeypadDelegate::~KeypadDelegate() {
    KeypadDispatchCenter::getInstance()->forgetDelegate(this);
}

KeypadDispatchCenter* KeypadDispatchCenter::getInstance() {
    // Never destroyed: scene layers and dialogs destroyed during process exit still unregister.
    static KeypadDispatchCenter* center = new KeypadDispatchCenter();
    return center;
}

void KeypadDispatchCenter::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) {
        lark::log("KeypadDispatchCenter: a null receiver is not registered");
        return;
    }
    m_delegates.push_back(delegate);
}

void KeypadDispatchCenter::removeDelegate(KeypadDelegate* delegate) {
    // The search starts at the oldest entry: with A, B, A registered, one removal leaves B, A, and
    // A still hears the next press.
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (it != m_delegates.end()) m_delegates.erase(it);
}

void KeypadDispatchCenter::forgetDelegate(const KeypadDelegate* delegate) {
    m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), delegate),
                      m_delegates.end());
}

bool KeypadDispatchCenter::hasDelegate(const KeypadDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

KeypadDelegate* KeypadDispatchCenter::newestDelegate() const {
    return m_delegates.empty() ? nullptr : m_delegates.back();
}

void KeypadDispatchCenter::keyBackClicked() {
    // Exactly one receiver answers; it may register or remove receivers while it does.
    if (KeypadDelegate* newest = newestDelegate()) newest->keyBackClicked();
}
