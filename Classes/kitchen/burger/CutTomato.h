#pragma once
// Tomato slicing, the third station of the burger chain.
//
// A plate with a whole tomato drops in from the top while a chopping board and a knife slide
// in from the right. The player lays the tomato on the board (it counts when the tomato's
// centre is over the board; otherwise it goes back to the plate). The knife can then be
// picked up: dropped with its centre inside the 200 x 200 square around the tomato's centre
// it goes home and the tomato shows a cut; dropped anywhere else it just goes home. The
// second cut slices the tomato and the knife vanishes; the sliced tomato is carried back to
// the plate (elsewhere it returns to the board), and the pulsing next button leads to the
// burger stacking.
//
// The layer listens to touches at −1 and swallows them, handing each to the touch sprites
// that can be picked now (the tomato is taken out of that list while it lies on the board
// being cut). Going to the background mid-drag ends the drag as if the finger had lifted,
// for as long as the knife (the one item that reports to the scene) is on stage.
//
// Ownership: the layer owns its nodes (children); its items are the tomato and the knife.
//
//     GameController::getInstance()->runMakeHamburger(OrderCutTomato);
#include <string>
#include <vector>

#include "kitchen/StationLayer.h"

namespace lark {
class MenuItemSprite;
class Scene;
class Sprite;
}

class CutTomato : public StationLayer {
public:
    static constexpr int kWholeTomatoTag = 131;
    static constexpr int kCutOnceTag = 132;
    static constexpr int kSlicedTag = 133;
    static constexpr int kKnifeTag = 134;
    static constexpr int kNextTag = 135;

    /// The side of the square around the tomato's centre that the knife's centre must hit.
    static constexpr float kCutSquare = 200;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static CutTomato* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    /// An interrupted drag (null touch) is judged as a lift, once.
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;

    void onBtnClicked(lark::Ref* sender);

    /// The knife becomes ready to cut.
    void playKnifeAnimation();
    /// The next cut shows on the tomato.
    void ChangetomatoTexture();
    void runForeverAnimation(lark::Node* sender);

    // What a test or a curious reader looks at.
    TouchSprite* getTomato() const { return m_pTomato; }
    /// Null once it has vanished.
    TouchSprite* getKnife() const { return m_pKnife; }
    lark::Sprite* getPlate() const { return m_pPlate; }
    lark::Sprite* getBoard() const { return m_pBoard; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    /// Whether the item can be picked now (it is offered touches).
    bool isPickable(const TouchSprite* item) const { return offersTouches(item); }
    /// The 200 x 200 square around the tomato's centre.
    lark::Rect cutSquare() const;

private:
    /// The knife is shown onto the middle of the tomato; the tomato onto its target.
    IdleHint::Move moveOf(const TouchSprite* item) const override;
    void setTomatoLook(const char* file);
    void makeTomatoPickable();

    lark::Sprite* m_pPlate = nullptr;
    TouchSprite* m_pTomato = nullptr;
    lark::Sprite* m_pBoard = nullptr;
    TouchSprite* m_pKnife = nullptr;          // null once it has vanished
    lark::MenuItemSprite* m_pNext = nullptr;
};
