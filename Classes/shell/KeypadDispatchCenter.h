#pragma once
// The back-key router: the game's only receiver of the device keys.
//
// The launch registers the one router with the engine's keypad dispatcher. A back press goes
// to the newest registered receiver alone (an open dialog, else the top scene's layer); with
// none registered it is ignored. The menu key is ignored.
//
// The router points to its receivers in order of registration and owns none of them:
// registering keeps nothing alive. A receiver may be registered twice (it then has two
// entries); `removeDelegate` drops one entry, and a destroyed receiver drops all of its own
// (see KeypadDelegate). The router itself is never destroyed, so receivers that outlive
// the end of `main` can still leave it safely.
//
//     lark::KeypadDispatcher::instance()->addListener(KeypadDispatchCenter::getInstance());
//     KeypadDispatchCenter::getInstance()->addDelegate(this);     // a new scene layer
//     KeypadDispatchCenter::getInstance()->removeDelegate(this);  // a dialog that closes
#include <cstddef>
#include <vector>

#include "base/Ref.h"
#include "input/KeypadDispatcher.h"
#include "shell/KeypadDelegate.h"

class KeypadDispatchCenter : public lark::Ref, public lark::KeypadListener {
public:
    static KeypadDispatchCenter* getInstance();

    /// Appends a receiver (null is refused, logged).
    void addDelegate(KeypadDelegate* delegate);
    /// Removes the receiver's first entry; an unknown receiver is a no-op.
    void removeDelegate(KeypadDelegate* delegate);

    /// The newest receiver hears it, or nobody.
    void keyBackClicked() override;
    void keyMenuClicked() override {}

    size_t delegateCount() const { return m_delegates.size(); }
    bool hasDelegate(const KeypadDelegate* delegate) const;
    /// The receiver the next back press goes to, or null.
    KeypadDelegate* newestDelegate() const;

private:
    friend class KeypadDelegate;
    KeypadDispatchCenter() = default;
    /// Drops every entry of `delegate` (it is being destroyed).
    void forgetDelegate(const KeypadDelegate* delegate);

    std::vector<KeypadDelegate*> m_delegates;   // oldest first, not owned
};
