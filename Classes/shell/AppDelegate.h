#pragma once
// The application object: what the engine calls when launching has finished, when the game
// goes to the background and when it returns.
//
// Launch: fit the 1024 x 768 design area to the view, route the device keys to the back-key
// router, start the music, load the favorites and the game data, show the loading screen.
// Background: stop the frame loop, save the favorites index, pause the music, stop (or, while
// frying, pause) the effects, then post "ApplicationWillEnterForeground" so that a drag cut
// short ends. Foreground: start the frame loop, start the music over, restart a frying loop.
//
// A desktop run with `--showcase` asks for the interaction kit's showcase instead of the loading
// screen (before the renderer starts); the game itself never does.
//
// The host makes the view and the renderer, attaches them to the director, and then runs
// one AppDelegate for the life of the process. It owns nothing; the managers it starts are
// singletons.
//
//     lark::Application* app = new AppDelegate();   // the host, at renderer start
//     app->run();                                   // the launch: the loading screen follows
#include "base/Geometry.h"
#include "scene/Application.h"

class AppDelegate : public lark::Application {
public:
    static constexpr double kAnimationInterval = 0.016666666666666666;

    /// The design area every scene is laid out in.
    static lark::Size designSize() { return lark::Size(1024, 768); }

    /// The first scene is the kit's showcase rather than the loading screen.
    static void setStartsOnShowcase(bool on);
    static bool startsOnShowcase();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
