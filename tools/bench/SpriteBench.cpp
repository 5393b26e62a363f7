// Engine stress benchmark: frames of scenes of 100 to 10,000 sprites (SpriteScenes.h), headless,
// through the real director, view and renderer (no game code). Each frame's update and draw are
// timed on their own; the GPU work is finished outside the timed part so frames do not overlap,
// and timed with it as well (finished_median_us). tools/bench/SfmlSpriteBench.cpp and
// SfmlPlainSprites.cpp draw the same scenes with SFML, as yardsticks.
//
//   sprite_bench                          Google Benchmark report (median, p99, draw calls)
//   sprite_bench --check                  exit 1 unless 500 sprites of one texture, and 500 of
//                                         two alternating textures, each take one draw call
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BenchHeap.h"
#include "BenchStage.h"
#include "SpriteTimer.h"
#include "nodes/Sprite.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

using bench::kSpriteCount;
using bench::Layout;

// One headless stage for the whole process, as a host has.
bench::BenchStage& stage() {
    static bench::BenchStage s;
    return s;
}

bool openStage() {
    lark::Size frame(bench::kSceneWidth, bench::kSceneHeight);
    return stage().open(bench::kSceneWidth, bench::kSceneHeight, frame);
}

lark::Texture2D* solidTexture(const char* key, bench::Rgb color) {
    lark::Image* image = new lark::Image();
    image->initWithColor(bench::kSpriteSide, bench::kSpriteSide, {color.r, color.g, color.b, 255});
    lark::Texture2D* texture = lark::TextureCache::instance()->addImage(*image, key);
    image->release();
    return texture;
}

// Sprites laid out on a grid, every one moved each frame when `moving` (so every transform
// is recomputed), or left still.
lark::Scene* buildScene(Layout layout, bool moving, int count) {
    lark::Texture2D* a = solidTexture("bench-a", bench::kColorA);
    lark::Texture2D* b = solidTexture("bench-b", bench::kColorB);
    auto* scene = lark::Scene::create();
    std::vector<lark::Sprite*> sprites;
    sprites.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* sprite = lark::Sprite::createWithTexture(bench::usesTextureB(layout, i) ? b : a);
        sprite->setPosition({bench::gridX(i), bench::gridY(i)});
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    if (moving) {
        scene->schedule(
            [sprites](float dt) {
                for (lark::Sprite* s : sprites) {
                    s->setRotation(s->rotation() + bench::kTurnPerSecond * dt);
                    s->setPosition(s->position() + lark::Vec2(bench::kDriftPerSecond * dt, 0));
                }
            },
            "move");
    }
    return scene;
}

void runSpriteFrames(benchmark::State& state, const bench::SpriteScene& scene, int count) {
    if (!stage().isOpen() && !openStage()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto* director = lark::Director::instance();
    director->reset();
    director->runWithScene(buildScene(scene.layout, scene.moving, count));
    director->mainLoop();  // the scene enters; textures and programs are made
    glFinish();

    bench::timeFrames(state, [director] { director->mainLoop(); }, [] { glFinish(); });
    state.counters["draws"] = stage().renderer.drawCallsLastFrame();
    state.counters["quads"] = stage().renderer.quadsLastFrame();
    state.counters["tex_bytes"] = static_cast<double>(lark::TextureCache::instance()->totalBytes());
    director->reset();
}

// The batching promise: one program and one blend function = one draw call, whether the
// sprites share one texture or alternate between two.
int checkBatching() {
    if (!openStage()) {
        std::fprintf(stderr, "sprite_bench: no offscreen GL context\n");
        return 1;
    }
    auto* director = lark::Director::instance();
    bool ok = true;
    for (Layout layout : {Layout::OneTexture, Layout::TwoTexturesAlternating}) {
        director->reset();
        director->runWithScene(buildScene(layout, true, kSpriteCount));
        for (int i = 0; i < 3; ++i) director->mainLoop();
        int draws = stage().renderer.drawCallsLastFrame();
        int quads = stage().renderer.quadsLastFrame();
        std::printf("%d sprites of %s: %d draw call(s), %d quads\n", kSpriteCount,
                    layout == Layout::OneTexture ? "one texture" : "two alternating textures", draws, quads);
        ok = ok && draws == 1 && quads == kSpriteCount;
    }
    stage().close();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bench::keepFreedHeap();
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) return checkBatching();
    bench::registerSpriteScenes(runSpriteFrames);
    benchmark::Initialize(&argc, argv);
    // Which GL drew: a comparison with the yardstick holds only on the same one.
    if (openStage()) benchmark::AddCustomContext("gl_renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stage().close();
    return 0;
}
