#pragma once
// The 500-sprite stress scenes, as sprite_bench draws them with the engine and
// sfml_sprite_bench with SFML: one description, so the two draw the same thing, and one
// timing loop, so they measure the same thing.
//
// A frame of w x h; sprites of kSpriteSide pixels, centred on a grid; when moving, each turns
// by 90 degrees a second and drifts right by a point a second; alternating puts texture B on
// every odd sprite.
//
//     bench::registerSpriteScenes([](benchmark::State& state, bench::Layout layout, bool moving) {
//         ... build the scene ...
//         bench::timeFrames(state, [&] { drawOneFrame(); }, [&] { glFinish(); });
//     });
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchClock.h"

namespace bench {

constexpr int kSceneWidth = 1024;
constexpr int kSceneHeight = 768;
constexpr int kSpriteCount = 500;
constexpr int kSpriteSide = 32;
constexpr float kTurnPerSecond = 90;
constexpr float kDriftPerSecond = 1;

struct Rgb {
    unsigned char r, g, b;
};
constexpr Rgb kColorA{240, 120, 60};
constexpr Rgb kColorB{60, 120, 240};

enum class Layout { OneTexture, TwoTexturesAlternating };

/// Where sprite i's centre stands (x right, y along the rows).
inline float gridX(int i) { return static_cast<float>(20 + (i % 25) * 40); }
inline float gridY(int i) { return static_cast<float>(20 + (i / 25) * 36); }
inline bool usesTextureB(Layout layout, int i) { return layout == Layout::TwoTexturesAlternating && i % 2; }

/// Times `frame` once per iteration: the thread's CPU time (cpu_median_us, cpu_p99_us), its
/// wall time (the benchmark's own time), and the wall time until `finish` has returned
/// (finished_median_us). `finish` (the GPU work finished) is outside the first two, so frames
/// do not overlap.
template <typename Frame, typename Finish>
void timeFrames(benchmark::State& state, Frame frame, Finish finish) {
    std::vector<double> cpu, finished;
    cpu.reserve(4096);
    finished.reserve(4096);
    for (auto _ : state) {
        double wall0 = wallSeconds();
        double cpu0 = threadCpuSeconds();
        frame();
        cpu.push_back(threadCpuSeconds() - cpu0);
        state.SetIterationTime(wallSeconds() - wall0);
        finish();
        finished.push_back(wallSeconds() - wall0);
    }
    state.counters["cpu_median_us"] = percentile(cpu, 0.5) * 1e6;
    state.counters["cpu_p99_us"] = percentile(cpu, 0.99) * 1e6;
    state.counters["finished_median_us"] = percentile(finished, 0.5) * 1e6;
}

/// Registers the three scenes under the names benchmark.py reads, each run by `run`.
template <typename Run>
void registerSpriteScenes(Run run) {
    struct Scene {
        const char* name;
        Layout layout;
        bool moving;
    };
    for (Scene s : {Scene{"BM_SpritesOneTextureStill", Layout::OneTexture, false},
                    Scene{"BM_SpritesOneTextureMoving", Layout::OneTexture, true},
                    Scene{"BM_SpritesTwoTexturesAlternating", Layout::TwoTexturesAlternating, true}}) {
        benchmark::RegisterBenchmark(s.name, [run, s](benchmark::State& state) { run(state, s.layout, s.moving); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace bench
