/*
 * Keeps the game's wishes (touchEnabled_, keypadEnabled_) apart from what is registered with the
 * dispatchers. The enabling setters record the wish at any time but reach a dispatcher only while
 * the layer is running; onEnter() and onExit() then bring registration into line. The registered
 * flags keep repeated calls from adding the layer twice or removing it when it is not listed.
 */
#include "scene/Layer.h"

#include "input/TouchDispatcher.h"
#include "scene/Director.h"

namespace lark {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::~Layer() {
    unregisterTouches();
    if (keypadRegistered_) KeypadDispatcher::instance()->removeListener(this);
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance()->winSize());
    return true;
}

void Layer::registerTouches() {
    if (touchRegistered_) return;
    TouchDispatcher* touches = TouchDispatcher::instance();
    if (touchModal_)
        touches->addModalListener(this, touchPriority_, swallowsTouches_);
    else
        touches->addTargetedListener(this, touchPriority_, swallowsTouches_);
    touchRegistered_ = true;
}

void Layer::unregisterTouches() {
    if (!touchRegistered_) return;
    TouchDispatcher::instance()->removeListener(this);
    touchRegistered_ = false;
}

void Layer::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerTouches();
    else
        unregisterTouches();
}

void Layer::setTouchPriority(int priority) {
    if (priority == touchPriority_) return;
    touchPriority_ = priority;
    if (touchRegistered_) TouchDispatcher::instance()->setPriority(this, priority);
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == swallowsTouches_) return;
    swallowsTouches_ = swallows;
    // The switch is handed over only when the listener is added, so a registered layer is removed
    // and added again.
    if (touchRegistered_) {
        unregisterTouches();
        registerTouches();
    }
}

void Layer::setTouchModal(bool modal) {
    if (modal == touchModal_) return;
    touchModal_ = modal;
    // The modal flag selects which add call registerTouches() makes, so a change needs a new
    // registration.
    if (touchRegistered_) {
        unregisterTouches();
        registerTouches();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled && !keypadRegistered_) {
        KeypadDispatcher::instance()->addListener(this);
        keypadRegistered_ = true;
    } else if (!enabled && keypadRegistered_) {
        KeypadDispatcher::instance()->removeListener(this);
        keypadRegistered_ = false;
    }
}

bool Layer::onTouchBegan(Touch*) { return false; }
void Layer::onTouchMoved(Touch*) {}
void Layer::onTouchEnded(Touch*) {}
void Layer::onTouchCancelled(Touch*) {}

void Layer::onEnter() {
    // Registered before Node::onEnter() enters the children, so this layer comes ahead of the
    // layers below it in registration order.
    if (touchEnabled_) registerTouches();
    if (keypadEnabled_ && !keypadRegistered_) {
        KeypadDispatcher::instance()->addListener(this);
        keypadRegistered_ = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    // touchEnabled_ keeps its value, so the next onEnter() registers the layer again.
    unregisterTouches();
    if (keypadRegistered_) {
        KeypadDispatcher::instance()->removeListener(this);
        keypadRegistered_ = false;
    }
    Node::onExit();
}

}  // namespace lark
