#pragma once
// Ice chest filling: five fruits and four drinks go to their own spots in an open chest.
//
// The basket with the nine items drops in under the chest, with a bounce. The player drags
// each item to its spot (a faint shadow in the chest): an item whose centre ends within 50
// points of its own spot, in x and in y, snaps in with the "right" sound, slips under the
// chest's front wall and stays there for good; anywhere else (another item's spot too) it
// glides home with the "wrong" sound. When the ninth is in, the empty basket leaves, the
// screen darkens, stars burst with applause, and the pulsing next button comes up; next opens
// the other things (food level 4, never lowered) and returns to the food selection.
//
// The spots are read from "configs/icechestItems.json" at creation, in the background
// picture's own pixels, one entry per item in tag order (entries past the ninth are ignored);
// they are converted to world points at each drop, so the chest fits any screen. An item
// whose entry is missing cannot be placed: it goes home with the "wrong" sound and a log line
// names the missing spot.
//
// Touches reach the items through the station base (−1, swallowing), in the order apple,
// strawberry, grape, orange, banana, juice, soda, cola, milk; items still dropping in refuse
// them. Going to the background mid-drag judges the drop where the item is.
//
// Ownership: the layer owns its nodes (children) and its spots; the items are station items.
//
//     GameController::getInstance()->runMakeIcechest();
#include <vector>

#include <string>

#include "kitchen/StationLayer.h"

namespace lark {
class MenuItemSprite;
class Scene;
class Sprite;
}

/// The spot of one ice chest item, in the background picture's own pixels.
struct IcechestItem {
    float x = 0;
    float y = 0;
};

class MakeIcechest : public StationLayer {
public:
    static constexpr const char* kSpotsFile = "configs/icechestItems.json";
    static constexpr int kItemCount = 9;
    // Item tags; index = tag − kGrapeTag (the spot and the home).
    static constexpr int kGrapeTag = 311;
    static constexpr int kMilkTag = 312;
    static constexpr int kStrawberryTag = 313;
    static constexpr int kBananaTag = 314;
    static constexpr int kOrangeTag = 315;
    static constexpr int kAppleTag = 316;
    static constexpr int kJuiceTag = 317;
    static constexpr int kColaTag = 318;
    static constexpr int kSodaTag = 319;
    static constexpr int kNextTag = 322;
    /// The celebration's dark layer and stars.
    static constexpr int kDarkTag = 330;
    static constexpr int kStarsTag = 331;
    /// Half the side of the square around a spot that the item's centre must end in.
    static constexpr float kSpotReach = 50;
    /// The food level the next button opens.
    static constexpr int kOpensFoodLevel = 4;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static MakeIcechest* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    /// Appends the spots of the data file to the scene's list.
    void readFromJson();

    void moveOut(lark::Node* node);
    void moveIn(lark::Node* node);
    /// Under the chest's front wall.
    void changeZorder(lark::Node* node);
    /// The dark layer, then the stars and the applause.
    void rundoneAnimation();
    void runForeverAnimation(lark::Node* button);
    void onBtnClicked(lark::Ref* sender);

    // What a test or a curious reader looks at.
    const std::vector<IcechestItem>& getSpots() const { return m_spots; }
    /// The world point of the spot of the item with that tag; false when it has none.
    bool spotOf(int tag, lark::Vec2& world) const;
    int getPlacedCount() const { return m_placed; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    lark::Sprite* getBasket() const { return m_pBasket; }
    lark::Sprite* getBasketTop() const { return m_pBasketTop; }
    lark::Sprite* getChestFront() const { return m_pChestFront; }

protected:
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;

private:
    /// Each item onto its own spot.
    IdleHint::Move moveOf(const TouchSprite* item) const override;
    void place(TouchSprite* item, lark::Vec2 spot);
    void allPlaced();

    std::vector<IcechestItem> m_spots;        // file order, tag − kGrapeTag
    int m_placed = 0;
    lark::Sprite* m_pBasket = nullptr;
    lark::Sprite* m_pBasketTop = nullptr;
    lark::Sprite* m_pChestFront = nullptr;
    lark::MenuItemSprite* m_pNext = nullptr;
    bool m_bLeaving = false;
};
