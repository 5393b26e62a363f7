#pragma once
// Patty frying, the second station of the burger chain.
//
// The formed patty waits on a plate at the upper left and hops twice; once the hop is over the
// player drags it onto the stove's flame (it counts when the patty's centre is over the
// flame; otherwise it glides back to the plate). It settles on the flame, sizzles with the
// frying loop, and three seconds later the spatula slides in from the right and shows the way
// twice: its blade dips to the patty and back. The player drags the spatula so that the
// square in its upper-left corner (the blade) covers the patty's centre: the spatula turns
// under the patty, which takes its cooked look, and leaves. Four seconds later the patty hops
// again and can be carried back to the plate. Serving puts out the fire and the bubbling oil,
// silences the frying and brings up the pulsing next button, which leads to tomato slicing.
// A spatula let go beside the patty simply stays where it was dropped.
//
// The layer listens to touches at −1 and swallows them, handing each to its two touch
// sprites; after serving it listens no more (the next button has its own menu). Going to the
// background mid-drag ends the drag as if the finger had lifted, for as long as the spatula
// (the one item that reports to the scene) is on stage.
//
// Ownership: the layer owns its nodes (children); its items are the patty and the spatula.
//
//     GameController::getInstance()->runMakeHamburger(OrderBakeMeat);
#include <string>
#include <vector>

#include "kitchen/StationLayer.h"

namespace lark {
class MenuItemSprite;
class ParticleSystem;
class Scene;
class Sprite;
}

class BakeMeat : public StationLayer {
public:
    static constexpr int kRawPattyTag = 121;
    static constexpr int kSpatulaTag = 122;
    static constexpr int kFryingPattyTag = 123;
    static constexpr int kNextTag = 124;

    /// The side of the square in the spatula's upper-left corner that must cover the patty.
    static constexpr float kBladeSquare = 134;
    /// The blade point in the spatula picture: from its left and from its top edge.
    static constexpr float kBladeFromLeft = 74;
    static constexpr float kBladeFromTop = 61;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static BakeMeat* create();
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    /// An interrupted drag (null touch) is judged as a lift, once.
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;

    void onBtnClicked(lark::Ref* sender);

    /// The spatula slides in and shows the way to the patty twice.
    void showSpade();
    /// The patty takes its cooked look.
    void meatBeenCooked();
    /// The cooked patty hops and can then be served.
    void runCookedAnimation();
    void runForeverAnimation(lark::Node* sender);

    // What a test or a curious reader looks at.
    TouchSprite* getPatty() const { return m_pPatty; }
    /// Null once it has left.
    TouchSprite* getSpatula() const { return m_pSpatula; }
    lark::Sprite* getFlame() const { return m_pFlame; }
    lark::Sprite* getPlate() const { return m_pPlate; }
    lark::Sprite* getOil() const { return m_pOil; }
    lark::ParticleSystem* getOilParticles() const { return m_pOilParticles; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    /// The flame's centre, where the patty fries (layer coordinates).
    lark::Vec2 getFlameCentre() const;
    lark::Vec2 getBladePoint() const { return m_bladePoint; }
    lark::Rect getBladeRect() const { return m_bladeRect; }

private:
    /// The spatula is shown with its blade onto the patty.
    IdleHint::Move moveOf(const TouchSprite* item) const override;
    void hop();
    void enablePatty();
    void serve();

    lark::Sprite* m_pFlame = nullptr;
    TouchSprite* m_pPatty = nullptr;
    TouchSprite* m_pSpatula = nullptr;        // null once it has left
    lark::Vec2 m_bladePoint;                  // world, with the spatula at rest
    lark::Rect m_bladeRect;
    lark::Sprite* m_pPlate = nullptr;
    lark::MenuItemSprite* m_pNext = nullptr;
    lark::Sprite* m_pOil = nullptr;
    lark::ParticleSystem* m_pOilParticles = nullptr;
};
