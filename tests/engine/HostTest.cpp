// The host facade as a device host drives it: start, frames, touches, keys, the life cycle and
// a lost drawing context, with no JNI in between.
#include <regex>
#include <thread>
#include <vector>

#include "RenderTestSupport.h"
#include "input/KeypadDispatcher.h"
#include "input/Touch.h"
#include "input/TouchDispatcher.h"
#include "nodes/LayerColor.h"
#include "nodes/RenderTexture.h"
#include "platform/Host.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/LifeCycle.h"
#include "scene/Scene.h"
#include "support/NotificationCenter.h"

namespace {

using lark::Host;
using rendertest::kTolerance;
using rendertest::near;
using rendertest::Rgba;

// Surface, frame and design resolution all start at this size, so one design point is one pixel
// until a test changes the frame.
constexpr int kWidth = 128;
constexpr int kHeight = 96;
const Rgba kRed{255, 0, 0, 255};

// Launches one scene whose picture lives only in a render texture, so it comes back after a
// lost context only if the life-cycle notices reached it.
struct TestApp : lark::Application {
    int launches = 0, backgrounds = 0, foregrounds = 0;
    bool applicationDidFinishLaunching() override {
        ++launches;
        auto* director = lark::Director::instance();
        director->view()->setDesignResolutionSize(kWidth, kHeight, lark::ResolutionPolicy::NoBorder);
        auto* scene = lark::Scene::create();
        scene->setName("HostStage");
        auto* picture = lark::RenderTexture::create(kWidth, kHeight);
        picture->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        // Painted once at launch and never again by this class, so a red pixel seen later must
        // come from kept or restored contents.
        picture->clear(1, 0, 0, 1);
        scene->addChild(picture);
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        // The application stops the director here and starts it again on return; the pause test
        // reads the outcome through isAnimating.
        lark::Director::instance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        lark::Director::instance()->startAnimation();
    }
};

// Writes down each touch callback in order, so a test can compare the whole sequence as one string
// such as "b0m0e0".
struct Fingers : lark::TouchListener {
    struct Seen {
        char phase;
        int id;
        lark::Vec2 at;
    };
    // The comma runs note first and then returns true, which accepts the finger.
    bool touchBegan(lark::Touch* t) override { return note('b', t), true; }
    void touchMoved(lark::Touch* t) override { note('m', t); }
    void touchEnded(lark::Touch* t) override { note('e', t); }
    void touchCancelled(lark::Touch* t) override { note('c', t); }
    // Id and location are stored as values at the time of the call, so a later move of the same
    // Touch cannot alter an earlier entry.
    void note(char phase, lark::Touch* t) { seen.push_back({phase, t->id(), t->location()}); }
    std::vector<Seen> seen;
};

struct Keys : lark::KeypadListener {
    int back = 0, menu = 0;
    void keyBackClicked() override { ++back; }
    void keyMenuClicked() override { ++menu; }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context comes first because start and renderFrame draw through it. When none can be
        // made, the skip returns from SetUp here and the host is never started.
        context_ = lark::OffscreenContext::create(kWidth, kHeight);
        if (!context_) GTEST_SKIP() << "no EGL display for an offscreen GL context; skipping";
        host_->setFrameDelta(1.0 / 60);
        host_->start(kWidth, kHeight, [this] {
            ++factoryCalls_;
            // Kept as a bare pointer only to read the counters; the fixture does not delete it.
            app_ = new TestApp();
            return app_;
        });
        // One frame is drawn before each test body, so the scene is running and its pixels can be
        // read at once.
        host_->renderFrame();
    }

    void TearDown() override {
        // gtest calls TearDown even after a skip in SetUp, when there is no started host to shut
        // down.
        if (!context_) return;
        // Listeners are locals of the test bodies and are already destroyed here, so their
        // pointers must leave the dispatchers before the host shuts down.
        lark::TouchDispatcher::instance()->removeAllListeners();
        lark::KeypadDispatcher::instance()->removeAllListeners();
        host_->shutdown();
        // Textures and shaders are GL objects, so the caches are emptied while the context still
        // exists; the context itself goes last.
        lark::TextureCache::instance()->removeAllTextures();
        lark::ShaderCache::instance()->purge();
        context_.reset();
    }

