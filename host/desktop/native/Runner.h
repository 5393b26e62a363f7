#pragma once
// The desktop runner: opens the window or the headless surface, starts the library's renderer,
// runs the frame loop and plays the script, all on the calling (Java) thread.
//
// Window: SDL events become the device's input (the left mouse button is finger 0, Escape and
// Backspace the back key, the Menu key the menu key; losing focus or minimising sends the game
// to the background, regaining or restoring brings it back, and a mouse finger still down is
// cancelled; closing the window sends the game to the background and quits). Game time
// follows the clock; frames are paced by vsync, or by sleeping to 1/60 s when vsync is missing.
// Headless: every frame advances game time by exactly 1/60 s, as fast as the machine allows.
//
// After the renderer has started one frame runs, so the first scene is on stage before the
// first script command. While the game is in the background no frames are drawn.
//
// Owns: the surface. Points to: the game it plays (`GameLink`: through JNI, or in-process
// without a JVM), which must be bound before and outlive the run.
//
//     picnic::Runner runner(game, options, script);
//     int status = runner.run();   // 0 done, 1 failure
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "GameLink.h"
#include "RunnerOptions.h"
#include "ScreenMapping.h"
#include "Script.h"
#include "Surface.h"

namespace picnic {

class Runner {
public:
    Runner(GameLink& game, RunnerOptions options, Script script);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Plays the whole run; returns the process exit status (0 or 1).
    int run();

    /// The runner of the ongoing run() on this process, or null.
    static Runner* active();
    /// The window of a windowed run (null headless or before it opens).
    SDL_Window* window() const;
    bool headless() const { return options_.headless; }

private:
    bool start();
    void playScript();
    void playInteractively();
    void runCommand(const ScriptCommand& command);

    /// One frame: events (window), then the library's frame unless the game is in the
    /// background. False once the run must stop.
    bool frame();
    void runFramesFor(double seconds);
    void touchAt(TouchPhase phase, float designX, float designY, int finger = 0);
    void pumpEvents();
    void handleMouse(TouchPhase phase, int windowX, int windowY);
    void goToBackground();
    void returnToForeground();
    void loseContext();
    void takeShot(const std::string& path);
    void fail(const char* what);
    void writeStats(const char* kind, const std::string& details);
    void writeFrameHash();

    GameLink& library_;
    RunnerOptions options_;
    Script script_;
    std::unique_ptr<Surface> surface_;
    ScreenMapping mapping_;

    bool stopping_ = false;
    int status_ = 0;
    bool background_ = false;
    bool framePending_ = false;  // drawn but not yet presented (window)
    bool mouseDown_ = false;
    int64_t lastPresentUs_ = 0;
    uint64_t frames_ = 0;
    std::FILE* stats_ = nullptr;
    std::FILE* hashes_ = nullptr;
    std::vector<uint8_t> pixels_;
};

}  // namespace picnic
