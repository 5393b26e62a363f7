#pragma once
// The one stage for the game's scene tests: the design area fitted to a chosen screen the way
// the launch fits it, fixed 1/60 s frames through the headless director, the game's assets as
// the resource root, a fresh writable directory (settings read afresh from it), sound through
// SDL's dummy driver (effects get real ids, so loops can be counted), the back-key router
// listening to the engine's keypad dispatcher, one finger driven like the runner's script
// drives it (each finger event is delivered, then one frame runs) and the trace captured.
//
// Older names stay as thin names over it: `shelltest::Stage` (ShellStage.h),
// `burger::StationStage` (MakeHamburgerStage.h) and the touch-sprite stage (TouchSpriteStage.h).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "TraceLines.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "shell/GameLayerBase.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/MyDialog.h"
#include "shell/SoundPlayer.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"
#include "support/Settings.h"
#include "support/Worker.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"

namespace stage {

/// Sound through the dummy driver from here on; the device is opened again for it, once.
inline void useDummyAudio() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    lark::AudioEngine::instance().shutdown();
}

/// A scene layer with nothing over its background.
class PlainScene : public GameLayerBase {
public:
    static PlainScene* create() {
        auto* layer = new PlainScene();
        if (!layer->initWithBgFileName("no_such_folder/bg.png", false)) {
            delete layer;
            return nullptr;
        }
        layer->setName("PlainScene");
        layer->autorelease();
        return layer;
    }
};

