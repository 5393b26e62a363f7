#pragma once
// Patty mixing, the first station of the burger chain.
//
// A plate of raw minced beef slides in from the left, a soy-sauce bottle, a salt shaker and
// an egg from the right, each giving a little wiggle when it arrives. The player drags the
// three onto the plate in any order (an item counts as added when its centre is over the
// plate; otherwise it jumps back home): each pours its overlay over the beef, drawn over the
// earlier ones, and flies off. With the third one in, the plate moves to the screen's centre
// and a spoon slides in; stirring in circles inside the plate turns the beef along and takes
// it through four looks, at 100, 200, 300 and 400 counted moves. At the fourth look the
// pulsing next button comes up, once. The first press shows the formed patty and ends the
// touches; the second goes on to the patty frying.
//
// The layer listens to touches at −1 and swallows them, handing each to its touch sprites.
// Going to the background mid-drag ends the drag as if the finger had lifted, for as long as
// the soy bottle (the one item that reports to the scene) is on stage.
//
// Ownership: the layer owns its nodes (children); its items are soy, salt, egg and spoon.
//
//     GameController::getInstance()->runMakeHamburger(OrderMakeMeat);
#include <string>
#include <vector>

#include "kitchen/StationLayer.h"

namespace lark {
class MenuItemSprite;
class Scene;
class Sprite;
}

class MakeMeat : public StationLayer {
public:
    static constexpr int kSoyTag = 1011;
    static constexpr int kSaltTag = 1012;
    static constexpr int kEggTag = 1013;
    static constexpr int kNextTag = 1015;
    static constexpr int kSpoonTag = 1016;

    /// The step counts at which the beef takes its next look (each holds for five more).
    static constexpr int kStirLooks[] = {100, 200, 300, 400};
    static constexpr int kLookSpan = 5;
    /// A turn step larger than this (radians) is the atan2 jump at ±180°, not a real turn.
    static constexpr float kJumpGuard = 3;
    /// Beef rotation (degrees, clockwise) per radian the spoon circles counter-clockwise.
    static constexpr double kBeefTurnPerRadian = -31.41592653589793;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static MakeMeat* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    /// An interrupted drag (null touch) is judged as a lift, once.
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;

    /// Ingredients arriving on the plate and the next button.
    void onBtnClicked(lark::Ref* sender);

    void runShakeAnimation(lark::Node* node);
    void runForeverAnimation(lark::Node* sender);
    void ChangeTexture();

    // What a test or a curious reader looks at.
    int getStepCount() const { return m_stepCount; }
    int getNextPresses() const { return m_nextPresses; }
    lark::Sprite* getPlate() const { return m_pPlate; }
    lark::Sprite* getBeef() const { return m_pBeef; }
    lark::Sprite* getOverlay(int ingredientTag) const;
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }

private:
    /// The spoon is shown stirring in the plate; the ingredients go onto it.
    IdleHint::Move moveOf(const TouchSprite* item) const override;
    lark::Sprite* makeOverlay(const char* file, lark::Vec2 at);
    void itemPicked(TouchSprite* item) override;
    /// The member pointing to the ingredient (null once it has flown off).
    TouchSprite*& slotOf(int ingredientTag);
    void stir(lark::Touch* touch);
    void setBeefLook(const char* file);

    lark::Sprite* m_pSoyOverlay = nullptr;   // children of the beef until the first look
    lark::Sprite* m_pSaltOverlay = nullptr;
    lark::Sprite* m_pEggOverlay = nullptr;
    int m_stepCount = 0;
    lark::Sprite* m_pPlate = nullptr;
    int m_nextPresses = 0;
    TouchSprite* m_pSoy = nullptr;
    TouchSprite* m_pSalt = nullptr;
    TouchSprite* m_pEgg = nullptr;
    lark::Sprite* m_pBeef = nullptr;          // a child of the plate
    TouchSprite* m_pSpoon = nullptr;
    bool m_bCanMove = false;
    lark::Vec2 m_previous;
    float m_lastTurn = 0;
    lark::MenuItemSprite* m_pNext = nullptr;
    bool m_bNextShown = false;
};
