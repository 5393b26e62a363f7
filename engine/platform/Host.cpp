/*
 * Passes a device host's calls on to the engine and owns the view, renderer and application behind
 * them. Most entry points wrap their work in a lambda for runOnRenderThread, which runs it at once
 * on the rendering thread or hands it to the director's queue, so the lambdas capture copies of
 * their arguments. start picks firstStart or restart by whether the director has a view;
 * renderFrame then drives the director's main loop and fills the stats that statsLine prints. Dpi
 * and redraw mode given early wait in fields that firstStart reads, and shutdown puts those fields
 * back to their defaults.
 */
#include "platform/Host.h"

#include <atomic>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <ctime>
#include <thread>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/LifeCycle.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"

namespace lark {

namespace {

// Read from any thread (a host may call in from its UI thread), set once by the first start.
std::atomic<bool> gRenderThreadKnown{false};
std::thread::id gRenderThread;

// Blocks from this size on are mapped apart and unmapped when freed (see firstStart).
constexpr int kLargeBlockBytes = 256 * 1024;

// The seconds are widened before the multiplication, since a 32-bit time_t would overflow after
// about 2147 seconds. Nanoseconds are cut to whole microseconds: 2 s and 1,500,900 ns give
// 2,001,500.
long long micros(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

}  // namespace

// Host declares no destructor, so process exit does not delete the view, renderer and application;
// shutdown is where that happens.
Host* Host::instance() {
    static Host host;
    return &host;
}

// The flag is tested first, so the plain thread id is read only once it has been written. While
// the flag is down, every thread counts as the rendering thread.
bool Host::isRenderThread() const {
    return !gRenderThreadKnown || std::this_thread::get_id() == gRenderThread;
}

// Only on the rendering thread has the call run by the time this returns. Elsewhere it is merely
// handed over, so it must not hold references to the caller's locals.
void Host::runOnRenderThread(std::function<void()> call) {
    if (isRenderThread()) {
        call();
    } else {
        Director::instance()->runOnRenderThread(std::move(call));
    }
}

void Host::setPaths(const std::string& assetsDir, const std::string& writableDir) {
    runOnRenderThread([assetsDir, writableDir] {
        auto* files = FileUtils::instance();
        if (!assetsDir.empty()) files->setResourceRoot(assetsDir);
        if (!writableDir.empty()) files->setWritablePath(writableDir);
    });
}

void Host::start(int width, int height, const ApplicationFactory& makeApplication) {
    if (!gRenderThreadKnown) {
        // The id is stored before the flag is raised: a thread that sees the flag set must also
        // see a complete id.
        gRenderThread = std::this_thread::get_id();
        gRenderThreadKnown = true;
    }
    runOnRenderThread([this, width, height, makeApplication] {
        if (!Director::instance()->view()) {
            firstStart(width, height, makeApplication);
        } else {
            restart(width, height);
        }
    });
}

// Order matters: the view gets its size before viewportOf reads it, and the director has both
// renderer and view before the application runs, since its launch shows the first scene. An empty
// factory, or one returning null, leaves the view and renderer attached with nothing launched.
void Host::firstStart(int width, int height, const ApplicationFactory& makeApplication) {
#if defined(__GLIBC__)
    // Pictures' pixels are large and short-lived (a 2x background decodes to 12 MiB, and the
    // rasteriser keeps its textures in the same heap): with a fixed threshold glibc keeps
    // mapping such blocks apart and gives them back when freed, instead of raising the threshold
    // and holding freed pictures in its heap for the rest of the run.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
    auto* director = Director::instance();
    view_ = new View();
    view_->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (dpi_ > 0) view_->setDpi(dpi_);
    renderer_ = new Renderer();
    if (!renderer_->init()) log("Host: the renderer has no GL objects");
    renderer_->setViewport(viewportOf(*view_));
    renderer_->setRedraw(partialRedraw_ ? Renderer::Redraw::Partial : Renderer::Redraw::Whole);
    director->setRenderer(renderer_);
    director->setView(view_);
    application_ = makeApplication ? makeApplication() : nullptr;
    if (!application_) {
        log("Host: no application to launch");
        return;
    }
    application_->run();
}

// Needs the view and the renderer to exist. Both sizes come from the same int to float conversion,
// so the exact comparison is enough to skip an unchanged surface.
void Host::applySurfaceSize(int width, int height) {
    if (view_->frameSize() == Size(static_cast<float>(width), static_cast<float>(height))) return;
    log("Host: the new surface is %dx%d", width, height);
    view_->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    renderer_->setViewport(viewportOf(*view_));
}

// The viewport is settled first, and the renderer's GL objects must exist again before the scenes
// reload theirs. The defaults come last because reloading, or an observer of the notification, may
// change GL state.
void Host::restart(int width, int height) {
    applySurfaceSize(width, height);
    renderer_->handleContextRecreated();
    // Scenes kept below a pushed one come back whole too.
    Director::instance()->reloadGraphics();
    NotificationCenter::instance()->postNotification(LifeCycle::kComeToForeground);
    renderer_->restoreDefaults();
}

void Host::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    runOnRenderThread([this, width, height] {
        // Checked inside the call, not before it: a queued resize must judge the view and renderer
        // as they are when it runs.
        if (!view_ || !renderer_) return;
        applySurfaceSize(width, height);
        renderer_->redrawWholeNextFrame();
    });
}

void Host::renderFrame() {
    if (!isRenderThread()) {
        log("Host: a frame was asked for off the rendering thread; ignored");
        return;
    }
    // The CPU clock counts this thread's work alone, so a wall time well above it means the thread
    // waited or was switched out.
    long long cpu = micros(CLOCK_THREAD_CPUTIME_ID);
    long long wall = micros(CLOCK_MONOTONIC);
    auto* director = Director::instance();
    director->mainLoop();
    last_.cpuMicros = micros(CLOCK_THREAD_CPUTIME_ID) - cpu;
    last_.wallMicros = micros(CLOCK_MONOTONIC) - wall;
    // Compared after the loop, so a scene change made during this frame counts in this frame. The
    // old pointer is never dereferenced, so it may outlive its scene. Going from no scene to the
    // first one makes the serial 1.
    if (director->runningScene() != lastScene_) {
        lastScene_ = director->runningScene();
        ++last_.sceneSerial;
    }
}

void Host::touch(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]) {
    if (count <= 0 || !ids || !xs || !ys) return;
    // A queued call can run after the caller's arrays are gone, hence the copies. Each array must
    // hold at least count entries.
    std::vector<int> idCopy(ids, ids + count);
    std::vector<float> xCopy(xs, xs + count), yCopy(ys, ys + count);
    runOnRenderThread([this, phase, count, idCopy, xCopy, yCopy] {
        if (!view_) return;
        const int* i = idCopy.data();
        const float* x = xCopy.data();
        const float* y = yCopy.data();
        switch (phase) {
            case TouchPhase::Began: view_->handleTouchesBegin(count, i, x, y); break;
            case TouchPhase::Moved: view_->handleTouchesMove(count, i, x, y); break;
            case TouchPhase::Ended: view_->handleTouchesEnd(count, i, x, y); break;
            case TouchPhase::Cancelled: view_->handleTouchesCancel(count, i, x, y); break;
        }
    });
}

