// The scene stack and the frame loop.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "actions/Actions.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "scene/Application.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "scene/View.h"

namespace lark::test {
namespace {

// One list for layer callbacks and trace lines alike, so a test can check how the two interleave.
// It is global because the trace sink is a lambda without captures.
std::vector<std::string> gEvents;

// A scene's one layer, recording its life the way a game layer lives it.
class StoryLayer : public Layer {
public:
    // The layer is built inside this call, so "build" is logged before the director is even handed
    // the scene.
    static Scene* scene(const std::string& name) {
        auto* s = Scene::create();
        auto* layer = createAutoreleased<StoryLayer>(name);
        s->addChild(layer);
        return s;
    }
    bool init(const std::string& name) {
        if (!Layer::init()) return false;
        // The name is set before anything is logged because the later callbacks read it back
        // through `name()`.
        setName(name);
        gEvents.push_back("build " + name);
        return true;
    }
    // This and the other callbacks run the base class first and log afterwards, so an entry means
    // that the layer's own part of the step is done.
    void onEnter() override {
        Layer::onEnter();
        gEvents.push_back("enter " + name());
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        gEvents.push_back("finish " + name());
    }
    void onExit() override {
        Layer::onExit();
        gEvents.push_back("exit " + name());
    }
    void cleanup() override {
        Layer::cleanup();
        gEvents.push_back("cleanup " + name());
    }
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        d_ = Director::instance();
        // The director is a singleton, so state from an earlier test is dropped first. The event
        // list is cleared further down, after the reset, so nothing logged by it can leak into the
        // test.
        d_->reset();
        view_.setFrameSize(1024, 768);
        view_.setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
        d_->setView(&view_);
        d_->setFixedDelta(1.0 / 60);
        gEvents.clear();
        // Trace lines get a prefix to tell them from layer events.
        Trace::setSink([](const std::string& line, void*) { gEvents.push_back("trace " + line); }, nullptr);
    }
    void TearDown() override {
        // The sink goes first, so that traces from the reset below no longer reach the list.
        Trace::setSink(nullptr, nullptr);
        d_->reset();
        d_->setView(nullptr);
        // A test may install a clock that refers to its own local variable. That variable is gone
        // by now, so the clock must not be carried into the next test.
        d_->setClock(nullptr);
        AutoreleasePool::current().drain();
    }
    // Swapping empties the global list, so each comparison covers just what happened since the
    // previous call.
    std::vector<std::string> takeEvents() {
        std::vector<std::string> e;
        e.swap(gEvents);
        return e;
    }

