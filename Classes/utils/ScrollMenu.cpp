#include "utils/ScrollMenu.h"

#include <cmath>

#include "base/Log.h"
#include "input/Touch.h"
#include "scene/Layer.h"
#include "ui/Menu.h"

ScrollMenu* ScrollMenu::create() { return lark::createAutoreleased<ScrollMenu>(); }

ScrollMenu::~ScrollMenu() = default;

bool ScrollMenu::init() {
    if (!lark::ScrollView::init()) return false;
    lark::Layer* container = lark::Layer::create();
    if (!container) return false;
    container->setAnchorPoint({0, 0});
    setContainer(container);

    m_pMenu = lark::Menu::create();
    if (!m_pMenu) return false;
    m_pMenu->setPosition({0, 0});
    m_pMenu->setTouchEnabled(true);
    container->addChild(m_pMenu);

    setTouchPriority(lark::Menu::kDefaultTouchPriority);
    registerWithTouchDispatcher();
    return true;
}

void ScrollMenu::registerWithTouchDispatcher() {
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    lark::ScrollView::setTouchEnabled(true);
}

void ScrollMenu::setMenu(lark::Menu* menu) {
    if (!m_pMenu) return;
    if (!menu) {
        lark::log("ScrollMenu: a null menu is not put in");
        return;
    }
    menu->setTouchEnabled(false);
    menu->setTouchPriority(lark::Menu::kDefaultTouchPriority);
    if (menu != m_pMenu) {
        container()->removeChild(m_pMenu, true);
        m_pMenu = menu;
        container()->addChild(m_pMenu);
    }
    m_pMenu->setTouchEnabled(true);
    m_pMenu->setPosition({0, 0});
}

bool ScrollMenu::onTouchBegan(lark::Touch* touch) {
    // From the first finger on the menu hears touches only through this view; the dispatcher
    // drops it from the dispatch in progress as well.
    m_pMenu->setTouchEnabled(false);
    if (touch) m_touchBeganPoint = touch->location();
    return lark::ScrollView::onTouchBegan(touch);
}

void ScrollMenu::onTouchMoved(lark::Touch* touch) {
    if (m_bScrollEnable) lark::ScrollView::onTouchMoved(touch);
}

void ScrollMenu::onTouchEnded(lark::Touch* touch) {
    m_pMenu->setTouchEnabled(false);
    if (!touch || !isClaimed(touch)) return;
    // Before the scroll view's own end, which may start a glide back into bounds.
    const bool gliding = beganWhileGliding(touch) || isAnimatingScroll();
    lark::ScrollView::onTouchEnded(touch);
    // Each finger is judged from where it began: a thumb resting on the strip blocks no tap.
    m_touchBeganPoint = touch->startLocation();
    m_touchEndedPoint = touch->location();

    float travel = 0;
    switch (direction()) {
    case Direction::Horizontal:
        travel = std::fabs(m_touchBeganPoint.x - m_touchEndedPoint.x);
        break;
    case Direction::Vertical:
        travel = std::fabs(m_touchBeganPoint.y - m_touchEndedPoint.y);
        break;
    default:
        lark::log("ScrollMenu: assertion failed: the direction must be horizontal or vertical");
        return;
    }
    // The buttons of a gliding strip slide away under the finger: no tap.
    if (gliding) return;
    if (travel < kTapDistance && m_pMenu->onTouchBegan(touch))
        scheduleOnce(&ScrollMenu::touchEnd, kTapDelay);
}

void ScrollMenu::onTouchCancelled(lark::Touch* touch) { lark::ScrollView::onTouchCancelled(touch); }

void ScrollMenu::touchEnd(float) {
    // A scene paused for a question (the back key) must not act on a tap made just before.
    if (isInPausedScene()) {
        m_pMenu->cancelTrackedTouch();
        return;
    }
    m_pMenu->onTouchEnded(nullptr);
}

bool ScrollMenu::isInPausedScene() const {
    for (const lark::Node* node = this; node; node = node->parent())
        if (node->isPaused()) return true;
    return false;
}
