#pragma once
// The loading screen: the first scene after launch, a still picture for 1.5 s, then the main
// menu. On handing over it asks the host for its news panel. While it shows, the main menu's
// pictures and the sounds that need a decoder are decoded in the background.
//
// The 1.5 s wait is an action of the layer itself, so the back key's confirmation (which
// pauses the layer) holds it, and "no" lets it finish with the time it had left.
//
// Owns nothing but its background (a child).
//
//     GameController::getInstance()->runLoadingPage();   // builds LoadingPage::scene()
#include <string>
#include <vector>

#include "shell/GameLayerBase.h"

namespace lark { class Scene; }

class LoadingPage : public GameLayerBase {
public:
    static constexpr float kShowSeconds = 1.5f;
    static constexpr const char* kBackground = "loading/default_loading.jpg";

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static LoadingPage* create();

    bool init() override;
    /// Shows the host's news panel and hands over to the main menu.
    void runMainScene();
};