    Rgba centre() {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(context_->readPixels(rgba));
        // Returns a blank colour after a failed read, since indexing the empty buffer would run
        // past its end. The row width is kWidth, so this suits only surfaces of the original size.
        if (rgba.empty()) return {};
        return rendertest::pixelAt(rgba, kWidth, kWidth / 2, kHeight / 2);
    }

    Host* host_ = Host::instance();
    std::unique_ptr<lark::OffscreenContext> context_;
    TestApp* app_ = nullptr;
    int factoryCalls_ = 0;
};

TEST_F(HostTest, FirstStartLaunchesTheApplicationOnceAndDrawsItsScene) {
    EXPECT_EQ(factoryCalls_, 1);
    ASSERT_NE(app_, nullptr);
    EXPECT_EQ(app_->launches, 1);
    EXPECT_EQ(Host::runningSceneName(), "HostStage");
    EXPECT_TRUE(near(centre(), kRed, kTolerance)) << centre();
}

TEST_F(HostTest, RestartAfterALostContextKeepsTheSceneAndBringsItsPicturesBack) {
    lark::Scene* before = lark::Director::instance()->runningScene();
    int foregroundNotices = 0;
    // Only its address matters, as the key for adding and removing the observer.
    int observer = 0;
    lark::NotificationCenter::instance()->addObserver(&observer, lark::LifeCycle::kComeToForeground,
                                                      [&](lark::Ref*) { ++foregroundNotices; });
    host_->pause();
    EXPECT_EQ(app_->backgrounds, 1);
    // The old context is destroyed before its successor is made, so no GL object can survive by
    // being shared between them.
    context_.reset();
    context_ = lark::OffscreenContext::create(kWidth, kHeight);
    ASSERT_TRUE(context_);
    // This factory would raise the count to 2 if it were called; the check below expects it to
    // stay at 1.
    host_->start(kWidth, kHeight, [this] {
        ++factoryCalls_;
        return new TestApp();
    });
    host_->resume();
    host_->renderFrame();
    // The observer captures a local counter by reference, so it has to be removed before the test
    // ends.
    lark::NotificationCenter::instance()->removeAllObservers(&observer);

    EXPECT_EQ(factoryCalls_, 1) << "a restart makes no new application";
    EXPECT_EQ(app_->launches, 1);
    EXPECT_EQ(app_->foregrounds, 1);
    EXPECT_EQ(foregroundNotices, 1);
    EXPECT_EQ(lark::Director::instance()->runningScene(), before);
    EXPECT_TRUE(near(centre(), kRed, kTolerance)) << "shaders and the render texture came back: " << centre();
}

TEST_F(HostTest, RestartWithANewSizeRefitsTheView) {
    context_.reset();
    context_ = lark::OffscreenContext::create(kWidth * 2, kHeight * 2);
    ASSERT_TRUE(context_);
    // No factory is needed, because the application from the first start is still there.
    host_->start(kWidth * 2, kHeight * 2, nullptr);
    EXPECT_EQ(host_->view()->frameSize(), lark::Size(kWidth * 2, kHeight * 2));
    // The frame is now 256 pixels wide for a design width of 128, hence 2.
    EXPECT_FLOAT_EQ(host_->view()->scaleX(), 2);
}

