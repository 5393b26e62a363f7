#include "scene/Director.h"

#include <algorithm>
#include <chrono>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "actions/ActionManager.h"
#include "base/Assert.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "render/TimeBudget.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "scene/View.h"
#include "support/Worker.h"

namespace lark {

namespace {
std::string className(const Node* node) {
    const char* raw = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : raw;
    // The demangler allocates its result with malloc, so it is freed here; free accepts the null
    // that a failure leaves.
    std::free(demangled);
    size_t colon = name.rfind("::");
    // Keeps what follows the last "::", so "game::MainMenu" gives "MainMenu".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// What the trace calls a scene: its name, else its (first) layer's name, else that
// layer's class.
std::string traceName(const Scene* scene) {
    if (!scene->name().empty()) return scene->name();
    const auto& children = scene->children();
    if (children.empty()) return className(scene);
    const Node* first = children.front();
    return first->name().empty() ? className(first) : first->name();
}
}  // namespace

Director* Director::instance() {
    // Never destroyed: nodes anywhere may still point at its scheduler at process exit.
    static Director* director = new Director();
    return director;
}

Director::Director() : scheduler_(new Scheduler()), actionManager_(new ActionManager()) {
    ActionManager* actions = actionManager_;
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, actionManager_,
                               Scheduler::kPrioritySystem, false);
    // The background threads' completions come back at the start of a frame, and fixed steps
    // settle them at fixed frames.
    Worker::instance()->setFrameLink({[this](Worker::Job call) { runOnRenderThread(std::move(call)); },
                                      [this] { return fixedDelta_ > 0; }});
}

// --- scene stack ----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene with a null scene ignored");
        return;
    }
    if (!stack_.empty()) {
        log("Director: runWithScene with a scene already running: replacing it");
        replaceScene(scene);
        return;
    }
    ended_ = false;
    scene->retain();
    stack_.push_back(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with a null scene ignored");
        return;
    }
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    Scene* old = stack_.back();
    if (old == scene) return;
    // Retained before the old scene is discarded, in case the old one held the last reference to
    // it.
    scene->retain();
    stack_.back() = scene;
    discard(old);
}

namespace {
void reloadSubtree(Node* node) {
    node->reloadGraphics();
    for (Node* child : node->children()) reloadSubtree(child);
}
}  // namespace

void Director::reloadGraphics() {
    // A copy, so that a running scene already dropped from the stack, but not yet exited, can be
    // added without changing the stack itself.
    std::vector<Scene*> scenes = stack_;
    if (running_ && std::find(scenes.begin(), scenes.end(), running_) == scenes.end())
        scenes.push_back(running_);
    for (Scene* scene : scenes) reloadSubtree(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director: pushScene with a null scene ignored");
        return;
    }
    scene->retain();
    stack_.push_back(scene);
}

void Director::popScene() {
    LARK_ASSERT(!stack_.empty(), "Director: popScene with no scene");
    if (stack_.empty()) return;
    if (stack_.size() == 1) {
        end();
        return;
    }
    Scene* old = stack_.back();
    stack_.pop_back();
    discard(old);
}

void Director::end() { endRequested_ = true; }

void Director::discard(Scene* scene) {
    // A scene dropped from the stack before it ever ran still holds paused actions and
    // timers from its construction; the running one is cleaned up when it exits.
    bool stillHeld = scene == running_ || std::find(stack_.begin(), stack_.end(), scene) != stack_.end();
    if (!stillHeld) scene->cleanup();
    // Gives back the stack's reference; a scene still on stage lives on through the one running_
    // holds.
    scene->release();
}

void Director::releaseStack() {
    Scene* running = running_;
    // Cleared first, so code called from onExit() or cleanup() finds no running scene.
    running_ = nullptr;
    if (running) {
        running->onExit();
        running->cleanup();
    }
    std::vector<Scene*> stack;
    // The list is swapped out so that a request made inside a cleanup() changes the member and not
    // the vector being walked.
    stack.swap(stack_);
    for (Scene* s : stack) {
        if (s != running) s->cleanup();
        s->release();
    }
    if (running) running->release();
}

void Director::applyPendingChange() {
    if (endRequested_) {
        endRequested_ = false;
        releaseStack();
        ended_ = true;
        animating_ = false;
        return;
    }
    Scene* next = stack_.empty() ? nullptr : stack_.back();
    if (next == running_) return;
    Scene* old = running_;
    if (old) {
        old->onExit();
        if (std::find(stack_.begin(), stack_.end(), old) == stack_.end()) old->cleanup();
    }
    running_ = next;
    if (next) next->retain();
    if (old) old->release();
    if (next) {
        Trace::line("scene", traceName(next));
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    // The scene left gives back its pictures' memory before the new one's first draw decodes
    // any it was not kept ahead, so the two never add up.
    if (renderer_) Texture2D::deleteDestroyedNames();
}

// --- frame loop -----------------------------------------------------------------------------

void Director::setClock(std::function<double()> clock) {
    clock_ = std::move(clock);
    // Another clock may count from another origin, so the next frame must not subtract the old
    // reading.
    haveLastTime_ = false;
}

double Director::now() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Director::startAnimation() {
    animating_ = true;
    haveLastTime_ = false;
}

void Director::stopAnimation() { animating_ = false; }

void Director::runOnRenderThread(std::function<void()> call) {
    if (!call) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queued_.push_back(std::move(call));
}

void Director::runQueuedCalls() {
    {
        // The lock covers only the swap, so a running call can queue another without a deadlock.
        std::lock_guard<std::mutex> lock(queueMutex_);
        if (queued_.empty()) return;
        runningCalls_.swap(queued_);
    }
    // Calls queued by these calls wait for the next frame.
    for (auto& call : runningCalls_) call();
    runningCalls_.clear();
}

void Director::mainLoop() {
    runQueuedCalls();
    if (ended_ || !animating_) return;

    double dt = 0;
    if (fixedDelta_ > 0) {
        dt = fixedDelta_;
    } else {
        double t = now();
        dt = haveLastTime_ ? std::max(0.0, t - lastTime_) : 0;
        lastTime_ = t;
        haveLastTime_ = true;
    }
    deltaTime_ = static_cast<float>(dt);

    applyPendingChange();
    if (!ended_) {
        scheduler_->update(deltaTime_);
        if (renderer_ && running_) {
            if (view_) renderer_->setViewport(viewportOf(*view_));
            drawFrame(*renderer_, running_);
        }
        ++frames_;
    }
    AutoreleasePool::current().drain();
    if (!ended_ && renderer_) workBetweenFrames();
}

void Director::workBetweenFrames() {
    // The next frame changes scenes: nothing may make it later.
    if (isChangePending()) return;
    TimeBudget budget = TimeBudget::of(kBetweenFramesSeconds);
    // Names first: a scene just left frees its memory before the next pictures take theirs.
    Texture2D::deleteDestroyedNames(budget);
    Texture2D::uploadFinishedDecodes(budget);
    if (Texture2D::destroyedNamesWaiting() == 0) TextureCache::instance()->loadAhead(budget);
}

void Director::reset() {
    endRequested_ = false;
    releaseStack();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queued_.clear();
    }
    ended_ = false;
    animating_ = true;
    frames_ = 0;
    haveLastTime_ = false;
    deltaTime_ = 0;
}

// --- view -----------------------------------------------------------------------------------

Size Director::winSize() const { return view_ ? view_->designResolutionSize() : Size(); }
Size Director::visibleSize() const { return view_ ? view_->visibleSize() : Size(); }
Vec2 Director::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Vec2(); }

}  // namespace lark
