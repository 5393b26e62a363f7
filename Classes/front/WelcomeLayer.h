#pragma once
// The welcome screen, after the main menu's play button: a windmill turns, the character
// slides in from the right and blinks, three tips fade in, and 3.8 s after the animation
// started the scene selection follows.
//
// Built still (character and tips transparent); everything starts once the scene is on
// screen. The 3.8 s timer belongs to the layer, so the back key's confirmation holds it and
// "no" lets it run on with the time it had left; the sprites' own actions go on meanwhile.
//
// Owns its sprites as children; the members only point to them.
//
//     GameController::getInstance()->runWelcomeScene();   // builds WelcomeLayer::scene()
#include <string>
#include <vector>

#include "shell/GameLayerBase.h"

namespace lark {
class Node;
class Scene;
class Sprite;
}

class WelcomeLayer : public GameLayerBase {
public:
    static constexpr float kChangeSceneSeconds = 3.8f;
    static constexpr float kSlideDistance = 500;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static WelcomeLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;

    /// The entry animation and the scene timer.
    void onShowDone();
    /// The character's endless blinking.
    void modelAddAction(lark::Node* node);
    void ChangeScene();

    lark::Sprite* getWheel() const { return m_pWheel; }
    lark::Sprite* getCharacter() const { return m_pCharacter; }
    lark::Sprite* getTip(int index) const;

private:
    lark::Sprite* m_pWheel = nullptr;
    lark::Sprite* m_pCharacter = nullptr;
    lark::Sprite* m_pTips[3] = {};
};
