#pragma once
// The base layer of every scene: its full-screen background and its back key.
//
// A scene layer derives from GameLayerBase, calls `initWithBgFileName` first in its own
// initialisation and builds its nodes over the background (a child with z-order 0 and tag
// 0, at the design centre, scaled by the real design scale so a design-size picture covers
// the whole screen). From construction to destruction the layer is a back-key receiver; the
// newest receiver alone hears a press, so only the top scene (or an open dialog) answers.
//
// The back key pauses the layer's own timers and actions (children go on) and asks "back to
// start page?": yes returns to the main menu, no resumes the layer. Scenes with their own
// answer override `keyBackClicked`.
//
// Entering the stage, the layer has the texture cache drop the pictures nothing uses any more
// (those of the scene before), unless the scene says it keeps them (the loading screen, the
// first scene, has nothing to drop).
//
// A looping sound a scene starts (SoundPlayer's frying and stirring) belongs to that scene:
// when the layer leaves the stage its scene's loops stop and are forgotten.
//
// Ownership: the layer owns its background (a child). The router only points to the layer.
//
//     bool MakeMeat::init() {
//         if (!GameLayerBase::initWithBgFileName("make_meat/bg.png", false)) return false;
//         setName("MakeMeat");
//         ...
//     }
#include "base/Geometry.h"
#include "scene/Layer.h"
#include "shell/KeypadDelegate.h"

namespace lark {
class Scene;
class Sprite;
}

class GameLayerBase : public lark::Layer, public KeypadDelegate {
public:
    static constexpr int kBackgroundTag = 0;
    static constexpr int kBackToStartTag = 123;
    static constexpr const char* kBackToStartText = "Are you sure want to back to start page?";

    /// A new engine scene holding the layer, or null when there is no layer (it could not be
    /// built) or no scene: every scene's `scene()` is `return sceneOf(create());`.
    static lark::Scene* sceneOf(lark::Layer* layer);

    GameLayerBase();
    ~GameLayerBase() override;

    /// Drops the textures nothing uses (unless m_bKeepsUnusedTextures).
    void onEnter() override;
    /// Stops and forgets the loops the layer's scene started.
    void onExit() override;
    /// The back-to-start confirmation.
    void keyBackClicked() override;
    /// Initialises the layer and its background; false when the layer cannot be initialised.
    virtual bool initWithBgFileName(const char* fileName, bool flag);

    lark::Sprite* getBgSprite() const { return m_pBg; }
    bool getFlag() const { return m_bFlag; }
    /// A point of the background picture's own pixels (origin at its lower-left corner) in world
    /// points, wherever the fitting put and scaled the picture.
    lark::Vec2 backgroundPoint(lark::Vec2 pixel) const;

protected:
    bool m_bFlag = false;
    bool m_bKeepsUnusedTextures = false;
    lark::Sprite* m_pBg = nullptr;   // a child
};
