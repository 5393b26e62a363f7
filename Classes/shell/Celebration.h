#pragma once
// The ending of a scene whose task is done: the screen darkens, sparkles burst from its
// centre and the applause plays.
//
// A black colour layer of opacity 178, (1024 x 768) times the real design scale, goes at (0, 0)
// with the scene's tag and z-order (over the scene, under whatever is to stay usable, such as
// the next button); then the "makedone.plist" particles go at the scene's centre with theirs,
// and the applause sounds. The particles come `particlesAfter` seconds after the dark layer
// (at once when 0). A missing particle file is logged; the rest still happens.
//
// Ownership: the layer and the particles become children of the scene.
//
//     Celebration::run(this, {kDarkTag, 10, kParticlesTag, 11});
//     Celebration::run(this, {kDarkTag, 10, kParticlesTag, 11, 0.2f});
namespace lark { class Node; }

class Celebration {
public:
    static constexpr unsigned char kDarkOpacity = 178;
    static constexpr const char* kParticles = "makedone.plist";

    struct Config {
        int darkTag;
        int darkZ;
        int particlesTag;
        int particlesZ;
        float particlesAfter = 0;
    };

    static void run(lark::Node* scene, const Config& config);

private:
    static void burst(lark::Node* scene, const Config& config);
};