    Director* d_ = nullptr;
    View view_;
};

using Events = std::vector<std::string>;

TEST_F(DirectorTest, SceneStackCallbacksComeInTheDocumentedOrder) {
    d_->runWithScene(StoryLayer::scene("Loading"));
    EXPECT_EQ(d_->runningScene(), nullptr);   // the next frame starts it
    d_->mainLoop();
    EXPECT_EQ(takeEvents(), (Events{"build Loading", "trace scene Loading", "enter Loading", "finish Loading"}));

    // Replace: the new layer is built while the old scene still runs; the old one exits and
    // is cleaned up before the new one enters.
    Scene* loading = d_->runningScene();
    d_->replaceScene(StoryLayer::scene("MainMenu"));
    EXPECT_EQ(d_->runningScene(), loading);
    d_->mainLoop();
    EXPECT_EQ(takeEvents(), (Events{"build MainMenu", "exit Loading", "cleanup Loading",
                                    "trace scene MainMenu", "enter MainMenu", "finish MainMenu"}));

    // Push keeps the lower scene (no cleanup); pop returns to it.
    d_->pushScene(StoryLayer::scene("Gallery"));
    d_->mainLoop();
    EXPECT_EQ(takeEvents(), (Events{"build Gallery", "exit MainMenu", "trace scene Gallery",
                                    "enter Gallery", "finish Gallery"}));
    EXPECT_EQ(d_->sceneCount(), 2u);
    // The menu was kept under the gallery, so it enters again without a second "build", and the
    // gallery is cleaned up because nothing returns to it.
    d_->popScene();
    d_->mainLoop();
    EXPECT_EQ(takeEvents(), (Events{"exit Gallery", "cleanup Gallery", "trace scene MainMenu",
                                    "enter MainMenu", "finish MainMenu"}));

    // Ending is deferred like any scene change: the flag stays false until the next frame has
    // taken the running scene through exit and cleanup.
    d_->end();
    EXPECT_FALSE(d_->isEnded());
    d_->mainLoop();
    EXPECT_EQ(takeEvents(), (Events{"exit MainMenu", "cleanup MainMenu"}));
    EXPECT_TRUE(d_->isEnded());
    EXPECT_EQ(d_->runningScene(), nullptr);
    EXPECT_EQ(d_->sceneCount(), 0u);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    d_->runWithScene(StoryLayer::scene("Only"));
    d_->mainLoop();
    // With one scene on the stack the pop leaves nothing to run, which has the same result as
    // `end()`.
    d_->popScene();
    d_->mainLoop();
    EXPECT_TRUE(d_->isEnded());
}

TEST_F(DirectorTest, OnlyTheLastOfSeveralRequestsInAFrameEnters) {
    d_->runWithScene(StoryLayer::scene("A"));
    d_->mainLoop();
    takeEvents();
    d_->replaceScene(StoryLayer::scene("B"));
    // B was built but did not enter, so it gets a cleanup and no exit. "build C" precedes "cleanup
    // B" because the argument is built before `replaceScene` is called.
    d_->replaceScene(StoryLayer::scene("C"));
    d_->mainLoop();
    EXPECT_EQ(takeEvents(), (Events{"build B", "build C", "cleanup B", "exit A", "cleanup A",
                                    "trace scene C", "enter C", "finish C"}));
}

TEST_F(DirectorTest, AChangeAskedForIsPendingUntilTheNextFrame) {
    EXPECT_FALSE(d_->isChangePending());
    d_->runWithScene(StoryLayer::scene("A"));
    EXPECT_TRUE(d_->isChangePending());
    d_->mainLoop();
    EXPECT_FALSE(d_->isChangePending()) << "nothing asked for: a failed route changes nothing";
    // The order matters, as each request starts from the stack the last one left: A becomes B, C
    // goes on top, the pop returns to B, and `end()` closes the list because nothing can follow
    // it.
    for (auto ask : std::vector<std::function<void()>>{
             [this] { d_->replaceScene(StoryLayer::scene("B")); },
             [this] { d_->pushScene(StoryLayer::scene("C")); },
             [this] { d_->popScene(); },
             [this] { d_->end(); }}) {
        ask();
        EXPECT_TRUE(d_->isChangePending());
        d_->mainLoop();
        EXPECT_FALSE(d_->isChangePending());
    }
    EXPECT_TRUE(d_->isEnded());
}

TEST_F(DirectorTest, TheSceneStackListsTheScenesKeptBelowAPushedOne) {
    d_->runWithScene(StoryLayer::scene("Menu"));
    d_->mainLoop();
    Scene* menu = d_->runningScene();
    d_->pushScene(StoryLayer::scene("Gallery"));
    d_->mainLoop();
    ASSERT_EQ(d_->scenes().size(), 2u);
    // The stack is listed from bottom to top: the oldest scene is at the front and the running one
    // at the back.
    EXPECT_EQ(d_->scenes().front(), menu);
    EXPECT_EQ(d_->scenes().back(), d_->runningScene());
}

// A node that owns GL objects of its own and counts how often it was asked to remake them.
class GraphicsNode : public Node {
public:
    int reloads = 0;
    void reloadGraphics() override { ++reloads; }
};

TEST_F(DirectorTest, ALostContextReachesEverySceneKeptNotOnlyTheRunningOne) {
    d_->runWithScene(StoryLayer::scene("Menu"));
    d_->mainLoop();
    auto* below = new GraphicsNode();
    // Hung under the scene's layer rather than the scene itself, so the reload has to walk down
    // the tree to reach it.
    d_->runningScene()->children().front()->addChild(below);
    // Drops the reference from `new`, leaving the parent as owner. The bare pointer stays usable
    // for as long as the menu scene is on the stack.
    below->release();
    d_->pushScene(StoryLayer::scene("Gallery"));
    d_->mainLoop();
    auto* top = new GraphicsNode();
    d_->runningScene()->addChild(top);
    top->release();

    d_->reloadGraphics();
    EXPECT_EQ(below->reloads, 1) << "the menu under the gallery";
    EXPECT_EQ(top->reloads, 1);
    // The gallery and `top` leave with this pop, so the checks after it read `below` alone. Its
    // count rises from 1 to 2 now that its scene is the running one.
    d_->popScene();
    d_->mainLoop();
    d_->reloadGraphics();
    EXPECT_EQ(below->reloads, 2);
}

TEST_F(DirectorTest, TraceNamesTheSceneByItsNameElseItsLayer) {
    // The name of this struct is the expected text of the last case, where neither scene nor layer
    // has a name, so renaming it means changing that case too.
    struct Unnamed : Layer {};
    struct Case {
        std::string sceneName, layerName, expected;
    };
    for (const Case& c : {Case{"Explicit", "Layer", "Explicit"}, Case{"", "MenuLayer", "MenuLayer"},
                          Case{"", "", "Unnamed"}}) {
        auto* s = Scene::create();
        s->setName(c.sceneName);
        auto* l = createAutoreleased<Unnamed>();
        l->setName(c.layerName);
        s->addChild(l);
        // On the first pass no scene is running yet, and the replace simply starts this one.
        d_->replaceScene(s);
        d_->mainLoop();
        EXPECT_EQ(takeEvents().back(), "trace scene " + c.expected);
    }
}

TEST_F(DirectorTest, FixedDeltaStepsActionsByExactlyThatMuch) {
    auto* s = Scene::create();
    auto* n = Node::create();
    s->addChild(n);
    d_->runWithScene(s);
    d_->mainLoop();   // enters; the first step of its actions is in the next frame
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    // Thirty steps of 1/60 s are half of the one-second move, so x is 30 of 60. With the entering
    // frame before them the frame count is 31.
    for (int i = 0; i < 30; ++i) d_->mainLoop();
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    EXPECT_FLOAT_EQ(d_->deltaTime(), 1.0f / 60);
    EXPECT_EQ(d_->frameCount(), 31u);
}

TEST_F(DirectorTest, RealTimeClockIsInjectable) {
    double now = 10.0;
    // Zero turns fixed stepping off, so that the frame time comes from the clock set next.
    d_->setFixedDelta(0);
    // `now` is captured by reference: adding to it between frames is what makes time pass.
    d_->setClock([&now] { return now; });
    d_->runWithScene(Scene::create());
    d_->mainLoop();
    EXPECT_EQ(d_->deltaTime(), 0.0f);   // first frame after a start
    // A quarter of a second comes through whole, so a slow frame of this length is not cut to a
    // shorter step.
    now += 0.25;
    d_->mainLoop();
    EXPECT_FLOAT_EQ(d_->deltaTime(), 0.25f);
    now += 0.1;
    d_->mainLoop();
    EXPECT_FLOAT_EQ(d_->deltaTime(), 0.1f);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesButStillRunsQueuedCalls) {
    auto* s = Scene::create();
    auto* n = Node::create();
    s->addChild(n);
    d_->runWithScene(s);
    d_->mainLoop();
    n->runAction(MoveBy::create(1.0f, {60, 0}));
    d_->stopAnimation();
    EXPECT_FALSE(d_->isAnimating());
    bool ran = false;
    // Queued calls are the way back from a stopped loop: they run before the loop decides whether
    // to do a frame, so this restart takes effect in the same `mainLoop` call.
    d_->runOnRenderThread([&] { ran = true; d_->startAnimation(); });
    uint64_t before = d_->frameCount();
    d_->mainLoop();
    EXPECT_TRUE(ran);
    EXPECT_EQ(d_->frameCount(), before + 1);   // the queued call restarted the loop
    d_->stopAnimation();
    d_->mainLoop();
    d_->mainLoop();
    EXPECT_EQ(d_->frameCount(), before + 1);
    // One frame ran after the move was added, so x went 60 * 1/60 = 1. The two stopped calls added
    // nothing.
    EXPECT_NEAR(n->position().x, 1, 1e-3);
}

TEST_F(DirectorTest, CallsQueuedFromAnotherThreadRunOnTheNextFrameInOrder) {
    std::vector<int> order;
    std::thread worker([&] {
        // `i` is copied because the calls run long after the loop has moved on, while `order` is
        // shared by reference.
        for (int i = 0; i < 100; ++i) d_->runOnRenderThread([&order, i] { order.push_back(i); });
    });
    // Joining first means that all 100 calls are queued before the frame, and that they run on the
    // test's own thread with no one else touching `order`.
    worker.join();
    EXPECT_TRUE(order.empty());
    d_->mainLoop();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(DirectorTest, WindowSizeIsTheDesignResolution) {
    view_.setFrameSize(1920, 1080);
    // NoBorder takes the larger scale so that the frame is filled: 1920 / 1365.3334 = 1.40625
    // against 1080 / 1024 = 1.055. The visible height is then 1080 / 1.40625 = 768, and the 256
    // units cut off are split evenly, which puts the origin at y = 128.
    view_.setDesignResolutionSize(1365.3334f, 1024, ResolutionPolicy::NoBorder);
    EXPECT_EQ(d_->winSize(), Size(1365.3334f, 1024));
    EXPECT_NEAR(d_->visibleSize().height, 768, 1e-3);
    EXPECT_NEAR(d_->visibleOrigin().y, 128, 1e-3);
    EXPECT_EQ(d_->view(), &view_);
}

TEST_F(DirectorTest, AutoreleasedObjectsAreDrainedAtTheEndOfTheFrame) {
    d_->runWithScene(Scene::create());
    d_->mainLoop();
    auto* n = Node::create();
    n->retain();
    // One reference belongs to the pool and one to the test. The frame's drain takes the pool's,
    // and the release at the end destroys the node.
    EXPECT_EQ(n->referenceCount(), 2u);
    d_->mainLoop();
    EXPECT_EQ(n->referenceCount(), 1u);
    n->release();
}

}  // namespace
}  // namespace lark::test

namespace lark::test {
namespace {

// The smallest application that can run: it counts its launches, and `ok` chooses whether
// launching reports success.
struct App : Application {
    bool applicationDidFinishLaunching() override { ++launches; return ok; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
    bool ok = true;
};

TEST(ApplicationTest, RunLaunchesOnceAndReportsFailure) {
    App app;
    // Constructing the object is enough to make it the shared instance; no call registers it.
    EXPECT_EQ(Application::instance(), &app);
    EXPECT_EQ(app.run(), 0);
    // A second run still returns 0 but does not launch again, so the count stays at 1.
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.launches, 1);
    App failing;
    failing.ok = false;
    // A launch that returns false becomes exit code 1.
    EXPECT_EQ(failing.run(), 1);
}

}  // namespace
}  // namespace lark::test
