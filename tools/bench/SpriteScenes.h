#pragma once
// The sprite stress scenes, as sprite_bench draws them with the engine, sfml_sprite_bench with
// SFML through Google Benchmark, and sfml_plain_sprites with SFML in a plain loop: one
// description, so all three draw the same thing.
//
// A frame of w x h; N sprites (kSpriteCounts) of kSpriteSide pixels, centred on a grid of
// kGridCells cells that fits the frame, sprite i in cell i mod kGridCells, so more sprites than
// cells stack in layers; when moving, each turns by 90 degrees a second and drifts right by a
// point a second; alternating puts texture B on every odd sprite. Three scenes (kScenes) at
// each count.
//
//     for (const bench::SpriteScene& scene : bench::kScenes)
//         for (int count : bench::kSpriteCounts)
//             for (int i = 0; i < count; ++i) place(bench::gridX(i), bench::gridY(i),
//                                                 bench::usesTextureB(scene.layout, i));
namespace bench {

constexpr int kSceneWidth = 1024;
constexpr int kSceneHeight = 768;
/// The count of the scene the checks and the README's first figures use.
constexpr int kSpriteCount = 500;
constexpr int kSpriteCounts[] = {100, 1000, 10000};
constexpr int kSpriteSide = 32;
constexpr int kGridColumns = 25;
constexpr int kGridRows = 21;
constexpr int kGridCells = kGridColumns * kGridRows;
constexpr float kTurnPerSecond = 90;
constexpr float kDriftPerSecond = 1;

struct Rgb {
    unsigned char r, g, b;
};
constexpr Rgb kColorA{240, 120, 60};
constexpr Rgb kColorB{60, 120, 240};

enum class Layout { OneTexture, TwoTexturesAlternating };

struct SpriteScene {
    const char* name;   // the benchmark's name, as benchmark.py reads it
    Layout layout;
    bool moving;
};
constexpr SpriteScene kScenes[] = {
    {"BM_SpritesOneTextureStill", Layout::OneTexture, false},
    {"BM_SpritesOneTextureMoving", Layout::OneTexture, true},
    {"BM_SpritesTwoTexturesAlternating", Layout::TwoTexturesAlternating, true},
};

/// Where sprite i's centre stands (x right, y along the rows).
inline float gridX(int i) { return static_cast<float>(20 + (i % kGridCells) % kGridColumns * 40); }
inline float gridY(int i) { return static_cast<float>(20 + (i % kGridCells) / kGridColumns * 36); }
inline bool usesTextureB(Layout layout, int i) { return layout == Layout::TwoTexturesAlternating && i % 2; }

}  // namespace bench
