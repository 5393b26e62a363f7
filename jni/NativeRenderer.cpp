// The engine entry points of com.picnic.engine.NativeRenderer: renderer start, frames, touches,
// device keys and the life cycle, as a device host calls them.
//
// Everything runs on the rendering thread: the thread that started the renderer. A call that
// arrives on another thread is queued to the start of the next frame. Until the renderer has
// started there is no such thread yet and calls run where they are made.
#include <jni.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "AppDelegate.h"
#include "Notifications.h"
#include "base/Log.h"
#include "input/KeypadDispatcher.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"
#include "utils/GameRandom.h"
#include "utils/JniText.h"

namespace {

constexpr int kKeyBack = 4;
constexpr int kKeyMenu = 82;
constexpr const char* kComeToForeground = Notifications::kComeToForeground;
constexpr const char* kComeToBackground = Notifications::kComeToBackground;

// The host owns the view and the renderer; they live as long as the process.
lark::View* gView = nullptr;
lark::Renderer* gRenderer = nullptr;
int gDpi = 0;

std::atomic<bool> gRenderThreadKnown{false};
std::thread::id gRenderThread;

struct FrameStats {
    long long cpuMicros = 0;
    long long wallMicros = 0;
    // Counts the frames whose running scene differs from the one before (a replace by a
    // scene of the same name counts too).
    long long sceneSerial = 0;
    const void* scene = nullptr;
};
FrameStats gLastFrame;

bool onRenderThread() {
    return !gRenderThreadKnown || std::this_thread::get_id() == gRenderThread;
}

void runOnRenderThread(std::function<void()> call) {
    if (onRenderThread()) {
        call();
    } else {
        lark::Director::instance()->runOnRenderThread(std::move(call));
    }
}

long long micros(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

std::string toString(JNIEnv* env, jstring text) { return kelbridge::utf8FromJava(env, text); }

// First start: the view, the renderer and the application, whose launch shows the first scene.
void startRenderer(int width, int height) {
    auto* director = lark::Director::instance();
    gView = new lark::View();
    gView->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    if (gDpi > 0) gView->setDpi(gDpi);
    gRenderer = new lark::Renderer();
    if (!gRenderer->init()) lark::log("NativeRenderer: the renderer has no GL objects");
    gRenderer->setView(gView);
    gRenderer->setFrameSize(width, height);
    director->setRenderer(gRenderer);
    director->setView(gView);
    lark::Application* app = new AppDelegate();
    app->run();
}

// The drawing context was lost and a new one is current: the same scene goes on, with its
// GL objects made again.
void restartRenderer(int width, int height) {
    if (gView->frameSize() != lark::Size(static_cast<float>(width), static_cast<float>(height))) {
        lark::log("NativeRenderer: the new surface is %dx%d", width, height);
        gView->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        gRenderer->setFrameSize(width, height);
    }
    gRenderer->handleContextRecreated();
    // Scenes kept below a pushed one (the main menu under the gallery) come back whole too.
    lark::Director::instance()->reloadGraphics();
    lark::NotificationCenter::instance()->postNotification(kComeToForeground);
    gRenderer->restoreDefaults();
}

std::string runningSceneName() {
    lark::Scene* scene = lark::Director::instance()->runningScene();
    if (!scene) return "-";
    if (!scene->name().empty()) return scene->name();
    const auto& children = scene->children();
    if (!children.empty() && !children.front()->name().empty()) return children.front()->name();
    return "-";
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                            jstring assets,
                                                                            jstring writable) {
    std::string assetsDir = toString(env, assets);
    std::string writableDir = toString(env, writable);
    runOnRenderThread([assetsDir, writableDir] {
        auto* files = lark::FileUtils::instance();
        if (!assetsDir.empty()) files->setResourceRoot(assetsDir);
        if (!writableDir.empty()) files->setWritablePath(writableDir);
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                        jint height) {
    if (!gRenderThreadKnown) {
        gRenderThread = std::this_thread::get_id();
        gRenderThreadKnown = true;
    }
    runOnRenderThread([width, height] {
        if (!lark::Director::instance()->view()) {
            startRenderer(width, height);
        } else {
            restartRenderer(width, height);
        }
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetFrameDelta(JNIEnv*, jclass,
                                                                                 jdouble seconds) {
    runOnRenderThread([seconds] {
        lark::Director::instance()->setFixedDelta(seconds > 0 ? seconds : 0);
        // Fixed steps mean a run that must replay the same way: the toys draw the same numbers.
        if (seconds > 0) GameRandom::seed(GameRandom::kReproducibleSeed);
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeRender(JNIEnv*, jclass) {
    if (!onRenderThread()) {
        lark::log("NativeRenderer: a frame was asked for off the rendering thread; ignored");
        return;
    }
    long long cpu = micros(CLOCK_THREAD_CPUTIME_ID);
    long long wall = micros(CLOCK_MONOTONIC);
    auto* director = lark::Director::instance();
    director->mainLoop();
    gLastFrame.cpuMicros = micros(CLOCK_THREAD_CPUTIME_ID) - cpu;
    gLastFrame.wallMicros = micros(CLOCK_MONOTONIC) - wall;
    if (director->runningScene() != gLastFrame.scene) {
        gLastFrame.scene = director->runningScene();
        ++gLastFrame.sceneSerial;
    }
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                jfloat x, jfloat y) {
    runOnRenderThread([id, x, y] {
        if (gView) gView->handleTouchesBegin(1, &id, &x, &y);
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                               jfloat x, jfloat y) {
    runOnRenderThread([id, x, y] {
        if (gView) gView->handleTouchesMove(1, &id, &x, &y);
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                              jfloat x, jfloat y) {
    runOnRenderThread([id, x, y] {
        if (gView) gView->handleTouchesEnd(1, &id, &x, &y);
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    runOnRenderThread([id, x, y] {
        if (gView) gView->handleTouchesCancel(1, &id, &x, &y);
    });
}

JNIEXPORT jboolean JNICALL Java_com_picnic_engine_NativeRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                               jint keyCode) {
    if (keyCode == kKeyBack) {
        runOnRenderThread([] { lark::KeypadDispatcher::instance()->dispatchBack(); });
        return JNI_TRUE;
    }
    if (keyCode == kKeyMenu) {
        runOnRenderThread([] { lark::KeypadDispatcher::instance()->dispatchMenu(); });
        return JNI_TRUE;
    }
    return JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeOnPause(JNIEnv*, jclass) {
    runOnRenderThread([] {
        lark::Application* app = lark::Application::instance();
        if (!app) return;
        app->applicationDidEnterBackground();
        lark::NotificationCenter::instance()->postNotification(kComeToBackground);
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeOnResume(JNIEnv*, jclass) {
    runOnRenderThread([] {
        lark::Application* app = lark::Application::instance();
        if (app && lark::Director::instance()->view()) app->applicationWillEnterForeground();
    });
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetDpi(JNIEnv*, jclass, jint dpi) {
    runOnRenderThread([dpi] {
        if (dpi <= 0) return;
        gDpi = dpi;
        if (gView) gView->setDpi(dpi);
    });
}

JNIEXPORT jboolean JNICALL Java_com_picnic_engine_NativeRenderer_nativeIsEnded(JNIEnv*, jclass) {
    return lark::Director::instance()->isEnded() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_com_picnic_engine_NativeRenderer_nativeStats(JNIEnv* env, jclass) {
    char line[512];
    lark::Renderer::FrameCounts counts = gRenderer ? gRenderer->countsLastFrame() : lark::Renderer::FrameCounts();
    std::snprintf(line, sizeof line,
                  "cpu_us=%lld wall_us=%lld draws=%d quads=%d tex_bytes=%zu fill=%.3f tex_changes=%d"
                  " prog_changes=%d blend_changes=%d scene_serial=%lld scene=%s",
                  gLastFrame.cpuMicros, gLastFrame.wallMicros,
                  gRenderer ? gRenderer->drawCallsLastFrame() : 0,
                  gRenderer ? gRenderer->quadsLastFrame() : 0, lark::TextureCache::instance()->totalBytes(),
                  counts.fillScreens, counts.textureChanges, counts.programChanges, counts.blendChanges,
                  gLastFrame.sceneSerial, runningSceneName().c_str());
    return kelbridge::javaFromUtf8(env, line);
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetShowcase(JNIEnv*, jclass, jboolean on) {
    AppDelegate::setStartsOnShowcase(on == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_picnic_engine_NativeRenderer_nativeSetTrace(JNIEnv*, jclass, jboolean on) {
    lark::Trace::setEnabled(on);
}

}  // extern "C"