// A browser page resized with its context kept: the view refits, the scene and its
// pictures stay, and frames go on at the new size (here a corner of the same surface).
TEST_F(HostTest, ResizeRefitsTheViewAndKeepsTheScene) {
    lark::Scene* before = lark::Director::instance()->runningScene();
    host_->resize(kWidth / 2, kHeight / 2);
    host_->renderFrame();
    EXPECT_EQ(host_->view()->frameSize(), lark::Size(kWidth / 2, kHeight / 2));
    EXPECT_FLOAT_EQ(host_->view()->scaleX(), 0.5f);
    EXPECT_EQ(lark::Director::instance()->runningScene(), before);
    EXPECT_EQ(app_->launches, 1);
    EXPECT_EQ(factoryCalls_, 1);
    // One zero side is enough for the whole call to be ignored: the valid height is not taken over
    // either.
    host_->resize(0, kHeight);   // no size: nothing changes
    EXPECT_EQ(host_->view()->frameSize(), lark::Size(kWidth / 2, kHeight / 2));
    // Back to the full surface, so the pixel that centre() samples lies inside the view again.
    host_->resize(kWidth, kHeight);
    host_->renderFrame();
    EXPECT_TRUE(near(centre(), kRed, kTolerance)) << "the scene's pictures are still there: " << centre();
}

TEST_F(HostTest, OneTouchEntryCarriesEveryPhaseAndSeveralFingersInPoints) {
    Fingers fingers;
    lark::TouchDispatcher::instance()->addTargetedListener(&fingers, 0, false);
    // Pixels with the origin top-left: (10, 6) is design point (10, 90).
    const int ids[] = {0, 3};
    // Heights flip against the 96-point design height: 96 - 6 = 90 for the first finger and 96 -
    // 86 = 10 for the second.
    const float xs[] = {10, 100}, ys[] = {6, 86};
    host_->touch(Host::TouchPhase::Began, 2, ids, xs, ys);
    const float moved[] = {20, 110};
    host_->touch(Host::TouchPhase::Moved, 2, ids, moved, ys);
    host_->touch(Host::TouchPhase::Ended, 1, ids, moved, ys);
    // Shifting all three arrays by one passes the second finger alone: id 3 at pixel (110, 86),
    // seen as point (110, 10).
    host_->touch(Host::TouchPhase::Cancelled, 1, ids + 1, moved + 1, ys + 1);
    host_->touch(Host::TouchPhase::Began, 0, ids, xs, ys);   // no fingers: nothing

    std::string phases;
    for (auto& s : fingers.seen) phases += s.phase + std::to_string(s.id);
    // Two fingers begin and move together, then finger 0 ends and finger 3 is cancelled: six
    // entries, with none from the call that carried no fingers.
    EXPECT_EQ(phases, "b0b3m0m3e0c3");
    ASSERT_EQ(fingers.seen.size(), 6u);
    EXPECT_EQ(fingers.seen[0].at, lark::Vec2(10, 90));
    EXPECT_EQ(fingers.seen[1].at, lark::Vec2(100, 10));
    EXPECT_EQ(fingers.seen[5].at, lark::Vec2(110, 10));
}

TEST_F(HostTest, BackAndMenuKeysAreTakenOtherKeysAreNot) {
    Keys keys;
    lark::KeypadDispatcher::instance()->addListener(&keys);
    // The result tells whether the host took the key. On this thread the listener has run by the
    // time of the checks, with no frame in between.
    EXPECT_TRUE(host_->keyDown(Host::kKeyBack));
    EXPECT_TRUE(host_->keyDown(Host::kKeyMenu));
    EXPECT_FALSE(host_->keyDown(24));
    EXPECT_EQ(keys.back, 1);
    EXPECT_EQ(keys.menu, 1);
}

TEST_F(HostTest, CallsFromAnotherThreadWaitForTheNextFrameAndFramesThereAreRefused) {
    Keys keys;
    lark::KeypadDispatcher::instance()->addListener(&keys);
    uint64_t frames = lark::Director::instance()->frameCount();
    std::thread other([this] {
        host_->keyDown(Host::kKeyBack);
        host_->renderFrame();
    });
    // Joining first makes it certain that both calls are over before the counters are read.
    other.join();
    EXPECT_EQ(keys.back, 0) << "queued, not run on the calling thread";
    EXPECT_EQ(lark::Director::instance()->frameCount(), frames);
    // The waiting key is delivered by a frame on the thread that started the host.
    host_->renderFrame();
    EXPECT_EQ(keys.back, 1);
}

