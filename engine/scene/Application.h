#pragma once
// The application object: the game derives from it and the engine calls it at the moments
// of the application's life.
//
// The most recently constructed application is `instance()`. `run()` calls
// `applicationDidFinishLaunching()` once and answers 0 when it returned true, 1 otherwise;
// the host then drives frames through the director. The host calls the background and
// foreground callbacks; the application owns nothing of the engine.
//
//     class AppDelegate : public lark::Application {
//         bool applicationDidFinishLaunching() override { ...; return true; }
//         void applicationDidEnterBackground() override { lark::Director::instance()->stopAnimation(); }
//         void applicationWillEnterForeground() override { lark::Director::instance()->startAnimation(); }
//     };
namespace lark {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static Application* instance();
    int run();

private:
    bool launched_ = false;
};

}  // namespace lark
