#pragma once
// The burger presentation, the last scene of the burger chain.
//
// The serving plate slides in from the right, the finished burger pops up on it, the pulsing
// next button comes up and the share bar drops in from above with a small bounce; after about
// 2.8 s all is in place. Next goes back to the food selection. The share bar (ShareBar) takes
// the photos: the burger, plate and background show in them, the next button and the bar do
// not. Entering the scene opens the hot dog: a food level of 1 or less becomes 2, every time.
//
// The scene has no draggable items; the back key works as on every scene.
//
// Ownership: the layer owns its nodes (children) and, as a ShareScene, its share bar, which is
// the delegate of the bar's dialogs and of the share sheet.
//
//     GameController::getInstance()->runMakeHamburger(OrderHamburgerShare);
#include <string>
#include <vector>

#include "keepsakes/ShareScene.h"
#include "shell/GameLayerBase.h"

class SMMenu;
namespace lark {
class MenuItemSprite;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace lark

class HamburgerShare : public GameLayerBase, public ShareScene {
public:
    static constexpr int kNextTag = 151;
    static constexpr int kShareMenuZ = 100;
    static constexpr int kNextMenuZ = 20;
    static constexpr int kDarkTag = 152;
    static constexpr int kParticlesTag = 153;
    /// The food level this scene opens (the hot dog).
    static constexpr int kOpensFoodLevel = 2;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static HamburgerShare* create();
    HamburgerShare();
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    /// The next button pulses for ever, whatever the sender.
    void runForeverAnimation(lark::Node* sender);
    /// Next: back to the food selection.
    void onBtnClicked(lark::Ref* sender);

    // The share bar's photos.
    lark::RenderTexture* takePhotoForAlumb() { return shareBar().takePhotoForAlumb(); }
    bool takePhotoForFav() { return shareBar().takePhotoForFav(); }

    // What a test or a curious reader looks at.
    lark::Sprite* getBurger() const { return m_pBurger; }
    lark::Sprite* getPlate() const { return m_pPlate; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    SMMenu* getShareMenu() const { return shareMenu(); }
    int getLastShareTag() const { return shareBar().getLastShareTag(); }
    ShareBar& getShareBar() { return shareBar(); }

private:
    /// The burger has grown on its plate: the celebration.
    void presented();

    lark::Sprite* m_pBurger = nullptr;        // children of the layer
    lark::Sprite* m_pPlate = nullptr;
    lark::MenuItemSprite* m_pNext = nullptr;  // in its own menu
    bool m_bLeaving = false;
};
