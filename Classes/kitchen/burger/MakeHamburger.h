#pragma once
// Burger stacking, the fourth station of the burger chain.
//
// A chopping board drops in with the bottom bun, which pops up; four plates slide in along
// the top holding lettuce, the cooked patty, tomato slices and the top bun. Only one
// ingredient can be picked at a time, so the burger is stacked in that fixed order. An
// ingredient counts as stacked when its centre is over the bun: it settles on the stack
// (the patty 20 points left of the bun, the others right on it), its plate leaves to the
// left and the remaining plates close up around the screen's centre, their ingredients'
// homes moving with them. A missed drop sends the ingredient home, where it shrinks back to
// its plate size (the patty a little smaller than it first was). Two seconds after the top
// bun lands the burger goes to its presentation. There is no next button.
//
// The shift of each close-up is handed on as decimal text and read back, so it carries the
// six decimals of its text.
//
// The layer listens to touches at −1 and swallows them, handing each to the ingredients still
// to be stacked. Going to the background mid-drag ends the drag as if the finger had lifted;
// the top bun, the one item that reports to the scene, is on stage throughout.
//
// Ownership: the layer owns its nodes (children); its items are the four ingredients.
//
//     GameController::getInstance()->runMakeHamburger(OrderMakeHamburger);
#include <functional>
#include <string>
#include <vector>

#include "kitchen/StationLayer.h"

namespace lark {
class Scene;
class Sprite;
}

class MakeHamburger : public StationLayer {
public:
    static constexpr int kLettuceTag = 141;
    static constexpr int kPattyTag = 142;
    static constexpr int kTomatoTag = 143;
    static constexpr int kTopBunTag = 144;

    /// The plate size of the ingredients, and the patty's: first, and after a miss.
    static constexpr float kPlateScale = 0.7718121f;
    static constexpr float kPattyStartScale = 0.8859060f;
    static constexpr float kPattyMissScale = 0.8255033f;
    /// The patty sits this far left of the bun on the stack.
    static constexpr float kPattyStackOffset = 20;
    static constexpr int kPlates = 4;
    /// The most pictures lying on a plate under its ingredient.
    static constexpr int kMaxDecorations = 2;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static MakeHamburger* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    /// An interrupted drag (null touch) is judged as a lift, once.
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;

    /// The plates slide in and the lettuce gets ready.
    void moveInElement();
    /// The burger goes to its presentation.
    void gotoShare();

    // What a test or a curious reader looks at.
    lark::Sprite* getBun() const { return m_pBun; }
    lark::Sprite* getBoard() const { return m_pBoard; }
    /// Plate 1 to 4, left to right; null once it has left.
    lark::Sprite* getPlate(int number) const;
    /// Whether the ingredient is still to be stacked.
    bool isWaiting(const TouchSprite* item) const { return offersTouches(item); }

private:
    /// A piece out of its turn shakes its head with the "wrong" sound.
    void itemNotReady(TouchSprite* item) override;
    /// A plate and what lies on it; the plate and decorations become null once gone.
    struct PlateNodes {
        lark::Sprite* plate = nullptr;
        lark::Sprite* decorations[kMaxDecorations] = {};
        TouchSprite* ingredient = nullptr;
    };

    void itemPicked(TouchSprite* item) override;
    int rowOf(const TouchSprite* item) const;
    /// The nodes of the plates from `first` on (plates, decorations, ingredients but `except`),
    /// in the order they were made.
    std::vector<lark::Node*> nodesFrom(int first, const TouchSprite* except = nullptr) const;
    void stack(int row);
    void missed(int row);
    /// The plate of the row and its decorations slide off to the left and are removed; the last
    /// of them waits `wait` s and calls `then` first.
    void leave(int row, float wait, std::function<void()> then);
    /// The plates from `next` on move by the shift (decimal text); the ingredient of `next`
    /// moves with them and then gets ready.
    void closeUp(int next, const std::string& shift);

    lark::Sprite* m_pBoard = nullptr;
    lark::Sprite* m_pBun = nullptr;
    PlateNodes m_plates[kPlates];
    TouchSprite* m_pTopBun = nullptr;         // the one item that reports to the scene
};
