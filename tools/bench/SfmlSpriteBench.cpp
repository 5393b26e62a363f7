// The yardstick for sprite_bench: the same three scenes drawn with SFML, a general 2D library,
// so our sprite path can be weighed against a well-known one on the same GL (Mesa's llvmpipe).
// A 1024 x 768 render texture, 500 sprites of 32 x 32 on the same grid, turning and drifting
// the same way when moving. Each frame's clear, update and 500 draws are timed (thread CPU and
// wall); the display and a glFinish come after the timed part, as in sprite_bench, so frames
// do not overlap. SFML draws every sprite with a call of its own, whatever the texture.
//
// SFML's context needs an X server: run it under xvfb-run (benchmark.py --sprites does).
//
//   sfml_sprite_bench           Google Benchmark report (cpu_median_us, cpu_p99_us)
//   sfml_sprite_bench --check   exit 1 unless one frame shows both sprite colours where the
//                               grid puts them (the yardstick really draws)
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "BenchClock.h"

namespace {

constexpr unsigned kWidth = 1024;
constexpr unsigned kHeight = 768;
constexpr int kSpriteCount = 500;
constexpr unsigned kSpriteSide = 32;
constexpr float kDelta = 1.0f / 60;
const sf::Color kColorA{240, 120, 60};
const sf::Color kColorB{60, 120, 240};

enum class Layout { OneTexture, TwoTexturesAlternating };

sf::Vector2f gridPosition(int i) {
    return {static_cast<float>(20 + (i % 25) * 40), static_cast<float>(20 + (i / 25) * 36)};
}

struct Stage {
    sf::RenderTexture target;
    sf::Texture a, b;

    bool open() {
        if (!target.create(kWidth, kHeight)) return false;
        return solid(a, kColorA) && solid(b, kColorB);
    }

    static bool solid(sf::Texture& texture, sf::Color color) {
        sf::Image image;
        image.create(kSpriteSide, kSpriteSide, color);
        return texture.loadFromImage(image);
    }

    std::vector<sf::Sprite> sprites(Layout layout) const {
        std::vector<sf::Sprite> out;
        out.reserve(kSpriteCount);
        for (int i = 0; i < kSpriteCount; ++i) {
            sf::Sprite s(layout == Layout::TwoTexturesAlternating && i % 2 ? b : a);
            s.setOrigin(kSpriteSide / 2.0f, kSpriteSide / 2.0f);
            s.setPosition(gridPosition(i));
            out.push_back(s);
        }
        return out;
    }

    void frame(std::vector<sf::Sprite>& sprites, bool moving) {
        target.clear(sf::Color::Black);
        if (moving) {
            for (sf::Sprite& s : sprites) {
                s.setRotation(s.getRotation() + 90 * kDelta);
                s.setPosition(s.getPosition() + sf::Vector2f(kDelta, 0));
            }
        }
        for (const sf::Sprite& s : sprites) target.draw(s);
    }

    void finish() {
        target.display();
        glFinish();
    }
};

// Made on first use and dropped at the end of main, while SFML's own globals still live.
std::unique_ptr<Stage> gStage;

bool openStage() {
    if (gStage) return true;
    auto stage = std::make_unique<Stage>();
    if (!stage->open()) return false;
    gStage = std::move(stage);
    return true;
}

void runSpriteFrames(benchmark::State& state, Layout layout, bool moving) {
    if (!openStage()) {
        state.SkipWithError("no SFML render texture (is there an X server?)");
        return;
    }
    std::vector<sf::Sprite> sprites = gStage->sprites(layout);
    gStage->frame(sprites, moving);  // textures and the target's state are made
    gStage->finish();

    std::vector<double> cpu, finished;
    cpu.reserve(4096);
    finished.reserve(4096);
    for (auto _ : state) {
        double wall0 = bench::wallSeconds();
        double cpu0 = bench::threadCpuSeconds();
        gStage->frame(sprites, moving);
        cpu.push_back(bench::threadCpuSeconds() - cpu0);
        state.SetIterationTime(bench::wallSeconds() - wall0);
        gStage->finish();
        finished.push_back(bench::wallSeconds() - wall0);
    }
    state.counters["cpu_median_us"] = bench::percentile(cpu, 0.5) * 1e6;
    state.counters["cpu_p99_us"] = bench::percentile(cpu, 0.99) * 1e6;
    // The other way of timing it: until the GPU (the rasteriser's threads) has finished the frame.
    state.counters["finished_median_us"] = bench::percentile(finished, 0.5) * 1e6;
}

void BM_SpritesOneTextureStill(benchmark::State& state) {
    runSpriteFrames(state, Layout::OneTexture, false);
}
void BM_SpritesOneTextureMoving(benchmark::State& state) {
    runSpriteFrames(state, Layout::OneTexture, true);
}
void BM_SpritesTwoTexturesAlternating(benchmark::State& state) {
    runSpriteFrames(state, Layout::TwoTexturesAlternating, true);
}

BENCHMARK(BM_SpritesOneTextureStill)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesOneTextureMoving)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesTwoTexturesAlternating)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A timing of nothing would look fast: one frame must show sprite 0 in A's colour and
// sprite 1 in B's, and the black gap between them.
int checkDrawing() {
    if (!openStage()) {
        std::fprintf(stderr, "sfml_sprite_bench: no SFML render texture (is there an X server?)\n");
        return 1;
    }
    std::vector<sf::Sprite> sprites = gStage->sprites(Layout::TwoTexturesAlternating);
    gStage->frame(sprites, false);
    gStage->finish();
    sf::Image shot = gStage->target.getTexture().copyToImage();
    auto at = [&](sf::Vector2f p) { return shot.getPixel(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)); };
    sf::Vector2f gap = (gridPosition(0) + gridPosition(1)) / 2.0f;
    bool ok = at(gridPosition(0)) == kColorA && at(gridPosition(1)) == kColorB && at(gap) == sf::Color::Black;
    std::printf("SFML frame of %d sprites: %s\n", kSpriteCount, ok ? "drawn as laid out" : "NOT drawn as laid out");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) {
        status = checkDrawing();
    } else {
        benchmark::Initialize(&argc, argv);
        if (openStage() && gStage->target.setActive(true))
            benchmark::AddCustomContext("gl_renderer", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    gStage.reset();
    return status;
}
