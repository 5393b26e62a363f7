#pragma once
// The application object the engine calls at launch and on the way to and from the background.
//
// For now it launches a small demo scene (coloured shapes made at run time, which the runner's
// end-to-end tests drive); the game's own launch sequence replaces it.
//
//     lark::Application* app = new AppDelegate();   // the host, at renderer start
//     app->run();                                   // fits the view, shows the first scene
#include "scene/Application.h"

class AppDelegate : public lark::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
