#pragma once
// The pulsing next button that ends a station or a picnic scene.
//
// It stands at the visible area's right edge, inset by 10 points plus half its width, at the
// vertical centre. It waits hidden at scale 0 until the scene's last step is done, then grows
// to full size (in 0.3 s unless the scene says otherwise) and pulses for ever (scale by 0.8 in 0.4 s and back). Each scene gives
// it its own tag and target and puts it in its own menu; the look and the motion are the same
// everywhere.
//
// Nothing is owned here: the item is autoreleased until a menu takes it (with `addTo`, a
// menu of its own that becomes the layer's child).
//
//     next_ = NextButton::addTo(this, kNextTag, &MakeMeat::onBtnClicked);
//     next_ = NextButton::addTo(this, kNextTag, &Basket::onNext, 20);   // over a dark layer
//     ...
//     NextButton::comeUp(next_);         // once, when the dish is done
//     NextButton::comeUp(next_, 1.5f);   // a slower growth
#include <string>
#include <vector>

#include "ui/MenuItem.h"

class NextButton {
public:
    static constexpr const char* kImage = "ui/btn_next.png";
    /// Its picture, for the scenes' lists of pictures kept ahead.
    static std::vector<std::string> pictures() { return {kImage}; }
    /// From the right edge of the visible area to the button's centre.
    static constexpr float kRightInset = 10 + 45;
    static constexpr float kGrowDuration = 0.3f;
    static constexpr float kPulseFactor = 0.8f;
    static constexpr float kPulseDuration = 0.4f;

    /// The button at its place, hidden at scale 0 (not shown yet), with the tag; no target.
    static lark::MenuItemSprite* create(int tag, const char* image = kImage);
    /// The button (as `create`) calling `layer->selector(button)`, in a menu of its own at
    /// the origin, added to the layer at z-order `menuZ`.
    template <typename T, typename M>
    static lark::MenuItemSprite* addTo(T* layer, int tag, void (M::*selector)(lark::Ref*), int menuZ = 0) {
        lark::MenuItemSprite* button = create(tag);
        if (button) button->setTarget(layer, selector);
        addInOwnMenu(layer, button, menuZ);
        return button;
    }
    /// Where the button stands: (right edge − kRightInset, vertical centre).
    static lark::Vec2 place();
    /// Shows the button, grows it to full size in `growSeconds`, then pulses for ever.
    static void comeUp(lark::Node* button, float growSeconds = kGrowDuration);
    /// Stops whatever the button runs and pulses for ever from its present scale.
    static void pulse(lark::Node* button);

private:
    static void addInOwnMenu(lark::Node* layer, lark::MenuItemSprite* button, int menuZ);
};
