#pragma once
// Sausage cutting, the first station of the hot dog chain.
//
// A long sausage grows onto a cutting board while two fingers blink where it is to be cut;
// then it shows in three parts and the knife slides in from the right and shows the stroke
// once. The player drags the knife down: it moves only up and down, and a stroke counts when
// it went more than 70 points below the knife's resting height at some moment of the drag,
// even if the finger came back up before lifting. The first cut makes the left piece hop up
// and stand on end, and the knife moves over to the second place and shows the stroke again;
// the second cut does the same to the middle and right pieces and the knife leaves for good.
// A stroke that was too shallow glides the knife back up. The pulsing next button leads to
// the sausage frying.
//
// The layer listens to touches at −1 and swallows them; the knife is its only item. Going to
// the background mid-drag ends the drag as if the finger had lifted. Once the knife has left,
// nothing points to it any more: touches and trips to the background do nothing.
//
// Ownership: the layer owns its nodes (children); the pointers to the fingers, the whole
// sausage and the knife are forgotten when those leave the scene.
//
//     GameController::getInstance()->runMakeHotdog(OrderCutSingle);
#include <string>
#include <vector>

#include "kitchen/StationLayer.h"

namespace lark {
class MenuItemSprite;
class Scene;
class Sprite;
}  // namespace lark

class CutSingle : public StationLayer {
public:
    static constexpr int kKnifeTag = 2010;
    static constexpr int kFirstCutStage = 2011;
    static constexpr int kSecondCutStage = 2012;
    static constexpr int kNextTag = 20111;

    /// How far below its resting height the knife must have gone for a cut (exclusive).
    static constexpr float kCutThreshold = -70;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static CutSingle* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    bool onTouchBegan(lark::Touch* touch) override;
    void onTouchMoved(lark::Touch* touch) override;

    void onBtnClicked(lark::Ref* sender);

    /// Both hint fingers show.
    void showFinger();
    /// The sausage shows in three parts, the fingers go and the knife comes in.
    void showKnife();
    /// The piece stands on end: it shows the cut face.
    void ChangeTexture(lark::Node* piece);
    void playJumpMusic();
    void runForeverAnimation(lark::Node* button);

    // What a test or a curious reader looks at.
    /// Null once the knife has left the scene.
    TouchSprite* getKnife() const { return m_pKnife; }
    lark::Sprite* getWholeSausage() const { return m_pWholeSausage; }
    lark::Sprite* getFirstFinger() const { return m_pFirstFinger; }
    lark::Sprite* getSecondFinger() const { return m_pSecondFinger; }
    lark::Sprite* getLeftPiece() const { return m_pLeftPiece; }
    lark::Sprite* getMiddlePiece() const { return m_pMiddlePiece; }
    lark::Sprite* getRightPiece() const { return m_pRightPiece; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    int getCutStage() const { return m_cutStage; }
    float getCutDepth() const { return m_cutDepth; }
    /// The knife's resting height (world y): offsets are taken from here.
    static float referenceHeight();

private:
    /// The knife is shown cutting: straight down, deep enough.
    IdleHint::Move moveOf(const TouchSprite* item) const override;
    /// Lifted, or interrupted (null touch): a lift either way.
    void itemDropped(TouchSprite* item, lark::Touch* touch) override;
    void knifeDropped();
    void firstCut(float current);
    void secondCut(float current);
    void runPieceAnimation(lark::Sprite* piece, float wait, bool hopSound);
    float hopHeight() const;

    lark::Sprite* m_pFirstFinger = nullptr;
    lark::Sprite* m_pSecondFinger = nullptr;
    lark::Sprite* m_pWholeSausage = nullptr;
    lark::Sprite* m_pLeftPiece = nullptr;
    lark::Sprite* m_pMiddlePiece = nullptr;
    lark::Sprite* m_pRightPiece = nullptr;
    TouchSprite* m_pKnife = nullptr;
    int m_cutStage = kFirstCutStage;
    float m_cutDepth = 0;
    lark::MenuItemSprite* m_pNext = nullptr;
    bool m_bLeaving = false;
};
