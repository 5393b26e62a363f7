#pragma once
// One timing loop for the Google Benchmark sprite benchmarks (ours and the SFML yardstick), so
// they measure the same thing, and the registration of every scene of SpriteScenes.h at every
// sprite count under the names benchmark.py reads ("BM_SpritesOneTextureStill/1000").
//
//     bench::registerSpriteScenes([](benchmark::State& state, const bench::SpriteScene& scene, int count) {
//         ... build the scene ...
//         bench::timeFrames(state, [&] { drawOneFrame(); }, [&] { glFinish(); });
//     });
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchClock.h"
#include "SpriteScenes.h"

namespace bench {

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

/// Registers each scene at each count, run by `run(state, scene, count)`.
template <typename Run>
void registerSpriteScenes(Run run) {
    for (const SpriteScene& scene : kScenes) {
        auto* b = benchmark::RegisterBenchmark(scene.name, [run, scene](benchmark::State& state) {
            run(state, scene, static_cast<int>(state.range(0)));
        });
        for (int count : kSpriteCounts) b->Arg(count);
        b->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace bench
