#pragma once
// The device's back and menu keys, handed to every registered listener in order of
// registration.
//
// The dispatcher only points to listeners: a listener removes itself before it is
// destroyed. A listener removed while a key is being dispatched is not called again, not
// even by that dispatch; one added during it hears the next key.
//
//     struct Router : lark::KeypadListener { void keyBackClicked() override { ... } };
//     lark::KeypadDispatcher::instance()->addListener(&router);
//     lark::KeypadDispatcher::instance()->dispatchBack();   // the host's back key
#include <vector>

namespace lark {

class KeypadListener {
public:
    virtual ~KeypadListener() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    static KeypadDispatcher* instance();

    /// A listener already registered is not added twice.
    void addListener(KeypadListener* listener);
    void removeListener(KeypadListener* listener);
    void removeAllListeners();
    bool hasListener(const KeypadListener* listener) const;

    void dispatchBack();
    void dispatchMenu();

private:
    struct Entry {
        KeypadListener* listener;
        bool removed;
    };
    KeypadDispatcher() = default;
    void dispatch(void (KeypadListener::*key)());
    void compact();

    std::vector<Entry> entries_;
    std::vector<KeypadListener*> pendingAdds_;
    int dispatching_ = 0;
};

}  // namespace lark
