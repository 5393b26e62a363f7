#pragma once
// The director: the scene stack, the frame loop, and the clock that drives both.
//
// Scene stack. `runWithScene` starts the first scene; `replaceScene` swaps the top of the
// stack; `pushScene` puts a scene over the running one, which stays below; `popScene`
// returns to the scene below (popping the last scene ends the director); `end` empties the
// stack. Every request takes effect at the start of the next frame, so the game builds the
// next scene (its layer constructed, while the old scene still runs) and then asks for the
// change. When a change takes effect, in this order:
//
//   1. the outgoing scene's `onExit()` (the whole tree), then its `cleanup()` unless it
//      stays in the stack below a pushed scene;
//   2. the trace line "scene NAME" (NAME: the scene's name, else its first child's name,
//      else that child's class name);
//   3. the incoming scene's `onEnter()`, then at once `onEnterTransitionDidFinish()`.
//
// A scene that returns by a pop goes through 2 and 3 again. Several requests in one frame
// act on the stack at once; only the final top enters.
//
// Frame (`mainLoop`, one call = one frame): run the calls queued from other threads; if
// the animation is stopped, nothing else. Otherwise take dt from the clock (fixed when
// `setFixedDelta` is set: headless runs use exactly 1/60 s; else real time, 0 for the first
// frame after a (re)start), apply the pending scene change, step the scheduler (actions
// first, then updates and timers), draw the running scene through the renderer when one is
// attached, count the frame, drain the autorelease pool, and then, with a renderer, do the
// work between frames.
//
// Between frames, unless the next frame changes scenes (then nothing, so that frame is not
// made later), a share of the frame's time (kBetweenFramesSeconds, render/TimeBudget.h: one
// piece of each kind at least) goes to work that no frame has to wait for: the GL names of
// textures dropped are deleted (those of a scene left already in the change, before the new
// scene's first draw, so the two scenes' pictures never take memory at once), pictures decoded
// on the background threads are uploaded, and, once no name is left to delete, the pictures
// kept ahead for the coming scenes start decoding (render/TextureCache.h). A draw that needs a picture still takes it at once,
// so what a frame shows never depends on when this work was done.
//
// Owns the scene stack (retained), the scheduler and the action manager. Points to the
// view and the renderer, which the host owns. When it is made it hands the background threads
// (support/Worker.h) its frame link: their completions run as calls queued for the next frame.
//
//     auto* d = lark::Director::instance();
//     d->setView(&view);
//     d->setFixedDelta(1.0 / 60);                 // headless
//     d->runWithScene(MainMenu::scene());
//     while (!d->isEnded()) d->mainLoop();
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "base/Geometry.h"

namespace lark {

class ActionManager;
class Renderer;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* instance();

    // --- scene stack ----------------------------------------------------------------------
    /// The first scene. With a scene already in the stack it acts as `replaceScene`.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    /// Leaves every scene at the start of the next frame; then `isEnded()` is true and the
    /// frame loop stops.
    void end();
    bool isEnded() const { return ended_; }
    /// The scene that receives frames (the pending change not yet applied).
    Scene* runningScene() const { return running_; }
    size_t sceneCount() const { return stack_.size(); }
    /// The scene stack, bottom first, with any change asked for this frame already in it.
    const std::vector<Scene*>& scenes() const { return stack_; }
    /// The drawing context was lost: every scene kept (the running one, those kept below a
    /// pushed one, one asked for and not entered yet) has `reloadGraphics` called on each of
    /// its nodes, parents before children, each scene once.
    void reloadGraphics();
    /// A run, replace, push, pop or end has been asked for and takes effect next frame: a
    /// caller can tell whether a change it asked for will happen.
    bool isChangePending() const {
        return endRequested_ || (stack_.empty() ? running_ != nullptr : stack_.back() != running_);
    }

    // --- frame loop -----------------------------------------------------------------------
    void mainLoop();
    /// Seconds per frame; 0 for real time (the default).
    void setFixedDelta(double seconds) { fixedDelta_ = seconds; }
    double fixedDelta() const { return fixedDelta_; }
    /// The real-time clock in seconds (default: a monotonic clock). For tests.
    void setClock(std::function<double()> clock);
    /// The dt of the last frame.
    float deltaTime() const { return deltaTime_; }
    uint64_t frameCount() const { return frames_; }

    /// Seconds per frame the host aims at (frame pacing is the host's).
    double animationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }

    /// Thread-safe: `call` runs on the rendering thread at the start of the next frame.
    void runOnRenderThread(std::function<void()> call);

    // --- drawing and view -----------------------------------------------------------------
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    View* view() const { return view_; }
    void setView(View* view) { view_ = view; }

    /// The design resolution (the window size the game sees); zero without a view.
    Size winSize() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;

    /// The share of a frame's time the work between frames takes (see above).
    static constexpr double kBetweenFramesSeconds = 0.0015;

    Scheduler* scheduler() const { return scheduler_; }
    ActionManager* actionManager() const { return actionManager_; }

    /// Drops every scene at once (exit and cleanup), queued calls and pending requests,
    /// and starts afresh: not ended, animating, frame count 0. For tests and restarts.
    void reset();

private:
    Director();
    void applyPendingChange();
    void workBetweenFrames();
    void runQueuedCalls();
    void releaseStack();
    void discard(Scene* scene);
    double now() const;

    std::vector<Scene*> stack_;       // retained
    Scene* running_ = nullptr;        // retained
    bool endRequested_ = false;
    bool ended_ = false;

    double fixedDelta_ = 0;
    std::function<double()> clock_;
    double lastTime_ = 0;
    bool haveLastTime_ = false;
    float deltaTime_ = 0;
    uint64_t frames_ = 0;
    double animationInterval_ = 1.0 / 60;
    bool animating_ = true;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queued_;
    std::vector<std::function<void()>> runningCalls_;

    Renderer* renderer_ = nullptr;
    View* view_ = nullptr;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
};

}  // namespace lark
