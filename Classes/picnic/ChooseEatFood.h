#pragma once
// The picnic basket: the things taken along are laid onto the picnic cloth.
//
// The basket drops into the top-left corner and opens; under it the toolbar box slides down
// with up to four icons of the packed things, the first one lowest. Each thing has its place
// on the cloth, shown by a place marker at half size. An icon dropped with its centre within
// 25 points of its place (in x and in y, borders included) flies there and shrinks away while
// the full picture pops up; the icons above it move down and the next thing's icon pops in on
// top of the stack. Dropped inside the toolbar box it goes back in 0.2 s (even when it is near
// its place too); dropped anywhere else it goes back in 0.3 s. When every picture lies on the
// cloth the toolbar flies off, the basket closes, the screen dims under a burst of particles,
// the share bar stops answering and the pulsing next button grows in; it leads to eating
// outside.
//
// The things are the choose-food records of the data store that are marked taken, in their
// stored order; a thing's index in that list is its identity (its icon's tag is 2001 plus it).
// With no thing, or when not even the first icon fits, no icon shows and only the share bar
// leads away. Going to the background mid-drag, or the dragging finger cancelled, judges the
// icon where it stands, as if lifted.
//
// An icon's drag belongs to the finger that picked it (TouchSprite::heldBy): while it lasts,
// other fingers are claimed and ignored, so a resting palm or a tap elsewhere neither moves,
// drops nor takes the icon, and its own finger's lift on its place places it.
//
// Ownership: the layer owns every node (children) and its share bar; the slot and picture
// lists only point to children. The notification centre points to the layer until it dies.
//
//     GameController::getInstance()->runEatFood();   // from the scene selection
#include <string>
#include <vector>

#include "data/DataItems.h"
#include "keepsakes/ShareScene.h"
#include "shell/GameLayerBase.h"
#include "utils/IdleHint.h"

class SMMenu;
class TouchSprite;
namespace lark {
class MenuItemSprite;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace lark

/// One icon in the toolbar: where it rests and which thing it shows (tag − 2001).
struct SpriteItemInfo {
    TouchSprite* sprite = nullptr;   // a child of the scene
    lark::Vec2 position;
    int tag = 0;
};

/// One thing's picture on the cloth.
struct HasTakenItems {
    lark::Sprite* sprite = nullptr;  // a child of the scene
    std::string name;
};

class ChooseEatFood : public GameLayerBase, public ShareScene {
public:
    static constexpr int kIconTagBase = 2001;
    static constexpr int kNextTag = 2002;
    static constexpr int kDarkTag = 12135;
    static constexpr int kParticlesTag = 12145;
    static constexpr int kShareMenuZ = 9;
    static constexpr int kNextMenuZ = 20;
    static constexpr unsigned kMaxIcons = 4;
    /// Half the side of the square around a place that an icon's centre must reach.
    static constexpr float kPlaceReach = 25;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static ChooseEatFood* create();
    ChooseEatFood();
    ~ChooseEatFood() override;
    bool init() override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    void onTouchEnded(lark::Touch* touch) override;
    void onTouchCancelled(lark::Touch* touch) override { onTouchEnded(touch); }
    /// The fingers as the dispatcher delivers them, filtered by the rule above.
    bool touchBegan(lark::Touch* touch) override;
    void touchMoved(lark::Touch* touch) override;
    void touchEnded(lark::Touch* touch) override;
    void touchCancelled(lark::Touch* touch) override;

    /// Fills the item list with the taken choose-food records, in order.
    void readDataFromJson();
    /// The next thing's icon pops in on top of the toolbar (when there is a next thing).
    void addObjecttoBox();
    /// Takes a placed icon out of the toolbar and closes the gap below the icons above it.
    void updateItemPosition(TouchSprite* icon);
    /// The finale's dark layer, then its particles and applause.
    void addParticle();
    void runForeverAnimation(lark::Node* node);
    /// The application went to the background: a dragged icon is judged where it stands.
    void moveBeenInterupt(lark::Ref* object);
    void onBtnClicked(lark::Ref* sender);

    // The share bar's photos.
    lark::RenderTexture* takePhotoForAlumb() { return shareBar().takePhotoForAlumb(); }
    bool takePhotoForFav() { return shareBar().takePhotoForFav(); }

    // What a test or a curious reader looks at.
    const std::vector<ItemsInfo>& getItems() const { return m_items; }
    const std::vector<SpriteItemInfo>& getSlots() const { return m_slots; }
    const std::vector<HasTakenItems>& getPictures() const { return m_pictures; }
    const std::vector<lark::Sprite*>& getMarkers() const { return m_markers; }
    unsigned getIconCount() const { return m_iconCount; }
    unsigned getPlacedCount() const { return m_placedCount; }
    TouchSprite* getDraggedIcon() const { return m_pDragged; }
    bool isDragAllowed() const { return m_bDragAllowed; }
    lark::Sprite* getBasket() const { return m_pBasket; }
    lark::Sprite* getToolbarBox() const { return m_pToolbarBox; }
    lark::Sprite* getCloth() const { return m_pCloth; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    SMMenu* getShareMenu() const { return shareMenu(); }
    ShareBar& getShareBar() { return shareBar(); }
    /// Where the first icon rests (also where a refill goes into an empty toolbar).
    lark::Vec2 getFirstSlot() const { return m_firstSlot; }
    /// Background notices seen by every basket scene so far.
    static int interruptCount() { return s_interrupts; }

private:
    TouchSprite* makeIcon(unsigned index);
    /// The lowest resting place in the toolbar for an icon of that height.
    lark::Vec2 toolbarSlot(float iconHeight) const;
    /// The touch-ended rules for the dragged icon where it stands now.
    void judgeDrop();
    /// The idle hint's move: the lowest icon onto its place on the cloth, then next.
    IdleHint::Move nextMove() const;
    void place(TouchSprite* icon);
    void finale();
    SpriteItemInfo* slotOf(const TouchSprite* icon);
    lark::Vec2 placeOf(const TouchSprite* icon) const;

    std::vector<ItemsInfo> m_items;
    std::vector<SpriteItemInfo> m_slots;       // bottom to top
    std::vector<HasTakenItems> m_pictures;     // one per item, same order
    std::vector<lark::Sprite*> m_markers;      // one per item, same order
    unsigned m_iconCount = 0;
    unsigned m_placedCount = 0;
    TouchSprite* m_pDragged = nullptr;
    bool m_bDragAllowed = false;
    bool m_bLeaving = false;
    lark::Vec2 m_firstSlot;
    bool m_bFirstSlotKnown = false;

    lark::Sprite* m_pBasket = nullptr;         // children of the layer
    lark::Sprite* m_pToolbarBox = nullptr;
    lark::Sprite* m_pCloth = nullptr;
    lark::MenuItemSprite* m_pNext = nullptr;   // in its own menu

    static int s_interrupts;
};
