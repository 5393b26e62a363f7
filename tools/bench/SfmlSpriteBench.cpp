// The yardstick for sprite_bench: the same scenes drawn with SFML, a general 2D library, so our
// sprite path can be weighed against a well-known one on the same GL (Mesa's llvmpipe). A
// 1024 x 768 render texture, 100 to 10,000 sprites of 32 x 32 on the same grid, turning and
// drifting the same way when moving. Each frame's clear, update and draws are timed (thread CPU
// and wall); the display and a glFinish come after the timed part, as in sprite_bench, so frames
// do not overlap. SFML draws every sprite with a call of its own, whatever the texture. The
// process keeps its freed heap (BenchHeap.h), as sprite_bench and sfml_plain_sprites do.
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

#include "BenchHeap.h"
#include "SpriteTimer.h"

namespace {

using bench::kSpriteCount;
using bench::Layout;
constexpr float kDelta = 1.0f / 60;

sf::Color color(bench::Rgb c) { return {c.r, c.g, c.b}; }
sf::Vector2f gridPosition(int i) { return {bench::gridX(i), bench::gridY(i)}; }

struct Stage {
    sf::RenderTexture target;
    sf::Texture a, b;

    bool open() {
        if (!target.create(bench::kSceneWidth, bench::kSceneHeight)) return false;
        return solid(a, color(bench::kColorA)) && solid(b, color(bench::kColorB));
    }

    static bool solid(sf::Texture& texture, sf::Color color) {
        sf::Image image;
        image.create(bench::kSpriteSide, bench::kSpriteSide, color);
        return texture.loadFromImage(image);
    }

    std::vector<sf::Sprite> sprites(Layout layout, int count) const {
        std::vector<sf::Sprite> out;
        out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            sf::Sprite s(bench::usesTextureB(layout, i) ? b : a);
            s.setOrigin(bench::kSpriteSide / 2.0f, bench::kSpriteSide / 2.0f);
            s.setPosition(gridPosition(i));
            out.push_back(s);
        }
        return out;
    }

    void frame(std::vector<sf::Sprite>& sprites, bool moving) {
        target.clear(sf::Color::Black);
        if (moving) {
            for (sf::Sprite& s : sprites) {
                s.setRotation(s.getRotation() + bench::kTurnPerSecond * kDelta);
                s.setPosition(s.getPosition() + sf::Vector2f(bench::kDriftPerSecond * kDelta, 0));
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

void runSpriteFrames(benchmark::State& state, const bench::SpriteScene& scene, int count) {
    if (!openStage()) {
        state.SkipWithError("no SFML render texture (is there an X server?)");
        return;
    }
    std::vector<sf::Sprite> sprites = gStage->sprites(scene.layout, count);
    gStage->frame(sprites, scene.moving);  // textures and the target's state are made
    gStage->finish();

    bench::timeFrames(state, [&] { gStage->frame(sprites, scene.moving); }, [] { gStage->finish(); });
}

// A timing of nothing would look fast: one frame must show sprite 0 in A's colour and
// sprite 1 in B's, and the black gap between them.
int checkDrawing() {
    if (!openStage()) {
        std::fprintf(stderr, "sfml_sprite_bench: no SFML render texture (is there an X server?)\n");
        return 1;
    }
    std::vector<sf::Sprite> sprites = gStage->sprites(Layout::TwoTexturesAlternating, kSpriteCount);
    gStage->frame(sprites, false);
    gStage->finish();
    sf::Image shot = gStage->target.getTexture().copyToImage();
    auto at = [&](sf::Vector2f p) { return shot.getPixel(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)); };
    sf::Vector2f gap = (gridPosition(0) + gridPosition(1)) / 2.0f;
    bool ok = at(gridPosition(0)) == color(bench::kColorA) && at(gridPosition(1)) == color(bench::kColorB) && at(gap) == sf::Color::Black;
    std::printf("SFML frame of %d sprites: %s\n", kSpriteCount, ok ? "drawn as laid out" : "NOT drawn as laid out");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bench::keepFreedHeap();
    int status = 0;
    if (argc == 2 && std::strcmp(argv[1], "--check") == 0) {
        status = checkDrawing();
    } else {
        bench::registerSpriteScenes(runSpriteFrames);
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
