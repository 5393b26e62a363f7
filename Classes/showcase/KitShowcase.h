#pragma once
// The interaction kit's showcase: one of each kit piece on one stage, for a person to try in a
// window and for the end-to-end tests to play. Only the desktop runner's `--showcase` starts on
// it; nothing on the game's road leads here, and it leads nowhere (the back key is not heard).
//
// Layout (design points, fitted like any unflagged position): the painter (a 370 x 370
// DaubSprite whose target is the finished burger, starting empty over a faint outline of it) at
// (256, 384); a tomato to bite (EatSprite) at (768, 576); a cola to drink (DrinkSprite, twice
// its picture's size) at (768, 192); a juice box to drag (MovableItem, staying where it is
// dropped) at (512, 384); a strawberry and a banana going round ellipses above (EllipseAngular
// about (512, 670), EllipseLinear, turning, about (256, 650)); a switch that stays on once tapped
// (MenuSprite) at (430, 90) and a next button that refuses a second tap for half a second
// (MyItemSprite, its count of runs below it) at (600, 90); an orange drawn through the mask
// shader (MaskSprite) at (950, 705).
//
// Touches: the painter (enabled before it enters, so at -128, never swallowing) and the menu
// (-128) are asked first, then the juice box (-2, swallowing), the drink (-1, never swallowing)
// and the food, which claims whatever is left (0, swallowing).
//
// Ownership: the layer owns its nodes and the painter's Scribble.
//
//     lark::Director::instance()->runWithScene(KitShowcase::scene());
#include "scene/Layer.h"

class DaubSprite;
class DrinkSprite;
class EatSprite;
class MaskSprite;
class MenuSprite;
class MovableItem;
class MyItemSprite;
class Scribble;

namespace lark {
class Label;
class Ref;
class Scene;
class Sprite;
}  // namespace lark

class KitShowcase : public lark::Layer {
public:
    static constexpr int kMovableTouchPriority = -2;

    static lark::Scene* scene();
    static KitShowcase* create();
    ~KitShowcase() override;
    bool init() override;

    DaubSprite* painter() const { return painter_; }
    EatSprite* food() const { return food_; }
    DrinkSprite* drink() const { return drink_; }
    MovableItem* item() const { return item_; }
    MenuSprite* toggle() const { return toggle_; }
    MyItemSprite* once() const { return once_; }
    lark::Sprite* angularTraveller() const { return angularTraveller_; }
    lark::Sprite* linearTraveller() const { return linearTraveller_; }
    MaskSprite* masked() const { return masked_; }
    int playTaps() const { return playTaps_; }

private:
    void addBackground();
    void addPainter();
    void addFood();
    void addDrink();
    void addItem();
    void addTravellers();
    void addMenu();
    void addMasked();
    void onToggle(lark::Ref* sender);
    void onPlay(lark::Ref* sender);

    Scribble* scribble_ = nullptr;
    DaubSprite* painter_ = nullptr;
    EatSprite* food_ = nullptr;
    DrinkSprite* drink_ = nullptr;
    MovableItem* item_ = nullptr;
    MenuSprite* toggle_ = nullptr;
    MyItemSprite* once_ = nullptr;
    lark::Label* tapCount_ = nullptr;
    lark::Sprite* angularTraveller_ = nullptr;
    lark::Sprite* linearTraveller_ = nullptr;
    MaskSprite* masked_ = nullptr;
    int playTaps_ = 0;
};
