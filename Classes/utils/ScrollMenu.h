#pragma once
// A scrolling strip of buttons that tells a tap on a button from a swipe of the strip.
//
// A scroll view whose container holds one engine menu. The scroll menu listens at priority
// −129, one step ahead of ordinary menus, and swallows the touches it claims (those that
// begin inside the view), so the inner menu never hears a finger directly. Instead, when a
// finger lifts having moved less than kTapDistance design points along the scrolling axis,
// the touch is handed to the inner menu: the button under the finger shows pressed and is
// activated kTapDelay seconds later. Movement across the axis does not count. A finger that
// moved farther only scrolls. Every finger is judged by itself: one finger drags the strip,
// and a finger that comes down while another rests or drags is a tap of its own, measured
// from where it began (the inner menu still holds one tap at a time). No tap is taken while the strip glides to an offset (its buttons
// move under the finger), and a tap whose delay ends while the scroll menu or a node above it
// is paused (the scene waits for an answer to the back key) is dropped, not activated. With scrolling switched off, moves are ignored but taps still
// work.
//
// Ownership: the container (a layer, anchor (0, 0)) and the inner menu are children; the
// scroll menu only points to the menu it hands touches to.
//
//     auto* strip = ScrollMenu::create();
//     strip->setViewSize({1024, 400});
//     strip->setDirection(lark::ScrollView::Direction::Horizontal);
//     strip->setContentSize({2200, 400});
//     strip->setMenu(SMMenu::create(burger, hotdog, nullptr));
//     addChild(strip);
#include "base/Geometry.h"
#include "ui/ScrollView.h"

namespace lark { class Menu; }

class ScrollMenu : public lark::ScrollView {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr float kTapDistance = 10.0f;
    static constexpr float kTapDelay = 0.2f;

    static ScrollMenu* create();
    ~ScrollMenu() override;
    bool init() override;

    /// Puts `menu` in the container at (0, 0) in place of the current inner menu.
    void setMenu(lark::Menu* menu);
    lark::Menu* getMenu() const { return m_pMenu; }

    bool getScrollEnable() const { return m_bScrollEnable; }
    void setScrollEnable(bool enable) { m_bScrollEnable = enable; }

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    void onTouchEnded(lark::Touch* touch) override;
    void onTouchCancelled(lark::Touch* touch) override;

private:
    /// Listens at kTouchPriority, swallowing, whenever on stage.
    void registerWithTouchDispatcher();
    /// Ends the tap handed to the inner menu: its held item is activated.
    void touchEnd(float dt);
    bool isInPausedScene() const;

    bool m_bScrollEnable = true;
    lark::Menu* m_pMenu = nullptr;   // a child of the container
    lark::Vec2 m_touchBeganPoint;
    lark::Vec2 m_touchEndedPoint;
};
