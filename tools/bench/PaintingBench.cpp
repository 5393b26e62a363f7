// The kit painter's cost, headless at 2048 x 1536, on the kit showcase through the real director,
// view and renderer: one finger move across the painter (its prints, and the read-back of the
// 370 x 370 texture that every move makes for the painted share and for keeping the pixels), a
// whole frame with such a move, a frame of the same stage without one, and that read-back alone.
//
//   painting_bench      Google Benchmark report: wall time (GPU work finished) and thread CPU
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchClock.h"
#include "BenchStage.h"
#include "input/TouchDispatcher.h"
#include "render/GL.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "showcase/KitShowcase.h"
#include "support/FileUtils.h"
#include "utils/KelVisibleRect.h"
#include "utils/Scribble.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
// A stroke to and fro across the painter's middle (design points): 40 units a move.
const lark::Vec2 kStrokeFrom{216, 384};
const lark::Vec2 kStrokeTo{296, 384};
constexpr int kMovesPerWay = 2;

struct Stage {
    bench::BenchStage headless;
    KitShowcase* showcase = nullptr;
    int move = 0;

    bool open() {
        lark::FileUtils::instance()->setResourceRoot(PICNIC_SOURCE_DIR "/assets");
        using namespaceKel::KelVisibleRect;
        KelVisibleRect::setupVisibleRect(lark::Size(kWidth, kHeight), lark::Size(1024, 768));
        if (!headless.open(kWidth, kHeight, KelVisibleRect::getRealDesignSize())) return false;
        auto* director = lark::Director::instance();
        lark::Scene* scene = KitShowcase::scene();
        director->runWithScene(scene);
        director->mainLoop();
        showcase = dynamic_cast<KitShowcase*>(scene->children().front());
        if (!showcase || !showcase->painter()) return false;
        lark::TouchDispatcher::instance()->touchesBegan(0, point(kStrokeFrom));
        glFinish();
        return true;
    }

    static lark::Vec2 point(lark::Vec2 design) { return namespaceKel::KelVisibleRect::getPosition(design.x, design.y); }

    // The next move of the finger, to and fro along the stroke.
    void nextMove() {
        int step = move++ % (2 * kMovesPerWay);
        int along = step < kMovesPerWay ? step + 1 : 2 * kMovesPerWay - step - 1;
        float t = static_cast<float>(along) / kMovesPerWay;
        lark::TouchDispatcher::instance()->touchesMoved(0, point(kStrokeFrom + (kStrokeTo - kStrokeFrom) * t));
    }
};

Stage& stage() {
    static Stage s;
    return s;
}

enum class Work { Move, FrameWithMove, FrameOnly, ReadBack };

void run(benchmark::State& state, Work work) {
    if (!stage().headless.isOpen() && !stage().open()) {
        state.SkipWithError("no offscreen GL context or no showcase");
        return;
    }
    auto* director = lark::Director::instance();
    std::vector<double> cpu;
    cpu.reserve(4096);
    for (auto _ : state) {
        double wall0 = bench::wallSeconds();
        double cpu0 = bench::threadCpuSeconds();
        if (work == Work::ReadBack) {
            // Drawing nothing still ends with the copy every drawing of the painter makes.
            stage().showcase->painter()->begin();
            stage().showcase->painter()->end();
        }
        if (work == Work::Move || work == Work::FrameWithMove) stage().nextMove();
        if (work == Work::FrameWithMove || work == Work::FrameOnly) director->mainLoop();
        glFinish();
        cpu.push_back(bench::threadCpuSeconds() - cpu0);
        state.SetIterationTime(bench::wallSeconds() - wall0);
        if (work == Work::Move || work == Work::ReadBack) {
            // Frames between moves, untimed, as on a device.
            director->mainLoop();
            glFinish();
        }
    }
    state.counters["cpu_median_us"] = bench::percentile(cpu, 0.5) * 1e6;
    state.counters["painted"] = stage().showcase->painter()->paintPercent();
}

void BM_PaintingMove(benchmark::State& state) { run(state, Work::Move); }
void BM_FrameWithPaintingMove(benchmark::State& state) { run(state, Work::FrameWithMove); }
void BM_FrameWithoutPainting(benchmark::State& state) { run(state, Work::FrameOnly); }
void BM_PainterReadBack(benchmark::State& state) { run(state, Work::ReadBack); }

BENCHMARK(BM_PaintingMove)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithPaintingMove)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutPainting)->UseManualTime()->Unit(benchmark::kMicrosecond);
// A fixed count: each read-back is short, and the frames between them are not.
BENCHMARK(BM_PainterReadBack)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    lark::TouchDispatcher::instance()->cancelAllTouches();
    stage().headless.close();
    return 0;
}
