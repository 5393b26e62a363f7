#pragma once
// A headless director for engine tests: fixed 1/60 s frames, a 1024 x 768 view, a running
// scene to put nodes on, and a fresh state for every test.
#include <gtest/gtest.h>

#include "base/Ref.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/View.h"

namespace lark::test {

class StageTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        auto* d = Director::instance();
        d->reset();
        view_.setFrameSize(1024, 768);
        view_.setDesignResolutionSize(1024, 768, ResolutionPolicy::NoBorder);
        d->setView(&view_);
        d->setRenderer(nullptr);
        d->setFixedDelta(kFrame);
        stage_ = Scene::create();
        d->runWithScene(stage_);
        d->mainLoop();   // the scene enters
    }

    void TearDown() override {
        auto* d = Director::instance();
        d->reset();
        d->setView(nullptr);
        AutoreleasePool::current().drain();
    }

    /// Runs `n` frames.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance()->mainLoop();
    }

    View view_;
    Scene* stage_ = nullptr;   // owned by the director's stack
};

}  // namespace lark::test