TEST_F(HostTest, PauseStopsFramesAndPostsTheBackgroundNoticeAfterTheApplication) {
    std::vector<std::string> order;
    int observer = 0;
    lark::NotificationCenter::instance()->addObserver(&observer, lark::LifeCycle::kComeToBackground,
                                                      [&](lark::Ref*) {
                                                          // Reads the counter at the moment the notice
                                                          // arrives: 1 shows that the application's own
                                                          // callback had already run, while 0 would mean the
                                                          // opposite order.
                                                          order.push_back("notice after " +
                                                                          std::to_string(app_->backgrounds));
                                                      });
    host_->pause();
    lark::NotificationCenter::instance()->removeAllObservers(&observer);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "notice after 1");
    EXPECT_FALSE(lark::Director::instance()->isAnimating());
    host_->resume();
    EXPECT_TRUE(lark::Director::instance()->isAnimating());
}

// A device takes the fingers away with the app: a button held meanwhile must not fire on a lift
// that a host still reports after the return.
TEST_F(HostTest, PauseCancelsTheFingersStillDownBeforeTheApplicationGoes) {
    struct Watching : Fingers {
        TestApp* app = nullptr;
        std::vector<int> backgroundsAtCancel;
        void touchCancelled(lark::Touch* t) override {
            Fingers::touchCancelled(t);
            // Notes how often the application had gone to the background when the cancel came, so
            // the order can be checked afterwards.
            backgroundsAtCancel.push_back(app->backgrounds);
        }
    } fingers;
    fingers.app = app_;
    lark::TouchDispatcher::instance()->addTargetedListener(&fingers, 0, false);
    const int ids[] = {0, 4};
    const float xs[] = {10, 100}, ys[] = {6, 86};
    host_->touch(Host::TouchPhase::Began, 2, ids, xs, ys);
    host_->pause();
    host_->resume();
    // These fingers were cancelled by the pause, so the late move and lift must reach no listener.
    host_->touch(Host::TouchPhase::Moved, 2, ids, xs, ys);
    host_->touch(Host::TouchPhase::Ended, 2, ids, xs, ys);
    host_->touch(Host::TouchPhase::Began, 1, ids, xs, ys);   // a new finger later is heard
    host_->touch(Host::TouchPhase::Ended, 1, ids, xs, ys);

    std::string phases;
    for (auto& s : fingers.seen) phases += s.phase + std::to_string(s.id);
    // b0b4 is the press and c0c4 the pause; the stale move and lift leave no trace, and b0e0 is
    // the new finger that reuses id 0.
    EXPECT_EQ(phases, "b0b4c0c4b0e0");
    EXPECT_EQ(fingers.backgroundsAtCancel, (std::vector<int>{0, 0})) << "cancelled before the background sequence";
}

TEST_F(HostTest, StatsLineNamesEveryFieldAndCountsSceneChanges) {
    std::string line = host_->statsLine();
    std::regex shape(
        "cpu_us=\\d+ wall_us=\\d+ draws=\\d+ quads=\\d+ tex_bytes=\\d+ fill=[0-9.]+ tex_changes=\\d+"
        " prog_changes=\\d+ blend_changes=\\d+ redrawn=[0-9.]+ scene_serial=1 scene=HostStage");
    EXPECT_TRUE(std::regex_match(line, shape)) << line;
    EXPECT_GE(host_->lastFrame().wallMicros, 0);
    // The scene holds a single render texture, which costs one draw call.
    EXPECT_EQ(host_->renderer()->drawCallsLastFrame(), 1);

    auto* next = lark::Scene::create();
    next->setName("Next");
    lark::Director::instance()->replaceScene(next);
    host_->renderFrame();
    host_->renderFrame();
    // The serial was 1 for the launch scene and goes up by one with the replacement.
    EXPECT_EQ(host_->lastFrame().sceneSerial, 2);
    EXPECT_NE(host_->statsLine().find(" scene=Next"), std::string::npos);
}

}  // namespace
