#pragma once
// Particle effects: a node that emits short-lived textured squares, as artists' particle
// files describe them.
//
// A ParticleConfig is what such a file says: how many particles at most, how long the
// emitter runs (−1: for ever), how long each particle lives, and where particles start,
// how they move, grow, spin and change colour, each value with a variance (the value
// ± variance × a random number in [−1, 1]). Two kinds of motion: gravity (a start speed in
// a direction, a constant acceleration, plus an acceleration away from and around the
// emitter) and radius (circling the emitter at a radius that goes from the start radius to
// the end one). Angles are degrees counter-clockwise from +x (the files' convention);
// the particle spin is degrees clockwise, like node rotation. The file's source position
// becomes the node's position (callers usually place the node themselves afterwards).
//
// Emission: `emissionRate` particles per second (from the file, or maxParticles ÷ life),
// while active and while fewer than maxParticles live. When the duration has passed the
// emitter stops by itself; `stopSystem()` stops emitting at once (living particles finish
// their lives), `resetSystem()` clears every particle and starts again. With
// `setAutoRemoveOnFinish(true)` the node removes itself from its parent once it has
// stopped and its last particle has died.
//
// Position types: Free particles stay where they were emitted in the world when the
// emitter (or anything above it) moves; Relative ones follow the emitter's parent but not
// the emitter's own moves; Grouped ones move with the emitter.
//
// Drawing: one batch of quads (the texture's whole picture, or plain squares without a
// texture) through the renderer. Colours are sent premultiplied, so a file's source blend
// factor GL_SRC_ALPHA is drawn as GL_ONE (the same look on premultiplied textures); the
// destination factor is used as given. The node's displayed opacity fades every particle.
//
// Files are property lists (see PropertyList.h) with the keys listed in DESIGN.md. The
// picture comes from `textureFileName` when that file exists (beside the particle file
// first, then as a resource name), else from `textureImageData`: base64 text of a PNG or
// JPEG, usually gzip- or zlib-compressed. Textures go through the texture cache.
//
// Steps are deterministic: a seedable random source (`setRandomSeed`) and the frame's dt.
// The particle pool is allocated when the system is made (or its size changes); a running
// system allocates nothing per frame.
//
// Ownership: the system owns its particles and retains its texture.
//
//     auto* bubbles = lark::ParticleSystem::create("oil_ipad.plist");
//     bubbles->setPosition(pan->position());
//     layer->addChild(bubbles, 49);
//     ...
//     bubbles->stopSystem();
//     bubbles->setAutoRemoveOnFinish(true);   // goes when the last bubble has popped
#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace lark {

class PlistValue;
class Texture2D;

struct ParticleConfig {
    enum class Mode { Gravity, Radius };
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;

    Mode mode = Mode::Gravity;
    unsigned maxParticles = 100;
    float duration = kDurationInfinity;
    /// Particles per second; 0: maxParticles ÷ life.
    float emissionRate = 0;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 sourcePosition;   // the node's position when read from a file
    Vec2 positionVar;
    float startSize = 16, startSizeVar = 0;
    float endSize = kStartSizeEqualToEndSize, endSizeVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    /// As the file gives it (see the drawing note above).
    BlendFunc blend = BlendFunc::premultiplied();
};

struct Particle {
    Vec2 pos;      // from the emitter, in the emitter's coordinates
    Vec2 origin;   // where the emitter was at birth (world: Free; parent: Relative)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    Vec2 centre;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
};

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };
    static constexpr unsigned kMaxParticlesLimit = 20000;

    /// From a particle file; null (logged) when it cannot be read or makes no sense.
    static ParticleSystem* create(const std::string& plistFile);
    /// From a configuration; null texture draws plain squares.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture = nullptr);
    /// The picture file a particle file's particles show (its texture file, found as `create`
    /// finds it), for asking for it ahead (TextureCache::keepAhead); empty when the file names
    /// none or carries its picture inside.
    static std::string pictureFor(const std::string& plistFile);

    ParticleSystem();
    ~ParticleSystem() override;
    bool init() override;
    bool initWithFile(const std::string& plistFile);
    /// `directory` (may be empty) is where a texture file is looked for first; `source`
    /// names the dictionary in log lines and in the texture cache key of embedded images.
    bool initWithDictionary(const PlistValue& dict, const std::string& directory,
                            const std::string& source = "<particles>");
    bool initWithConfig(const ParticleConfig& config, Texture2D* texture);

    /// Reads a configuration from a particle dictionary (no texture). False (logged) when
    /// the dictionary cannot drive a system.
    static bool readConfig(const PlistValue& dict, ParticleConfig& out, const std::string& source);

    const ParticleConfig& config() const { return config_; }
    /// Takes a new configuration; a new maxParticles resizes the pool (and clears it).
    void setConfig(const ParticleConfig& config);
    float emissionRate() const { return emissionRate_; }

    // --- running --------------------------------------------------------------------------
    /// Clears every particle and starts emitting again.
    void resetSystem();
    /// Stops emitting; living particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    unsigned particleCount() const { return count_; }
    unsigned totalParticles() const { return config_.maxParticles; }
    bool isFull() const { return count_ >= config_.maxParticles; }
    /// Seconds the emitter has run since it (re)started.
    float elapsed() const { return elapsed_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    PositionType positionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    /// The living particles, first `particleCount()` entries.
    const Particle& particle(unsigned i) const { return particles_[i]; }
    void setRandomSeed(uint32_t seed);

    // --- look -----------------------------------------------------------------------------
    Texture2D* texture() const { return texture_; }
    void setTexture(Texture2D* texture);
    /// The blend function as configured; `drawBlendFunc()` is what is drawn with.
    BlendFunc blendFunc() const { return config_.blend; }
    void setBlendFunc(BlendFunc blend) { config_.blend = blend; }
    BlendFunc drawBlendFunc() const;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;
    void onExit() override;

private:
    float random11();
    void addParticle(Vec2 origin);
    Vec2 emitterOrigin() const;

    ParticleConfig config_;
    float emissionRate_ = 0;
    std::vector<Particle> particles_;   // the pool: maxParticles entries
    std::vector<Quad> quads_;           // one per pooled particle
    unsigned count_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
    Texture2D* texture_ = nullptr;
    uint32_t random_ = 1;
};

}  // namespace lark
