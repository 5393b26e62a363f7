#pragma once
// Sausage frying, the second station of the hot dog chain.
//
// A plate drops in at the upper left and the sausage pops up on it; the tongs slide in from
// the right. The player grips the sausage with the tongs (their grip point in the 150 x 150
// square around the plate's centre, while the sausage lies flat) and lays it into the oil
// (it counts when the sausage's centre is over the oil): the pan sizzles with the frying
// loop, the sausage swells and the tongs leave. Three seconds later the spatula slides in and
// shows the turning stroke twice; a stroke whose tip lands on the sausage turns it (it
// browns at the end of the first turn), a miss sends the spatula back to rest. Then the
// tongs come back: gripping the sausage in the oil puts out the fire and the bubbling and
// silences the frying; the sausage laid on the plate brings up the pulsing next button,
// which leads to the hot dog assembly. The fire flickers for the whole scene until then.
//
// The layer listens to touches at −1 and swallows them, handing each to the tongs, then the
// spatula. Going to the background mid-drag ends the drag as if the finger had lifted.
//
// Ownership: the layer owns its nodes (children). The fire and the oil bubbles are forgotten
// when they are put out, the spatula when it leaves.
//
//     GameController::getInstance()->runMakeHotdog(OrderBakeHotdog);
#include <string>
#include <vector>

#include "kitchen/StationLayer.h"

namespace lark {
class MenuItemSprite;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace lark

class BakeHotdog : public StationLayer {
public:
    static constexpr int kTongsToPanTag = 411;
    static constexpr int kSpatulaTag = 412;
    static constexpr int kTongsFromPanTag = 413;
    static constexpr int kNextTag = 414;

    /// The sausage counts as held by the tongs while it is turned more than this (degrees).
    static constexpr float kHeldAbove = 10;
    /// The side of the squares (around the plate, around the oil) where the tongs grip.
    static constexpr float kGripSquare = 150;
    /// The grip point in the tongs picture: from its left and from its bottom edge.
    static constexpr float kGripFromLeft = 60;
    static constexpr float kGripFromBottom = 200 - 61;
    /// The turning edge of the spatula picture (its own coordinates).
    static constexpr float kTipX = 80;
    static constexpr float kTipY = 222;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static BakeHotdog* create();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    void onTouchMoved(lark::Touch* touch) override;

    void onBtnClicked(lark::Ref* sender);

    /// The fire flickers for the whole scene.
    void runFireAnimation();
    /// The sausage browns.
    void changeTexture();
    void runForeverAnimation(lark::Node* button);

    // What a test or a curious reader looks at.
    lark::Sprite* getSausage() const { return m_pSausage; }
    TouchSprite* getTongs() const { return m_pTongs; }
    /// Null once it has left.
    TouchSprite* getSpatula() const { return m_pSpatula; }
    lark::Sprite* getPlate() const { return m_pPlate; }
    lark::Sprite* getOil() const { return m_pOil; }
    /// Null once put out.
    lark::Sprite* getFire() const { return m_pFire; }
    lark::ParticleSystem* getOilBubbles() const { return m_pOilBubbles; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    lark::Rect getPlateSquare() const { return m_plateSquare; }
    /// Where the grip point is now (layer coordinates).
    lark::Vec2 gripPoint() const;
    /// The spatula's turning edge while the spatula rests.
    lark::Vec2 getSpatulaTipAtRest() const { return m_spatulaTipAtRest; }
    /// Where the spatula rests (layer coordinates).
    static lark::Vec2 spatulaRest();

private:
    /// The tongs by way of the sausage's grip square, the spatula by its tip.
    IdleHint::Move moveOf(const TouchSprite* item) const override;
    void itemPicked(TouchSprite* item) override;
    /// Lifted, or interrupted (null touch): a lift either way.
    void itemDropped(TouchSprite* tool, lark::Touch* touch) override;
    void intoThePan();
    void turnTheSausage();
    void ontoThePlate();
    void grip();
    void putOutTheFire();

    lark::MenuItemSprite* m_pNext = nullptr;
    lark::Sprite* m_pFire = nullptr;
    lark::Sprite* m_pOil = nullptr;
    lark::Sprite* m_pPlate = nullptr;
    lark::Sprite* m_pSausage = nullptr;
    TouchSprite* m_pTongs = nullptr;
    TouchSprite* m_pSpatula = nullptr;
    lark::Rect m_plateSquare;
    lark::Vec2 m_spatulaTipAtRest;
    lark::ParticleSystem* m_pOilBubbles = nullptr;
    bool m_bServed = false;
    bool m_bLeaving = false;
};