class GameStage : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kFramesPerClose = 18;   // 0.3 s

    void SetUp() override {
        useDummyAudio();
        lark::AudioEngine::instance().stopAllEffects();
        auto* d = lark::Director::instance();
        d->reset();
        d->setRenderer(nullptr);
        d->setFixedDelta(kFrame);
        lark::TouchDispatcher::instance()->removeAllListeners();
        auto* files = lark::FileUtils::instance();
        savedRoot_ = files->resourceRoot();
        files->setResourceRoot(std::string(PICNIC_SOURCE_DIR) + "/assets");
        writable_ = scratch_.path();
        files->setWritablePath(writable_);
        lark::Settings::instance()->reload();
        lark::KeypadDispatcher::instance()->addListener(KeypadDispatchCenter::getInstance());
        lark::Trace::setSink(
            [](const std::string& line, void* user) {
                static_cast<std::vector<std::string>*>(user)->push_back(line);
            },
            &trace_);
        fit(1024, 768);
    }

    void TearDown() override {
        lark::TouchDispatcher::instance()->cancelAllTouches();   // a finger left down
        lark::AudioEngine::instance().stopAllEffects();
        // Photos still being written finish here, while their scene and folders exist.
        lark::Worker::instance()->finishAll();
        auto* d = lark::Director::instance();
        d->reset();
        d->setView(nullptr);
        lark::Trace::setSink(nullptr, nullptr);
        lark::AutoreleasePool::current().drain();
        lark::TextureCache::instance()->removeAllTextures();
        lark::FileUtils::instance()->setResourceRoot(savedRoot_);
        lark::KeypadDispatcher::instance()->removeListener(KeypadDispatchCenter::getInstance());
        NodeHelper::setClock({});
        EXPECT_EQ(KeypadDispatchCenter::getInstance()->delegateCount(), 0u)
            << "a receiver outlived its test";
    }

    /// Fits the design area to a `width` x `height` screen, as the launch does.
    void fit(float width, float height) {
        using namespaceKel::KelVisibleRect;
        KelVisibleRect::setupVisibleRect(lark::Size(width, height), lark::Size(1024, 768));
        view_.setFrameSize(width, height);
        lark::Size real = KelVisibleRect::getRealDesignSize();
        view_.setDesignResolutionSize(real.width, real.height, lark::ResolutionPolicy::NoBorder);
        lark::Director::instance()->setView(&view_);
    }

    // --- scenes ---------------------------------------------------------------------------

    /// Starts `scene` and runs the frame in which it enters.
    void start(lark::Scene* scene) {
        lark::Director::instance()->runWithScene(scene);
        frames(1);
    }
    /// Runs `layer` alone in a new scene and lets it enter.
    template <typename T>
    T* show(T* layer) {
        lark::Scene* scene = lark::Scene::create();
        scene->addChild(layer);
        start(scene);
        return layer;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) lark::Director::instance()->mainLoop();
    }
    static void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    /// Plays frames until every photo being written is on disk and its outcome shown (a
    /// notice, an alert, the mail); the number of frames played.
    static int photosWritten() {
        int played = 0;
        for (; lark::Worker::instance()->pending() > 0 && played < 600; ++played) frames(1);
        EXPECT_EQ(lark::Worker::instance()->pending(), 0u) << "a photo is still being written";
        return played;
    }

    static lark::Scene* running() { return lark::Director::instance()->runningScene(); }
    /// The name of the running scene's layer ("" when nothing runs).
    static std::string runningName() {
        lark::Scene* s = running();
        if (!s || s->children().empty()) return "";
        return s->children().front()->name();
    }
    /// The same, by the front screens' older name.
    static std::string runningLayer() { return runningName(); }
    /// The running scene's layer as a T, or null.
    template <typename T>
    static T* runningAs() {
        lark::Scene* s = running();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<T*>(s->children().front());
    }

    // --- one finger, in world (design) points ---------------------------------------------

    static void down(float x, float y) {
        lark::TouchDispatcher::instance()->touchesBegan(0, {x, y});
        frames(1);
    }
    static void move(float x, float y) {
        lark::TouchDispatcher::instance()->touchesMoved(0, {x, y});
        frames(1);
    }
    static void up(float x, float y) {
        lark::TouchDispatcher::instance()->touchesEnded(0, {x, y});
        frames(1);
    }
    static void tap(float x, float y) {
        down(x, y);
        up(x, y);
    }
    /// Down and up at `point`, one frame between; the frame of the lift is left to the test
    /// (the shell's tests count frames from it).
    static void tap(lark::Vec2 point) {
        auto* touches = lark::TouchDispatcher::instance();
        touches->touchesBegan(0, point);
        frames(1);
        touches->touchesEnded(0, point);
    }
    /// A finger taps the node's centre.
    static void tapOn(const lark::Node* node) {
        lark::Vec2 at = centreOf(node);
        tap(at.x, at.y);
    }
    /// Down, one move per frame along the line for `s` seconds, up at the end point.
    static void drag(float x1, float y1, float x2, float y2, double s = 0.25) {
        down(x1, y1);
        int steps = std::max(1, static_cast<int>(std::lround(s / kFrame)));
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / steps;
            move(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        }
        up(x2, y2);
    }
    /// The finger takes the item `grab` points away from its centre and moves so that the
    /// centre arrives at `to` (the finger then at `to` + `grab`), in `s` seconds, and lifts.
    static void carry(const lark::Node* item, lark::Vec2 to, lark::Vec2 grab = {0, 0},
                      double s = 0.25) {
        lark::Vec2 from = centreOf(item) + grab;
        drag(from.x, from.y, to.x + grab.x, to.y + grab.y, s);
    }
    /// Down on the item's centre, one move straight to where the centre should be, up: one
    /// exact delta, for drops right on an edge.
    static void jump(const lark::Node* item, lark::Vec2 to) {
        lark::Vec2 from = centreOf(item);
        down(from.x, from.y);
        move(to.x, to.y);
        up(to.x, to.y);
    }

    // --- the device -------------------------------------------------------------------------

    static void back() { lark::KeypadDispatcher::instance()->dispatchBack(); }
    /// The application goes to the background (the notification the shell posts).
    static void goToBackground() {
        lark::NotificationCenter::instance()->postNotification("ApplicationWillEnterForeground");
    }

    // --- dialogs ----------------------------------------------------------------------------

    /// The dialog's button with this identity (MyDialog::kNoButton or kYesButton), or null.
    static lark::MenuItem* button(MyDialog* dialog, int identity) {
        for (lark::Node* child : dialog->getMenu()->children())
            if (reinterpret_cast<intptr_t>(child->userData()) == identity)
                return dynamic_cast<lark::MenuItem*>(child);
        return nullptr;
    }
    /// A finger taps the button's centre (as `tap(point)`).
    static void press(MyDialog* dialog, int identity) {
        lark::MenuItem* item = button(dialog, identity);
        ASSERT_NE(item, nullptr) << "no button " << identity;
        lark::Size size = item->contentSize();
        ASSERT_TRUE(size.width > 0 && size.height > 0) << "button " << identity << " has no picture";
        tap(item->convertToWorldSpace(lark::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }

    /// The open dialog of the running scene's layer, or null.
    static MyDialog* openDialog() {
        lark::Scene* scene = running();
        if (!scene || scene->children().empty()) return nullptr;
        for (lark::Node* child : scene->children().front()->children())
            if (auto* dialog = dynamic_cast<MyDialog*>(child)) return dialog;
        return nullptr;
    }
    /// Taps the dialog's button (MyDialog::kNoButton or kYesButton) and lets it close.
    static void pressDialogButton(int identity) {
        MyDialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << "no dialog is open";
        seconds(MyDialog::kOpenDuration + 0.05);
        for (lark::Node* child : dialog->getMenu()->children()) {
            if (reinterpret_cast<intptr_t>(child->userData()) != identity) continue;
            tapOn(child);
            seconds(MyDialog::kCloseDuration + 0.05);
            return;
        }
        FAIL() << "the dialog has no button " << identity;
    }

    // --- what is on screen ------------------------------------------------------------------

    /// The world point at the centre of a node's content.
    static lark::Vec2 centreOf(const lark::Node* node) {
        lark::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }
    /// The sprite shows the whole picture of `file`.
    static bool shows(const lark::Node* node, const std::string& file) {
        auto* sprite = dynamic_cast<const lark::Sprite*>(node);
        lark::Texture2D* texture = lark::TextureCache::instance()->addImage(file);
        return sprite && texture && sprite->texture() == texture;
    }

    /// The button's normal picture is `file`.
    static bool buttonShows(const lark::MenuItemSprite* item, const std::string& file) {
        return item && shows(item->normalImage(), file);
    }

    // --- sounds and trace -------------------------------------------------------------------

    /// An effect id taken now: everything started later has a larger one.
    static unsigned effectMark() {
        auto& audio = lark::AudioEngine::instance();
        unsigned mark = audio.playEffect("sound/next.mp3");
        audio.stopEffect(mark);
        return mark;
    }
    /// Effects started after `after` that are sounding now (ids grow with every effect).
    static int soundingSince(unsigned after) {
        auto& audio = lark::AudioEngine::instance();
        unsigned probe = effectMark();
        int sounding = 0;
        for (unsigned id = after + 1; id < probe; ++id) sounding += audio.isEffectPlaying(id);
        return sounding;
    }
    /// Loops started after `mark` that are sounding now. One-shot effects (a click, a chime) are
    /// left out: the dummy driver ends them by the wall clock, not by game time.
    static int loopsSoundingSince(unsigned mark) {
        auto& audio = lark::AudioEngine::instance();
        unsigned probe = effectMark();
        int sounding = 0;
        for (unsigned id = mark + 1; id < probe; ++id)
            sounding += audio.isEffectPlaying(id) && SoundPlayer::getInstance()->isLoop(id);
        return sounding;
    }
    /// The trace lines written so far of one kind ("scene", "dialog", "sound", ...), details only.
    std::vector<std::string> traced(const std::string& kind) const { return tracelines::ofKind(trace_, kind); }

    lark::View view_;
    std::vector<std::string> trace_;
    ScratchDir scratch_;
    std::string savedRoot_;
    std::string writable_;   // the scratch folder, ends with '/'
};

}  // namespace stage
