#pragma once
// The scene selection: three picture cards side by side, make food, eat food and play.
//
// One card has the focus: full size, in front of the others, and the only one that takes a
// tap. The arrows at the screen's edges, or a horizontal swipe of more than 100 points, move
// the focus one card along (a swipe to the left brings the card on the right). An arrow at
// the end of the row is transparent but still pressable; it then changes nothing. Eating is
// earned: until the controller's can-eat-food flag is set the eat-food card carries a dimming
// mask and a tap on it answers with a notice. The scene starts focused on the eat-food card
// once eating is open, else on the make-food card.
//
// The layer listens to touches at −130 without swallowing, so the menus beneath see the same
// finger: a swipe and a press are told apart by the distance only.
//
// Ownership: the layer owns its menus and cards (children); the controller and the dialog
// only point back to it.
//
//     GameController::getInstance()->runChooseLevel();   // from the welcome screen
#include <string>
#include <vector>

#include "shell/AlertViewDelegate.h"
#include "shell/GameLayerBase.h"
#include "utils/IdleHint.h"

namespace lark {
class MenuItemSprite;
class Scene;
}
class SMMenu;

/// The tags of the scene's buttons.
enum ChooseLevelTags {
    kChooseLevelLeftArrow = 311,
    kChooseLevelMakeFood = 312,
    kChooseLevelEatFood = 313,
    kChooseLevelPlay = 314,
    kChooseLevelRightArrow = 315,
};

class ChooseLevel : public GameLayerBase, public AlertViewDelegate {
public:
    static constexpr float kSwipeDistance = 100;
    static constexpr float kFocusScale = 1.0f;
    static constexpr float kSideScale = 0.85f;
    static constexpr float kFocusDuration = 0.5f;
    static constexpr int kFrontZ = 10;
    static constexpr int kBehindZ = 9;
    static constexpr int kTouchPriority = -130;
    static constexpr const char* kNoticeText =
        "Sorry, you can continue the game after completing the previous step.";

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static ChooseLevel* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;
    void onTouchEnded(lark::Touch* touch) override;

    void onBtnClicked(lark::Ref* sender);
    /// Moves the focus one card left (`toLeft`) or right; nothing at the end of the row.
    void ChangeByLRButton(bool toLeft);
    /// The new card grows to the front, the old one shrinks behind; the third stays.
    void selectAnimation(int newFocus, int oldFocus, int other);
    void ChangezOrder(lark::Node* node, int zOrder);

    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override;

    int getFocus() const { return m_focus; }
    /// The card of a tag (312 to 314), or null.
    lark::MenuItemSprite* cardForTag(int tag) const;
    lark::MenuItemSprite* getLeftArrow() const { return m_pLeft; }
    lark::MenuItemSprite* getRightArrow() const { return m_pRight; }

private:
    /// The idle hint's move: a tap on the card in focus, or towards making food while eating
    /// is still locked.
    IdleHint::Move nextMove() const;
    lark::MenuItemSprite* makeCard(const char* picture, int tag, bool masked);
    void enableOnly(int tag);

    lark::MenuItemSprite* m_pMakeFood = nullptr;   // cards: children of the card menu
    lark::MenuItemSprite* m_pEatFood = nullptr;
    lark::MenuItemSprite* m_pPlay = nullptr;
    int m_focus = kChooseLevelMakeFood;
    lark::MenuItemSprite* m_pLeft = nullptr;       // arrows: children of the arrow menu
    lark::MenuItemSprite* m_pRight = nullptr;
    SMMenu* m_pCardMenu = nullptr;                 // a child
    bool m_bArrowsBlinked = false;
};
