#pragma once
// A headless stage for the shell's scene tests: fixed 1/60 s frames through the director, a
// 1024 x 768 screen fitted as the launch fits it, the game's assets as resources, the
// back-key router listening to the engine's keypad dispatcher, fingers through the touch
// dispatcher and the trace captured.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TraceLines.h"
#include "GameLayerBase.h"
#include "KeypadDispatchCenter.h"
#include "MyDialog.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "input/KeypadDispatcher.h"
#include "input/TouchDispatcher.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "support/FileUtils.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"

namespace shelltest {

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

class Stage : public ::testing::Test {
protected:
    static constexpr int kFramesPerClose = 18;   // 0.3 s

    void SetUp() override {
        fit(1024, 768);
        auto* d = lark::Director::instance();
        d->reset();
        d->setView(&view_);
        d->setRenderer(nullptr);
        d->setFixedDelta(1.0 / 60);
        lark::FileUtils::instance()->setResourceRoot(PICNIC_SOURCE_DIR "/assets");
        lark::KeypadDispatcher::instance()->addListener(KeypadDispatchCenter::getInstance());
        lark::Trace::setSink(&Stage::collect, this);
    }

    void TearDown() override {
        lark::Trace::setSink(nullptr, nullptr);
        auto* d = lark::Director::instance();
        d->reset();
        d->setView(nullptr);
        lark::AutoreleasePool::current().drain();
        lark::TextureCache::instance()->removeAllTextures();
        lark::KeypadDispatcher::instance()->removeListener(KeypadDispatchCenter::getInstance());
        EXPECT_EQ(KeypadDispatchCenter::getInstance()->delegateCount(), 0u)
            << "a receiver outlived its test";
    }

    /// Fits the design area to a screen of `width` x `height` pixels, as the launch does.
    void fit(float width, float height) {
        using namespaceKel::KelVisibleRect;
        KelVisibleRect::setupVisibleRect(lark::Size(width, height), lark::Size(1024, 768));
        view_.setFrameSize(width, height);
        lark::Size real = KelVisibleRect::getRealDesignSize();
        view_.setDesignResolutionSize(real.width, real.height, lark::ResolutionPolicy::NoBorder);
    }

    /// Runs `layer` alone in a new scene and lets it enter.
    template <typename T>
    T* show(T* layer) {
        auto* scene = lark::Scene::create();
        scene->addChild(layer);
        lark::Director::instance()->runWithScene(scene);
        frames(1);
        return layer;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) lark::Director::instance()->mainLoop();
    }
    static void back() { lark::KeypadDispatcher::instance()->dispatchBack(); }

    /// Finger 0 goes down and up at `point`, one frame between.
    static void tap(lark::Vec2 point) {
        auto* touches = lark::TouchDispatcher::instance();
        touches->touchesBegan(0, point);
        frames(1);
        touches->touchesEnded(0, point);
    }

    /// The dialog's button with this identity (MyDialog::kNoButton or kYesButton), or null.
    static lark::MenuItem* button(MyDialog* dialog, int identity) {
        for (lark::Node* child : dialog->getMenu()->children())
            if (reinterpret_cast<intptr_t>(child->userData()) == identity)
                return dynamic_cast<lark::MenuItem*>(child);
        return nullptr;
    }

    /// A finger taps the button's centre. Without its picture the button has no area to
    /// touch; it is then activated directly, so behaviour tests still run.
    static void press(MyDialog* dialog, int identity) {
        lark::MenuItem* item = button(dialog, identity);
        ASSERT_NE(item, nullptr) << "no button " << identity;
        lark::Size size = item->contentSize();
        ASSERT_TRUE(size.width > 0 && size.height > 0) << "button " << identity << " has no picture";
        tap(item->convertToWorldSpace(lark::Vec2(size.width * 0.5f, size.height * 0.5f)));
    }

    /// Trace lines of one kind ("dialog", "button"), details only.
    std::vector<std::string> traced(const std::string& kind) const { return tracelines::ofKind(trace_, kind); }

    lark::View view_;
    std::vector<std::string> trace_;

private:
    static void collect(const std::string& line, void* user) {
        static_cast<Stage*>(user)->trace_.push_back(line);
    }
};

}  // namespace shelltest
