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
#include <initializer_list>
#include <string>
#include <vector>

#include "StationLayer.h"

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

    static lark::Scene* scene();
    static MakeHamburger* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    /// An interrupted drag (null touch) is judged as a lift, once.
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;


    /// The plates slide in and the lettuce gets ready.
    void moveInElement();
    void moveOut(lark::Node* node);
    void moveInAnimation(lark::Node* node, float duration, lark::Vec2 offset);
    /// The remaining plates close up by the shift, given as decimal text.
    void AnimationAfterLettuce(const std::string& shift);
    void AnimationAfterMeat(const std::string& shift);
    void AnimationAfterTomato(const std::string& shift);
    void gotoShare();

    // What a test or a curious reader looks at.
    TouchSprite* getItem(int tag) const;
    lark::Vec2 getHome(int tag) const;
    lark::Sprite* getBun() const { return m_pBun; }
    lark::Sprite* getBoard() const { return m_pBoard; }
    /// Plate 1 to 4, left to right; null once it has left.
    lark::Sprite* getPlate(int number) const;
    /// Whether the ingredient is still to be stacked.
    bool isWaiting(const TouchSprite* item) const { return offersTouches(item); }

private:
    TouchSprite* makeIngredient(const char* file, int tag, lark::Vec2 home, float scale);
    lark::Sprite* makeDecoration(const char* file, lark::Vec2 at);
    void itemPicked(TouchSprite* item) override;
    /// The eleven nodes of the four plates: plates, decorations and ingredients.
    std::vector<lark::Node*> plateNodes() const;
    void stack(TouchSprite* item);
    void missed(TouchSprite* item);
    void shiftHomes(std::initializer_list<TouchSprite*> items, float d);
    /// Moves the nodes by the shift; `next` moves with them and then gets ready.
    void closeUp(const std::string& shift, std::initializer_list<lark::Node*> nodes,
                 TouchSprite* next);
    /// The node slides off to the left, runs `then`, is removed (its member becomes null),
    /// and runs `afterwards`.
    void leave(lark::Sprite*& node, lark::FiniteTimeAction* then = nullptr,
               std::function<void()> afterwards = nullptr);

    lark::Sprite* m_pBoard = nullptr;
    lark::Sprite* m_pBun = nullptr;
    lark::Sprite* m_pPlate1 = nullptr;        // the plates and decorations: null once gone
    lark::Sprite* m_pPlate2 = nullptr;
    lark::Sprite* m_pPlate3 = nullptr;
    lark::Sprite* m_pPlate4 = nullptr;
    TouchSprite* m_pLettuce = nullptr;
    TouchSprite* m_pPatty = nullptr;
    TouchSprite* m_pTopBun = nullptr;
    TouchSprite* m_pTomato = nullptr;
    lark::Sprite* m_pLettuceLeaf = nullptr;
    lark::Sprite* m_pLettuceHeap = nullptr;
    lark::Sprite* m_pTomatoRest = nullptr;
};
