#pragma once
// A full-window node that can listen to touches and the device keys.
//
// Like a scene, its size is the design resolution and its position is its lower-left corner
// (it ignores its anchor for positioning). With touches enabled it is registered with the
// touch dispatcher while it is on stage (from `onEnter` to `onExit`), with its priority
// (default 0; lower is asked first), swallowing switch (default on) and modal switch (default
// off: a modal layer, such as a dialog, stands over older modal layers of its priority; see
// TouchDispatcher); changes while on stage apply at once. With the keypad enabled it hears
// the back and menu keys while on stage. The dispatchers only point to the layer; it unregisters itself on leaving the
// stage and on destruction.
//
//     class Station : public lark::Layer {
//         bool init() override { if (!Layer::init()) return false; setTouchEnabled(true);
//                                setTouchPriority(-1); return true; }
//         bool onTouchBegan(lark::Touch* t) override { return hit(t->location()); }
//         void onTouchMoved(lark::Touch* t) override { drag(t->delta()); }
//     };
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "scene/Node.h"

namespace lark {

class Layer : public Node, public TouchListener, public KeypadListener {
public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);
    int touchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }
    void setTouchModal(bool modal);
    bool isTouchModal() const { return touchModal_; }
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    /// True claims the touch (default: false, not claimed).
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);

    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    void onEnter() override;
    void onExit() override;

    // TouchListener, forwarded to the onTouch* callbacks.
    bool touchBegan(Touch* touch) override { return onTouchBegan(touch); }
    void touchMoved(Touch* touch) override { onTouchMoved(touch); }
    void touchEnded(Touch* touch) override { onTouchEnded(touch); }
    void touchCancelled(Touch* touch) override { onTouchCancelled(touch); }

private:
    void registerTouches();
    void unregisterTouches();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool touchModal_ = false;
    bool keypadEnabled_ = false;
    bool touchRegistered_ = false;
    bool keypadRegistered_ = false;
};

}  // namespace lark
