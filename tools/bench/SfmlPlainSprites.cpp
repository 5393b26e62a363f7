// The plain SFML program beside the yardstick: the sprite scenes (SpriteScenes.h) drawn by a loop
// as an SFML user writes it, with no benchmark library and no helper of ours around the drawing,
// so the yardstick (sfml_sprite_bench) can be checked against it in the same run. Per scene and
// count: a render texture of the scene's size cleared, the sprites moved (when moving) and drawn
// one call each, then displayed and finished; the clear, update and draws are timed (thread CPU),
// and the wall time until glFinish returns. The heap is kept as in the other two (BenchHeap.h);
// --default-heap leaves glibc's trimming on, to show what it costs.
//
// SFML's context needs an X server: run it under xvfb-run (benchmark.py --sprites does).
//
//   sfml_plain_sprites [--frames N] [--default-heap]
//       one line per scene and count: "BM_SpritesOneTextureStill/100 cpu_median_us=M
//       finished_median_us=F" (the names sprite_bench reports under)
#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BenchClock.h"
#include "BenchHeap.h"
#include "SpriteScenes.h"

int main(int argc, char** argv) {
    int frames = 200;
    bool keepHeap = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::max(10, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--default-heap") == 0) {
            keepHeap = false;
        } else {
            std::fprintf(stderr, "usage: sfml_plain_sprites [--frames N] [--default-heap]\n");
            return 2;
        }
    }
    if (keepHeap) bench::keepFreedHeap();

    sf::RenderTexture target;
    if (!target.create(bench::kSceneWidth, bench::kSceneHeight)) {
        std::fprintf(stderr, "sfml_plain_sprites: no render texture (is there an X server?)\n");
        return 1;
    }
    sf::Image imageA, imageB;
    imageA.create(bench::kSpriteSide, bench::kSpriteSide, sf::Color(bench::kColorA.r, bench::kColorA.g, bench::kColorA.b));
    imageB.create(bench::kSpriteSide, bench::kSpriteSide, sf::Color(bench::kColorB.r, bench::kColorB.g, bench::kColorB.b));
    sf::Texture a, b;
    if (!a.loadFromImage(imageA) || !b.loadFromImage(imageB)) return 1;

    const float delta = 1.0f / 60;
    for (const bench::SpriteScene& scene : bench::kScenes) {
        for (int count : bench::kSpriteCounts) {
            std::vector<sf::Sprite> sprites;
            for (int i = 0; i < count; ++i) {
                sf::Sprite sprite(bench::usesTextureB(scene.layout, i) ? b : a);
                sprite.setOrigin(bench::kSpriteSide / 2.0f, bench::kSpriteSide / 2.0f);
                sprite.setPosition(bench::gridX(i), bench::gridY(i));
                sprites.push_back(sprite);
            }
            std::vector<double> cpu, finished;
            // The first frames make the target's and the textures' state; they are not counted.
            for (int f = -5; f < frames; ++f) {
                double wall0 = bench::wallSeconds();
                double cpu0 = bench::threadCpuSeconds();
                target.clear(sf::Color::Black);
                if (scene.moving) {
                    for (sf::Sprite& s : sprites) {
                        s.rotate(bench::kTurnPerSecond * delta);
                        s.move(bench::kDriftPerSecond * delta, 0);
                    }
                }
                for (const sf::Sprite& s : sprites) target.draw(s);
                double spent = bench::threadCpuSeconds() - cpu0;
                target.display();
                glFinish();
                if (f < 0) continue;
                cpu.push_back(spent);
                finished.push_back(bench::wallSeconds() - wall0);
            }
            std::printf("%s/%d cpu_median_us=%.1f finished_median_us=%.1f\n", scene.name, count,
                        bench::percentile(cpu, 0.5) * 1e6, bench::percentile(finished, 0.5) * 1e6);
            std::fflush(stdout);
        }
    }
    return 0;
}