// True says only that the key is one of the two, not that anything reacted to it: the dispatch may
// still be queued.
bool Host::keyDown(int keyCode) {
    if (keyCode == kKeyBack) {
        runOnRenderThread([] { KeypadDispatcher::instance()->dispatchBack(); });
        return true;
    }
    if (keyCode == kKeyMenu) {
        runOnRenderThread([] { KeypadDispatcher::instance()->dispatchMenu(); });
        return true;
    }
    return false;
}

void Host::pause() {
    runOnRenderThread([this] {
        // A device may take the surface's pixels while the game is away.
        if (renderer_) renderer_->redrawWholeNextFrame();
        // The device takes the fingers with the app: none of them may lift on a button later,
        // whatever the host still reports for it.
        TouchDispatcher::instance()->cancelAllTouches();
        Application* app = Application::instance();
        // The touches above are cancelled even without an application; only the background
        // sequence and its notification need one.
        if (!app) return;
        app->applicationDidEnterBackground();
        NotificationCenter::instance()->postNotification(LifeCycle::kComeToBackground);
    });
}

void Host::resume() {
    runOnRenderThread([this] {
        if (renderer_) renderer_->redrawWholeNextFrame();
        Application* app = Application::instance();
        if (app && Director::instance()->view()) app->applicationWillEnterForeground();
    });
}

