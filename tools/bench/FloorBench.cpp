// The floor of a frame at a given size: what the screen itself costs, whatever a scene draws.
// One full-screen blended textured quad over a clear, through the real director, view and
// renderer, presented the way the headless runner presents (flush, then at most one frame in
// flight). The benchmark runs it at the scene script's size and gives every scene's frame
// time as a ratio to this.
//
//   floor_bench WxH [FRAMES]    prints "floor frames=N median_us=M p99_us=P"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "BenchStage.h"
#include "device/FramePacer.h"
#include "nodes/Sprite.h"
#include "render/GL.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
constexpr int kWarmupFrames = 30;

long long monotonicMicros() { return static_cast<long long>(bench::wallSeconds() * 1e6); }

// A design-size picture with some transparency, so the quad really blends.
lark::Texture2D* screenTexture() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kDesignWidth) * kDesignHeight * 4);
    for (int y = 0; y < kDesignHeight; ++y)
        for (int x = 0; x < kDesignWidth; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kDesignWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 128;
            p[3] = static_cast<uint8_t>(128 + (x + y) % 128);
        }
    lark::Image* image = new lark::Image();
    bool ok = image->initWithRgba(rgba.data(), kDesignWidth, kDesignHeight);
    lark::Texture2D* texture = ok ? lark::TextureCache::instance()->addImage(*image, "floor") : nullptr;
    image->release();
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0, frames = 240;
    if (argc < 2 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: floor_bench WxH [FRAMES]\n");
        return 2;
    }
    if (argc > 2) frames = std::max(10, std::atoi(argv[2]));

    bench::BenchStage stage;
    if (!stage.open(width, height, lark::Size(kDesignWidth, kDesignHeight))) return 1;
    auto* director = lark::Director::instance();

    lark::Texture2D* texture = screenTexture();
    if (!texture) return 1;
    auto* scene = lark::Scene::create();
    auto* sprite = lark::Sprite::createWithTexture(texture);
    // Cover the whole frame, as a background does.
    lark::Size visible = stage.view.visibleSize();
    lark::Vec2 origin = stage.view.visibleOrigin();
    sprite->setPosition({origin.x + visible.width / 2, origin.y + visible.height / 2});
    sprite->setScale(std::max(visible.width / kDesignWidth, visible.height / kDesignHeight));
    scene->addChild(sprite);
    director->runWithScene(scene);

    lark::FramePacer pacer;
    std::vector<long long> intervals;
    long long last = 0;
    for (int i = 0; i < kWarmupFrames + frames; ++i) {
        director->mainLoop();
        glFlush();
        pacer.framePresented();
        long long now = monotonicMicros();
        if (i >= kWarmupFrames) intervals.push_back(now - last);
        last = now;
    }
    long long median = bench::percentile(intervals, 0.5);
    long long p99 = bench::percentile(intervals, 0.99);
    std::printf("floor frames=%zu median_us=%lld p99_us=%lld\n", intervals.size(), median, p99);

    pacer.reset();
    stage.close();
    return 0;
}
