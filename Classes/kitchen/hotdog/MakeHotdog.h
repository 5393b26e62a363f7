#pragma once
// Hot dog assembly, the last station of the hot dog chain.
//
// A board plate drops in with the bun, the fried sausage comes in on its serving plate, the
// upside-down mustard bottle and a knife appear; the knife shows a sideways stroke. The
// player slides the knife sideways (only sideways, inside the band x 380 to 800) until it is
// more than 250 from where it rests: the bun opens and the knife is gone. Lifted, the sausage
// grows to full size; let go over the bun's opening it settles in, otherwise it goes back to
// its plate, small again. The bottle then turns over the bun and shows the sweep; sweeping it
// to the right draws the mustard line, which only ever grows (a backward sweep changes
// nothing). Let go with a line of at least 357 the bottle leaves, the pulsing next button
// comes up (back to the food selection) and the share bar drops in. Entering the scene opens
// the ice chest: a food level of 2 or less becomes 3.
//
// The layer listens to touches at −1 and swallows them, handing each to the knife, the
// bottle and the sausage in this order. Going to the background mid-drag ends the drag as
// if the finger had lifted; once the sausage lies in the bun or the line is finished, such an
// ending changes nothing.
//
// Ownership: the layer owns its nodes (children) and, as a ShareScene, its share bar, which is
// the delegate of the bar's dialogs and of the share sheet. The serving plate, the
// knife and the bottle are forgotten when they leave. The mustard line is rebuilt as a new
// child (tag kMustardTag) at each new longest sweep, replacing the previous one.
//
//     GameController::getInstance()->runMakeHotdog(OrderMakeHotdog);
#include <string>
#include <vector>

#include "keepsakes/ShareScene.h"
#include "kitchen/StationLayer.h"

class SMMenu;
namespace lark {
class MenuItemSprite;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace lark

class MakeHotdog : public StationLayer, public ShareScene {
public:
    static constexpr int kKnifeTag = 231;
    static constexpr int kSausageTag = 232;
    static constexpr int kBottleTag = 233;
    static constexpr int kMustardTag = 234;
    static constexpr int kNextTag = 235;
    static constexpr int kShareMenuZ = 100;
    static constexpr int kNextMenuZ = 30;
    static constexpr int kDarkTag = 236;
    static constexpr int kParticlesTag = 237;
    /// The food level this scene opens (the ice chest).
    static constexpr int kOpensFoodLevel = 3;

    /// The knife's band (design x, fitted as positions are) and how far from its rest it must
    /// go to cut.
    static constexpr float kKnifeLeftmost = 380;
    static constexpr float kKnifeRightmost = 800;
    static constexpr float kCutDistance = 250;
    /// A line at least this long finishes the scene.
    static constexpr float kFinishedLine = 357;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static MakeHotdog* create();
    MakeHotdog();
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onTouchMoved(lark::Touch* touch) override;

    /// Rebuilds the mustard line showing `length` points of it from its left end.
    void getTextureBylength(float length);
    void runForeverAnimation(lark::Node* button);
    /// Next: back to the food selection.
    void onBtnClicked(lark::Ref* sender);

    // The share bar's photos.
    lark::RenderTexture* takePhotoForAlumb() { return shareBar().takePhotoForAlumb(); }
    bool takePhotoForFav() { return shareBar().takePhotoForFav(); }

    // What a test or a curious reader looks at.
    /// Null once each has left.
    TouchSprite* getKnife() const { return m_pKnife; }
    TouchSprite* getBottle() const { return m_pBottle; }
    lark::Sprite* getServingPlate() const { return m_pServingPlate; }
    TouchSprite* getSausage() const { return m_pSausage; }
    lark::Sprite* getBoardPlate() const { return m_pBoardPlate; }
    lark::Sprite* getBun() const { return m_pBun; }
    /// The current mustard line (tag kMustardTag), or null before the first sweep.
    lark::Node* getMustardLine() const;
    float getMustardLength() const { return m_mustardLength; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    SMMenu* getShareMenu() const { return shareMenu(); }
    int getLastShareTag() const { return shareBar().getLastShareTag(); }
    ShareBar& getShareBar() { return shareBar(); }
    /// The rectangle over the bun's opening where the sausage is laid (layer coordinates).
    lark::Rect dropArea() const;
    /// Where the knife rests, and where the bottle sweeps from (layer coordinates).
    static lark::Vec2 knifeRest();
    static lark::Vec2 sweepStart();

private:
    /// The knife sideways far enough, the sausage into the opening, the bottle's long sweep.
    IdleHint::Move moveOf(const TouchSprite* item) const override;
    /// Lifted, it is full size at once.
    void itemPicked(TouchSprite* item) override;
    /// Lifted, or interrupted (null touch): a lift either way.
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;
    void moveKnife(lark::Touch* touch);
    void cutTheBun();
    void moveBottle(lark::Touch* touch);
    void sausageDropped();
    void bottleDropped();

    TouchSprite* m_pBottle = nullptr;
    TouchSprite* m_pSausage = nullptr;
    TouchSprite* m_pKnife = nullptr;
    lark::Sprite* m_pServingPlate = nullptr;
    lark::Sprite* m_pBoardPlate = nullptr;
    lark::Sprite* m_pBun = nullptr;
    lark::Vec2 m_plateCentre;                 // the serving plate's centre at its resting place
    float m_mustardLength = 0;
    bool m_bSausageInBun = false;
    bool m_bLineDone = false;
    bool m_bSqueezing = false;   // the mustard flows in the drag going on
    bool m_bLeaving = false;
    lark::MenuItemSprite* m_pNext = nullptr;
};
