#pragma once
// What hears the device's back key: the newest scene layer or an open dialog.
//
// Receivers register with KeypadDispatchCenter, which asks only the newest one. The router
// merely points to its receivers, so a receiver forgets itself when it is destroyed: a
// dialog whose scene goes away while it is open can never be called afterwards.
//
//     class Panel : public lark::Layer, public KeypadDelegate {
//         bool init() override { KeypadDispatchCenter::getInstance()->addDelegate(this); ... }
//         void keyBackClicked() override { close(); }
//     };
class KeypadDelegate {
public:
    virtual void keyBackClicked() {}

    /// Drops every router entry of this receiver (defined beside the router).
    virtual ~KeypadDelegate();

protected:
    KeypadDelegate() = default;
    KeypadDelegate(const KeypadDelegate&) = delete;
    KeypadDelegate& operator=(const KeypadDelegate&) = delete;
};
