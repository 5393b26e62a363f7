#pragma once
// Other things packing: the picnic things on the shelves fly into a basket, one tap each.
//
// The things are those of the data store's other-things list, each a button of its picture
// ("6choose_cloth/" + its name) at its shelf place. The basket slides in from the left with
// its lid open and the lid closes. A tap on a thing opens the lid and sends the thing along its
// curve into the basket, turning once and shrinking away; the lid closes after it. Every
// tapped thing is handed to the controller's taken items, in tap order, and a thing in flight
// takes no second tap, so each thing is packed once. After the first thing the pulsing next
// button comes up: next opens the eat-food branch, has the data store read its files again
// (so the picnic scenes show what was packed, the spoon with the fork) and goes on to the
// picnic basket.
//
// Creating the scene empties the controller's taken items: one visit's packing replaces the
// previous one. All points of the list are in the background picture's own pixels and are
// converted to world points through the background once, at creation. With no things (a
// missing data file) only the basket shows and the next button never comes.
//
// The scene has no touch handling of its own: the things and the next button are menu items.
//
// Ownership: the layer owns its nodes (children) and its copy of the list.
//
//     GameController::getInstance()->runMakeOtherThings();
#include <vector>

#include <string>

#include "data/DataItems.h"
#include "shell/GameLayerBase.h"
#include "utils/IdleHint.h"

namespace lark {
class MenuItemSprite;
class Scene;
class Sprite;
}
class SMMenu;

class MakeOtherPoint : public GameLayerBase {
public:
    static constexpr int kFirstThingTag = 411;
    static constexpr int kNextTag = 451;
    static constexpr int kDarkTag = 452;
    static constexpr int kParticlesTag = 453;
    /// The basket's place, in the background picture's own pixels.
    static constexpr float kBasketPixelX = 1.5f;
    static constexpr float kBasketPixelY = 295;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static MakeOtherPoint* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    /// The data store's other things, with every point converted to world points.
    void readDataFromJson();
    /// The lid closes.
    void playBasketAnimation();
    void onItemClicked(lark::Ref* sender);
    void onBtnClicked(lark::Ref* sender);
    void runForeverAnimation(lark::Node* button);

    // What a test or a curious reader looks at.
    const std::vector<ThingsDataItem>& getThings() const { return m_things; }
    /// The menu item of thing i (tag 411 + i), or null once it has flown into the basket.
    lark::MenuItemSprite* getThingItem(int index) const;
    int getPackedCount() const { return m_packed; }
    lark::Sprite* getBasket() const { return m_pBasket; }
    lark::Sprite* getBasketTop() const { return m_pBasketTop; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    bool isLidOpen() const { return m_bLidOpen; }

private:
    /// The idle hint's move: a tap on the next thing still on the shelves, then on next.
    IdleHint::Move nextMove() const;
    void setLid(bool open);

    std::vector<ThingsDataItem> m_things;   // index = tag − kFirstThingTag
    lark::Sprite* m_pBasketTop = nullptr;
    lark::Sprite* m_pBasket = nullptr;
    SMMenu* m_pThingsMenu = nullptr;
    lark::MenuItemSprite* m_pNext = nullptr;
    int m_packed = 0;
    bool m_bOpened = false;
    bool m_bLidOpen = true;
    bool m_bLeaving = false;
};
