#pragma once
// The food selection: a sideways strip of four food cards (hamburger, hot dog, ice chest,
// other things); a tap on a card starts that food's first station.
//
// The foods open one after the other as the chains are completed: with the controller's
// food level L, the first L cards are open and the others carry a mask picture; a tap on a
// masked card answers with a notice. The masks are decided when the scene is built; the
// level is read again at each tap. The notice shows, for a child who cannot read, the locked
// card under its padlock beside the card that comes first, the hand tapping it. The strip starts
// shifted so that its right end stands at
// the screen's right edge and, once the scene is shown, slides in 0.5 s until the hamburger
// stands at the left edge. A tap counts only when the finger moved less than 10 points
// along the strip, and starts the station 0.2 s after the finger lifts (ScrollMenu's rule).
//
// Ownership: the layer owns the strip, which owns the card menu and the cards.
//
//     GameController::getInstance()->runChooseFood();   // from the scene selection
#include <vector>

#include <string>

#include "shell/AlertViewDelegate.h"
#include "shell/GameLayerBase.h"
#include "utils/IdleHint.h"

namespace lark {
class MenuItemSprite;
class Scene;
}
class ScrollMenu;

class ChooseFood : public GameLayerBase, public AlertViewDelegate {
public:
    static constexpr int kHamburgerTag = 41;
    static constexpr int kHotdogTag = 42;
    static constexpr int kIcechestTag = 43;
    static constexpr int kOtherThingsTag = 44;
    static constexpr float kCardGap = 20;
    static constexpr float kSlideInDuration = 0.5f;
    static constexpr const char* kNoticeText =
        "Sorry, you can continue the game after completing the previous step.";

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static ChooseFood* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    /// Puts maskNames[i] over cards[i], for every index both lists have.
    void addMaskSprite(const std::vector<lark::MenuItemSprite*>& cards,
                       const std::vector<const char*>& maskNames);
    void onBtnClick(lark::Ref* sender);
    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override;

    ScrollMenu* getStrip() const { return m_pStrip; }
    /// The card of a tag (41 to 44), or null.
    lark::MenuItemSprite* cardForTag(int tag) const;
    /// Whether a card carries its mask.
    static bool isMasked(const lark::MenuItemSprite* card);

private:
    /// The idle hint's move: a tap on the newest open card (the food to make next).
    IdleHint::Move nextMove() const;
    lark::MenuItemSprite* makeCard(const char* picture, int tag);
    /// The notice for the locked card of that tag.
    void showNotice(int lockedTag);

    ScrollMenu* m_pStrip = nullptr;                // a child
    lark::MenuItemSprite* m_pHamburger = nullptr;  // cards: in the strip's menu
    lark::MenuItemSprite* m_pHotdog = nullptr;
    lark::MenuItemSprite* m_pIcechest = nullptr;
    lark::MenuItemSprite* m_pOtherThings = nullptr;
};
