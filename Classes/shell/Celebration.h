#pragma once
// The ending of a scene whose task is done: the screen darkens, sparkles burst from its
// centre and the applause plays. Every finished dish and packing ends with it, once per visit.
//
// A black colour layer of opacity 178, (1024 x 768) times the real design scale, goes at (0, 0)
// with the scene's tag and z-order (over the scene, under whatever is to stay usable, such as
// the next button); then the "makedone.plist" particles go at the scene's centre with theirs,
// and the applause sounds. The particles come `particlesAfter` seconds after the dark layer
// (at once when 0). A dish on show keeps its colours: with `darken` off there is no dark layer,
// only the sparkles and the applause. A missing particle file is logged; the rest still
// happens.
//
// A scene celebrates once: a second `run` in the same scene does nothing. While it lasts
// (kQuietSeconds from the burst) no idle hint shows, and its layer and particles are never in
// a photo (`isPart`: the share bar leaves them out).
//
// Ownership: the layer and the particles become children of the scene.
//
//     Celebration::run(this, {kDarkTag, 10, kParticlesTag, 11});
//     Celebration::run(this, {kDarkTag, 10, kParticlesTag, 11, 0.2f});
//     Celebration::run(this, {kDarkTag, 10, kParticlesTag, 11, 0, false});   // a dish on show
#include <string>
#include <vector>

namespace lark { class Node; }

class Celebration {
public:
    static constexpr unsigned char kDarkOpacity = 178;
    static constexpr const char* kParticles = "makedone.plist";
    /// From the burst until the sparkles have settled: no idle hint meanwhile.
    static constexpr float kQuietSeconds = 4.5f;

    struct Config {
        int darkTag;
        int darkZ;
        int particlesTag;
        int particlesZ;
        float particlesAfter = 0;
        /// The screen darkens under the sparkles.
        bool darken = true;
    };

    /// Celebrates in `scene`, unless it has celebrated already. True when it did.
    static bool run(lark::Node* scene, const Config& config);
    /// Whether the scene has celebrated.
    static bool hasRun(const lark::Node* scene);
    /// A node of a celebration (its dark layer or its particles).
    static bool isPart(const lark::Node* node);
    /// The sparkles' picture, for the scenes' lists of pictures kept ahead.
    static std::vector<std::string> pictures();

private:
    static void burst(lark::Node* scene, const Config& config);
};
