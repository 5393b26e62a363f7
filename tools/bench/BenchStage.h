#pragma once
// The headless stage every engine benchmark plays on: an offscreen GL context of the frame
// size, a view fitting the design size to it (no border), a renderer, and the director wired
// to both with fixed 1/60 s steps, as the desktop host sets them up.
//
// Ownership: the stage owns its context, view and renderer. `close()` empties the director
// and the engine's caches while the context is still current, so nothing outlives its GL
// objects; call it before the stage goes.
//
//     bench::BenchStage stage;
//     if (!stage.open(2048, 1536, lark::Size(1024, 768))) return 1;
//     lark::Director::instance()->runWithScene(scene);
//     lark::Director::instance()->mainLoop();
//     stage.close();
#include <memory>

#include "base/Geometry.h"
#include "device/OffscreenContext.h"
#include "render/Renderer.h"
#include "scene/View.h"

namespace bench {

struct BenchStage {
    std::unique_ptr<lark::OffscreenContext> context;
    lark::View view;
    lark::Renderer renderer;

    /// False (the engine logs why) when no context or renderer can be had.
    bool open(int width, int height, lark::Size design);
    bool isOpen() const { return context != nullptr; }
    void close();
};

}  // namespace bench
