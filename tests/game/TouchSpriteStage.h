#pragma once
// A headless stage for the game's scene tests: the design area fitted to a chosen screen the
// way the launch fits it, fixed 1/60 s frames, the game's assets as the resource root, a
// fresh writable directory, and one finger driven like the runner's script drives it (each
// finger event is delivered, then one frame runs).
#include <gtest/gtest.h>

#include <ftw.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TraceLines.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "input/TouchDispatcher.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/View.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"
#include "support/Settings.h"
#include "utils/KelVisibleRect.h"

namespace stage {

class GameStage : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        auto* d = lark::Director::instance();
        d->reset();
        d->setRenderer(nullptr);
        d->setFixedDelta(kFrame);
        lark::TouchDispatcher::instance()->removeAllListeners();
        auto* files = lark::FileUtils::instance();
        savedRoot_ = files->resourceRoot();
        files->setResourceRoot(std::string(PICNIC_SOURCE_DIR) + "/assets");
        std::string base = std::string(PICNIC_BINARY_DIR) + "/test-tmp";
        files->createDirectory(base);
        std::string pattern = base + "/stage-XXXXXX";
        if (mkdtemp(pattern.data())) writable_ = pattern + "/";
        files->setWritablePath(writable_);
        lark::Settings::instance()->reload();
        lark::Trace::setSink(
            [](const std::string& line, void* user) {
                static_cast<std::vector<std::string>*>(user)->push_back(line);
            },
            &trace_);
        fit(1024, 768);
    }

    void TearDown() override {
        lark::TouchDispatcher::instance()->cancelAllTouches();   // a finger left down
        auto* d = lark::Director::instance();
        d->reset();
        d->setView(nullptr);
        lark::Trace::setSink(nullptr, nullptr);
        lark::AutoreleasePool::current().drain();
        lark::TextureCache::instance()->removeAllTextures();
        lark::FileUtils::instance()->setResourceRoot(savedRoot_);
        if (!writable_.empty())
            nftw(writable_.c_str(),
                 [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
                 FTW_DEPTH | FTW_PHYS);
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

    /// Starts `scene` and runs the frame in which it enters.
    void start(lark::Scene* scene) {
        lark::Director::instance()->runWithScene(scene);
        frames(1);
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) lark::Director::instance()->mainLoop();
    }
    static void seconds(double s) { frames(static_cast<int>(std::lround(s / kFrame))); }

    static lark::Scene* running() { return lark::Director::instance()->runningScene(); }
    /// The name of the running scene's layer ("" when nothing runs).
    static std::string runningName() {
        lark::Scene* s = running();
        if (!s || s->children().empty()) return "";
        return s->children().front()->name();
    }

    // One finger, in world (design) points.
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
    /// The application goes to the background (the notification the shell posts).
    static void goToBackground() {
        lark::NotificationCenter::instance()->postNotification("ApplicationWillEnterForeground");
    }

    /// The trace lines written so far of one kind ("scene", "dialog", "sound", ...), details only.
    std::vector<std::string> traced(const std::string& kind) const { return tracelines::ofKind(trace_, kind); }

    lark::View view_;
    std::vector<std::string> trace_;
    std::string savedRoot_;
    std::string writable_;
};

}  // namespace stage