void Host::setFrameDelta(double seconds) {
    // Written as a test for positive, so NaN becomes 0 just as negative values do.
    runOnRenderThread([seconds] { Director::instance()->setFixedDelta(seconds > 0 ? seconds : 0); });
}

void Host::setPartialRedraw(bool partial) {
    runOnRenderThread([this, partial] {
        partialRedraw_ = partial;
        if (renderer_) renderer_->setRedraw(partial ? Renderer::Redraw::Partial : Renderer::Redraw::Whole);
    });
}

void Host::setDpi(int dpi) {
    runOnRenderThread([this, dpi] {
        if (dpi <= 0) return;
        dpi_ = dpi;
        if (view_) view_->setDpi(dpi);
    });
}

bool Host::isEnded() const { return Director::instance()->isEnded(); }

// Only the first child is asked: an unnamed scene whose second child alone has a name still gives
// "-".
std::string Host::runningSceneName() {
    Scene* scene = Director::instance()->runningScene();
    if (!scene) return "-";
    if (!scene->name().empty()) return scene->name();
    const auto& children = scene->children();
    if (!children.empty() && !children.front()->name().empty()) return children.front()->name();
    return "-";
}

std::string Host::statsLine() const {
    char line[512];
    Renderer::FrameCounts counts = renderer_ ? renderer_->countsLastFrame() : Renderer::FrameCounts();
    // The scene name is printed last, so when the text outgrows the buffer it is the name that
    // gets cut.
    std::snprintf(line, sizeof line,
                  "cpu_us=%lld wall_us=%lld draws=%d quads=%d tex_bytes=%zu fill=%.3f tex_changes=%d"
                  " prog_changes=%d blend_changes=%d redrawn=%.3f scene_serial=%lld scene=%s",
                  last_.cpuMicros, last_.wallMicros, renderer_ ? renderer_->drawCallsLastFrame() : 0,
                  renderer_ ? renderer_->quadsLastFrame() : 0, TextureCache::instance()->totalBytes(),
                  counts.fillScreens, counts.textureChanges, counts.programChanges, counts.blendChanges,
                  counts.redrawnScreens, last_.sceneSerial, runningSceneName().c_str());
    return line;
}

// The director is reset while the view and renderer still exist, then let go of both before they
// are deleted, so it never keeps a dangling pointer. This runs directly on the calling thread, so
// no frame may be running meanwhile.
void Host::shutdown() {
    auto* director = Director::instance();
    director->reset();
    director->setView(nullptr);
    director->setRenderer(nullptr);
    delete application_;
    application_ = nullptr;
    delete renderer_;
    renderer_ = nullptr;
    delete view_;
    view_ = nullptr;
    dpi_ = 0;
    partialRedraw_ = true;
    last_ = FrameStats();
    lastScene_ = nullptr;
    // Lowering the flag lets the next start, from whichever thread, claim the rendering thread
    // anew.
    gRenderThreadKnown = false;
}

}  // namespace lark
