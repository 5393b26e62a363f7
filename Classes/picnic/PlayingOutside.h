#pragma once
// Playing outside, the last picnic scene: a character plays with outdoor toys.
//
// Each toy is a button with its own little motion:
// - the pinwheel spins at a random pace and slows down by 5 % at every half turn until a turn
//   would take more than 8 s, then stops where it is; it cannot be tapped while it spins;
// - the rolling ball rolls out of the picture to the right and comes back from the left with
//   the next of its five pictures;
// - the red ball leaves the ground at 600 to 699 points a second under a gravity of 600 and
//   bounces back at three quarters of its last launch speed until that drops below 10;
// - the shovel fills the bucket with sand; the full bucket is tipped out and a sand castle
//   stands there; tapping the castle sinks it into the ground, 4 points every 0.1 s, and gives
//   back the shovel and the empty bucket (an empty bucket gives no sand, it only wobbles);
// - the balloon flies away and a new one pops up; the rope makes the character skip.
// The rolling ball, the red ball and the toys of the bucket, shovel, rope and balloon act one
// at a time: from a press until that toy's action ends both of their menus take no taps. The
// pinwheel and the castle have their own buttons and can act meanwhile.
//
// The scene has no next button: the share bar (a photo shows everything but the bar) leads
// home, and its "Start Over" returns to the main menu. Reached from eating outside and from the
// scene selection's play card.
//
// Random numbers come from GameRandom, so a test that seeds it knows how the red ball flies
// and how fast the pinwheel turns.
//
// Ownership: the layer owns its nodes (children). The share bar points back to the layer.
//
//     GameController::getInstance()->runPlayOutside();
#include <vector>

#include <string>

#include "keepsakes/ShareScene.h"
#include "shell/GameLayerBase.h"
#include "utils/IdleHint.h"

class SMMenu;
namespace lark {
class FiniteTimeAction;
class MenuItemSprite;
class Scene;
class Sprite;
}  // namespace lark

class PlayingOutside : public GameLayerBase, public ShareScene {
public:
    // Toy buttons.
    static constexpr int kRollingBallTag = 1511;
    static constexpr int kRedBallTag = 1512;
    static constexpr int kBalloonTag = 1513;
    static constexpr int kShovelTag = 1514;
    static constexpr int kBucketTag = 1515;
    static constexpr int kRopeTag = 1516;
    /// The pinwheel's spin, found by this tag to slow it down.
    static constexpr int kWheelSpeedTag = 888;

    static constexpr int kBallPictureCount = 5;
    static const char* const kBallPictures[kBallPictureCount];

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static PlayingOutside* create();
    PlayingOutside();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    // --- the toys ---------------------------------------------------------------------------
    /// The rolling ball, red ball, balloon, shovel, bucket and rope.
    void onBtnClick(lark::Ref* sender);
    void wheelClicked(lark::Ref* sender);
    void changeSpeed(float dt);
    void updateRedBall(float dt);
    void changeRollBallImage();
    void changeBucketImage();
    void castleClicked(lark::Ref* sender);
    void changeCastle(float dt);
    void getTextureBylength(float length);
    void ropeAddAction(lark::Node* sprite);
    void modelAddAction();
    /// A toy's action is over: its sounds stop and both toy menus take taps again.
    void setSMMenuenabled();
    void playSandEffect();
    void playSmileSound();

    // --- what a test or a curious reader looks at -------------------------------------------
    lark::Sprite* getCharacter() const { return m_pCharacter; }
    lark::MenuItemSprite* getWheel() const { return m_pWheel; }
    lark::MenuItemSprite* getToy(int tag) const;
    SMMenu* getBallMenu() const { return m_pBallMenu; }
    SMMenu* getToyMenu() const { return m_pToyMenu; }
    lark::Sprite* getCastle() const { return m_pCastle; }
    lark::MenuItemSprite* getCastleItem() const { return m_pCastleItem; }
    SMMenu* getShareMenu() const { return m_pShareMenu; }
    int getRollCount() const { return m_rollCount; }
    bool isBucketFull() const { return m_bBucketFull; }
    float getCastleCut() const { return m_castleCut; }
    int getWheelSteps() const { return m_wheelSteps; }
    int getRedBallDirection() const { return m_redBallDirection; }
    float getRedBallBounceSpeed() const { return m_redBallBounceSpeed; }
    /// The ground the red ball bounces on (world y).
    static float redBallGround();

private:
    void rollBall(lark::MenuItemSprite* ball);
    void throwRedBall();
    void flyBalloon(lark::MenuItemSprite* balloon);
    void digSand(lark::MenuItemSprite* shovel);
    void tipBucket(lark::MenuItemSprite* bucket);
    void shakeEmptyBucket(lark::MenuItemSprite* bucket);
    void skipRope(lark::MenuItemSprite* rope);
    /// Runs a toy's action with both toy menus off until it ends (its sounds stop then too).
    void playToy(lark::Node* target, lark::FiniteTimeAction* action);
    void enableToyMenus();
    /// The idle hint's move: a tap on a toy not played with yet.
    IdleHint::Move nextMove() const;
    void tried(const lark::Node* toy);

    lark::Sprite* m_pCharacter = nullptr;      // children of the layer
    lark::MenuItemSprite* m_pWheel = nullptr;  // alone in its menu
    lark::MenuItemSprite* m_pRollingBall = nullptr;
    lark::MenuItemSprite* m_pRedBall = nullptr;
    SMMenu* m_pBallMenu = nullptr;
    lark::MenuItemSprite* m_pShovel = nullptr;
    lark::MenuItemSprite* m_pBucket = nullptr;
    lark::MenuItemSprite* m_pRope = nullptr;
    lark::MenuItemSprite* m_pBalloon = nullptr;
    SMMenu* m_pToyMenu = nullptr;
    lark::Sprite* m_pCastle = nullptr;
    lark::MenuItemSprite* m_pCastleItem = nullptr;  // alone in its menu
    lark::Sprite* m_pDigging = nullptr;             // the shovel at work, faded out after
    SMMenu* m_pShareMenu = nullptr;

    int m_rollCount = 0;
    float m_redBallSpeed = 0;
    float m_redBallBounceSpeed = 0;
    int m_redBallDirection = -1;
    bool m_bBucketFull = false;
    float m_castleCut = 0;
    int m_wheelSteps = 0;
    bool m_bEnteredOnce = false;
    std::vector<const lark::Node*> m_tried;   // toys played with at least once
};
