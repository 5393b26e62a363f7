/*
 * Turns a particle dictionary into a ParticleConfig and a texture, then simulates and draws the
 * particles on the CPU. Entering the scene schedules update, which emits by accumulated time, ages
 * and moves each particle and drops the dead; draw then rebuilds one quad per living particle from
 * that state. Both work on a fixed pool whose first count_ entries are the living ones, so a
 * particle's index is not stable. setConfig must have sized the pool before anything is emitted,
 * which the init functions see to.
 */
#include "nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/Codec.h"
#include "support/FileUtils.h"
#include "support/PlistValue.h"
#include "support/PropertyList.h"

namespace lark {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRadiansPerDegree = kPi / 180.0f;

// Different systems get different streams; the same run order gives the same streams.
uint32_t gSeedSequence = 0;

// Clamps first, because converting an out-of-range float to uint8_t is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t toByte(float v) {
    v = std::min(std::max(v, 0.0f), 1.0f);
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// GL_ZERO and GL_ONE are 0 and 1, while the source and destination colour and alpha factors form
// one contiguous run of values, so a range test covers them.
bool isBlendFactor(int64_t v) {
    return v == GL_ZERO || v == GL_ONE || (v >= GL_SRC_COLOR && v <= GL_SRC_ALPHA_SATURATE);
}

// The slash is kept so that a file name can be appended directly: "fx/a.plist" gives "fx/". A path
// without a slash gives an empty string, which textureFile takes as no directory to try.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The texture file `name` names, looked for beside the particle file first.
std::string textureFile(const std::string& name, const std::string& directory) {
    if (name.empty()) return std::string();
    auto* files = FileUtils::instance();
    // An absolute name or an empty directory leaves the first candidate empty, and the loop skips
    // it, so only the name itself is tried.
    std::string candidates[2] = {name[0] != '/' && !directory.empty() ? directory + name : std::string(), name};
    for (const std::string& path : candidates)
        if (!path.empty() && files->isFileExist(path)) return path;
    return std::string();
}

Texture2D* textureFromFile(const std::string& name, const std::string& directory) {
    std::string path = textureFile(name, directory);
    return path.empty() ? nullptr : TextureCache::instance()->addImage(path);
}

Texture2D* textureFromData(const std::string& base64, const std::string& key, const std::string& source) {
    if (base64.empty()) return nullptr;
    // The cache is asked before any decoding, so further systems made from the same source skip
    // the base64, inflate and picture work. The key must therefore identify the picture, as a hit
    // is returned without comparing the data.
    if (Texture2D* cached = TextureCache::instance()->textureForKey(key)) return cached;
    std::vector<uint8_t> packed, bytes;
    if (!base64Decode(base64, packed)) {
        log("ParticleSystem: %s: textureImageData is not base64", source.c_str());
        return nullptr;
    }
    // Compression is detected from the bytes themselves, so pictures embedded without it also
    // load.
    if (isCompressed(packed.data(), packed.size())) {
        if (!inflateBytes(packed, bytes)) {
            log("ParticleSystem: %s: textureImageData does not inflate", source.c_str());
            return nullptr;
        }
    } else {
        bytes.swap(packed);
    }
    Image image;
    if (!image.initWithData(bytes.data(), bytes.size())) {
        log("ParticleSystem: %s: textureImageData is not a picture", source.c_str());
        return nullptr;
    }
    return TextureCache::instance()->addImage(image, key);
}

}  // namespace

// --- reading ------------------------------------------------------------------------------

bool ParticleSystem::readConfig(const PlistValue& d, ParticleConfig& c, const std::string& source) {
    if (!d.isDict()) {
        log("ParticleSystem: %s is not a dictionary", source.c_str());
        return false;
    }
    auto real = [&d](const char* key, float fallback) {
        return static_cast<float>(d.get(key).asReal(fallback));
    };
    // Both spellings of the acceleration variances occur in exported files.
    auto either = [&d, &real](const char* key, const char* other) {
        // Presence decides, not value: if the first spelling is in the file it wins even when it
        // holds 0, and the second is not looked at.
        return d.find(key) ? real(key, 0) : real(other, 0);
    };
    auto colour = [&real](const std::string& prefix, Color4F fallback) {
        return Color4F{real((prefix + "Red").c_str(), fallback.r), real((prefix + "Green").c_str(), fallback.g),
                       real((prefix + "Blue").c_str(), fallback.b), real((prefix + "Alpha").c_str(), fallback.a)};
    };

    // Everything is read into a local and copied to c only at the end, so a failed read leaves the
    // caller's configuration untouched.
    ParticleConfig out;
    int64_t max = d.get("maxParticles").asInteger(0);
    if (max <= 0) {
        log("ParticleSystem: %s: maxParticles must be positive", source.c_str());
        return false;
    }
    // Too large a count is reduced, not refused. This happens while the value is still 64-bit,
    // before the narrowing cast, so a huge number cannot wrap to a small one.
    if (max > kMaxParticlesLimit) {
        log("ParticleSystem: %s: maxParticles %lld capped at %u", source.c_str(), static_cast<long long>(max),
            kMaxParticlesLimit);
        max = kMaxParticlesLimit;
    }
    out.maxParticles = static_cast<unsigned>(max);
    out.duration = real("duration", ParticleConfig::kDurationInfinity);
    int64_t type = d.get("emitterType").asInteger(0);
    if (type != 0 && type != 1) log("ParticleSystem: %s: unknown emitterType %lld, gravity used", source.c_str(),
                                    static_cast<long long>(type));
    out.mode = type == 1 ? ParticleConfig::Mode::Radius : ParticleConfig::Mode::Gravity;
    out.emissionRate = std::max(0.0f, real("emissionRate", 0));
    out.life = real("particleLifespan", 0);
    out.lifeVar = real("particleLifespanVariance", 0);
    out.angle = real("angle", 0);
    out.angleVar = real("angleVariance", 0);
    out.sourcePosition = {real("sourcePositionx", 0), real("sourcePositiony", 0)};
    out.positionVar = {real("sourcePositionVariancex", 0), real("sourcePositionVariancey", 0)};
    out.startSize = real("startParticleSize", 0);
    out.startSizeVar = real("startParticleSizeVariance", 0);
    // Without this key the sentinel −1 is stored, which addParticle takes as "keep the start
    // size".
    out.endSize = real("finishParticleSize", ParticleConfig::kStartSizeEqualToEndSize);
    out.endSizeVar = real("finishParticleSizeVariance", 0);
    out.startColor = colour("startColor", {1, 1, 1, 1});
    out.startColorVar = colour("startColorVariance", {0, 0, 0, 0});
    out.endColor = colour("finishColor", {1, 1, 1, 0});
    out.endColorVar = colour("finishColorVariance", {0, 0, 0, 0});
    out.startSpin = real("rotationStart", 0);
    out.startSpinVar = real("rotationStartVariance", 0);
    out.endSpin = real("rotationEnd", 0);
    out.endSpinVar = real("rotationEndVariance", 0);
    out.gravity = {real("gravityx", 0), real("gravityy", 0)};
    out.speed = real("speed", 0);
    out.speedVar = real("speedVariance", 0);
    out.radialAccel = real("radialAcceleration", 0);
    out.radialAccelVar = either("radialAccelVariance", "radialAccelerationVariance");
    out.tangentialAccel = real("tangentialAcceleration", 0);
    out.tangentialAccelVar = either("tangentialAccelVariance", "tangentialAccelerationVariance");
    // The file's maximum radius is where a particle starts and its minimum is where it ends, so
    // with max 100 and min 0 particles spiral inwards.
    out.startRadius = real("maxRadius", 0);
    out.startRadiusVar = real("maxRadiusVariance", 0);
    out.endRadius = real("minRadius", 0);
    out.endRadiusVar = real("minRadiusVariance", 0);
    out.rotatePerSecond = real("rotatePerSecond", 0);
    out.rotatePerSecondVar = real("rotatePerSecondVariance", 0);

    int64_t src = d.get("blendFuncSource").asInteger(GL_ONE);
    int64_t dst = d.get("blendFuncDestination").asInteger(GL_ONE_MINUS_SRC_ALPHA);
    // The factors are accepted only as a pair; one unknown value keeps the default for both, so a
    // file's factor is never mixed with a default one.
    if (isBlendFactor(src) && isBlendFactor(dst)) {
        out.blend = BlendFunc{static_cast<GLenum>(src), static_cast<GLenum>(dst)};
    } else {
        log("ParticleSystem: %s: unknown blend factors %lld/%lld, the default used", source.c_str(),
            static_cast<long long>(src), static_cast<long long>(dst));
    }
    // Only a warning: the read still succeeds. With no rate given, setConfig derives one from the
    // life, and a life of 0 or less makes that rate 0.
    if (out.life <= 0 && out.emissionRate <= 0)
        log("ParticleSystem: %s: particleLifespan is not positive; nothing will be emitted", source.c_str());
    c = out;
    return true;
}

// --- making -------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleasedWith<ParticleSystem>(
        [&](ParticleSystem& o) { return o.initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
    return createAutoreleasedWith<ParticleSystem>(
        [&](ParticleSystem& o) { return o.initWithConfig(config, texture); });
}

// The multiplication binds before the OR, so the low bit is set last and the seed is never 0, a
// state random11 could not leave.
ParticleSystem::ParticleSystem() { random_ = 0x9E3779B9u * ++gSeedSequence | 1u; }

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

bool ParticleSystem::init() { return initWithConfig(ParticleConfig(), nullptr); }

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    PlistValue root;
    if (!readPlistFile(plistFile, root)) {
        log("ParticleSystem: cannot read %s", plistFile.c_str());
        return false;
    }
    // The resolved path serves twice: its directory is where the texture is looked for first, and
    // the whole path names the source in log lines and in the cache key of an embedded picture.
    std::string full = FileUtils::instance()->fullPathForFilename(plistFile);
    return initWithDictionary(root, directoryOf(full), full);
}

// Looks the picture up without loading it or building a system. An unreadable file or a root that
// is not a dictionary also gives an empty string, without a log line from here.
std::string ParticleSystem::pictureFor(const std::string& plistFile) {
    PlistValue root;
    if (!readPlistFile(plistFile, root) || !root.isDict()) return std::string();
    return textureFile(root.get("textureFileName").asString(),
                       directoryOf(FileUtils::instance()->fullPathForFilename(plistFile)));
}

bool ParticleSystem::initWithDictionary(const PlistValue& dict, const std::string& directory,
                                        const std::string& source) {
    ParticleConfig config;
    if (!readConfig(dict, config, source)) return false;
    std::string name = dict.get("textureFileName").asString();
    Texture2D* texture = textureFromFile(name, directory);
    // Embedded data is used only when the named file gave no texture. The key joins source and
    // name, for example "particle:fx/a.plist#spark.png", so equal picture names in different
    // particle files do not collide.
    if (!texture)
        texture = textureFromData(dict.get("textureImageData").asString(), "particle:" + source + "#" + name, source);
    if (!texture) log("ParticleSystem: %s: no texture; particles are drawn as squares", source.c_str());
    if (!initWithConfig(config, texture)) return false;
    // Only the dictionary route moves the node; initWithConfig on its own leaves sourcePosition
    // unused.
    setPosition(config.sourcePosition);
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
    if (!Node::init()) return false;
    // Checked before setConfig, which would silently clamp the same values: creation with 0
    // particles fails, while a later setConfig with 0 yields a pool of one.
    if (config.maxParticles == 0 || config.maxParticles > kMaxParticlesLimit) {
        log("ParticleSystem: maxParticles %u is out of range", config.maxParticles);
        return false;
    }
    setConfig(config);
    setTexture(texture);
    active_ = true;
    return true;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    ParticleConfig next = config;
    next.maxParticles = std::min(std::max(next.maxParticles, 1u), kMaxParticlesLimit);
    // Living particles survive a change of configuration as long as the pool size stays the same,
    // and keep the rates they were born with. particles_ and quads_ must be resized together
    // because draw uses one index for both.
    if (next.maxParticles != particles_.size()) {
        particles_.assign(next.maxParticles, Particle());
        quads_.assign(next.maxParticles, Quad());
        count_ = 0;
    }
    config_ = next;
    // With no rate given, the pool is spread over one lifetime: 100 particles living 2 seconds
    // give 50 per second, which keeps the pool about full. The test on life avoids a division by
    // zero; a rate of 0 makes update skip emission.
    if (config_.emissionRate > 0)
        emissionRate_ = config_.emissionRate;
    else
        emissionRate_ = config_.life > 0 ? static_cast<float>(config_.maxParticles) / config_.life : 0;
}

// The system holds one reference to its texture, which the destructor gives back; null is allowed
// and draws plain squares.
void ParticleSystem::setTexture(Texture2D* texture) { assignRetained(texture_, texture); }

// Zero is replaced because xorshift maps 0 to 0 and would return the same number for ever.
void ParticleSystem::setRandomSeed(uint32_t seed) { random_ = seed ? seed : 1; }

// draw multiplies the colours by alpha already, so a source factor of GL_SRC_ALPHA would apply
// alpha twice. config_.blend keeps the value as given.
BlendFunc ParticleSystem::drawBlendFunc() const {
    BlendFunc blend = config_.blend;
    if (blend.src == GL_SRC_ALPHA) blend.src = GL_ONE;
    return blend;
}

// --- running ------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Setting count_ to 0 is enough to drop the particles: the pool keeps its memory and addParticle
// overwrites the entries as they are reused.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// The top 24 bits, which a float holds exactly, are scaled by 2 / 2^24 and shifted down by 1. The
// result lies in [−1, 1): 0 gives −1 and 2^23 gives 0.
float ParticleSystem::random11() {
    // xorshift32: small, fast and the same everywhere.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Gives the emitter's place in the space that particles of this position type are anchored to.
// draw must measure its current place in the same space, since it subtracts the two; Grouped needs
// no anchor and gets zero.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
    case PositionType::Free: return nodeToWorldTransform().apply({0, 0});
    case PositionType::Relative: return position();
    case PositionType::Grouped: break;
    }
    return {};
}

// The caller must have checked that count_ is below the pool size; nothing here does. The order of
// the random11 calls is part of the result: adding, removing or moving one changes what a given
// seed produces.
void ParticleSystem::addParticle(Vec2 origin) {
    const ParticleConfig& c = config_;
    Particle& p = particles_[count_++];
    p.origin = origin;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * random11());
    // A particle born with no time left would divide by zero in the rates below, so 1 stands in.
    // Its timeToLive stays 0 and the ageing loop of the same update removes it.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;

    auto vary = [this](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                       clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
    };
    Color4F start = vary(c.startColor, c.startColorVar);
    Color4F end = vary(c.endColor, c.endColorVar);
    p.color = start;
    // Deltas are per second, the whole change divided by the life: alpha from 1 to 0 over 2
    // seconds gives −0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    // An exact comparison is right here, as the sentinel is assigned and not computed.
    if (c.endSize == ParticleConfig::kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.endSize + c.endSizeVar * random11());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVar * random11();
    float endSpin = c.endSpin + c.endSpinVar * random11();
    p.deltaRotation = (endSpin - p.rotation) / life;

    Vec2 offset{c.positionVar.x * random11(), c.positionVar.y * random11()};
    float angle = (c.angle + c.angleVar * random11()) * kRadiansPerDegree;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        p.pos = offset;
        float speed = c.speed + c.speedVar * random11();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        p.centre = offset;
        p.radius = c.startRadius + c.startRadiusVar * random11();
        float endRadius = c.endRadius + c.endRadiusVar * random11();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Converted here, so the field holds radians per second despite its name; update adds it
        // straight to the angle, which is also in radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kRadiansPerDegree;
        p.pos = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        // Time is not saved up while the pool is full; otherwise the first free places would be
        // filled in a burst.
        if (count_ < config_.maxParticles) emitCounter_ += dt;
        if (count_ < config_.maxParticles && emitCounter_ > interval) {
            // Taken once per step, so all particles born in this step share one origin and the
            // transform is not worked out for each.
            Vec2 origin = emitterOrigin();
            while (count_ < config_.maxParticles && emitCounter_ > interval) {
                addParticle(origin);
                // The remainder carries over, which keeps the average rate independent of the
                // frame rate. At 10 per second the interval is 0.1: a step of 0.25 emits two and
                // leaves 0.05 for the next.
                emitCounter_ -= interval;
            }
        }
        elapsed_ += dt;
        // A negative duration never ends. Particles emitted in this very step are kept, since
        // stopSystem only ends emission.
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }

    bool gravity = config_.mode == ParticleConfig::Mode::Gravity;
    for (unsigned i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last living particle fills the gap, so removal costs the same at any pool size
            // but does not keep the order. i stays put because the moved particle has not been
            // aged yet.
            p = particles_[--count_];
            continue;
        }
        if (gravity) {
            float length = p.pos.length();
            // A particle exactly on the emitter has no outward direction; a zero vector there
            // avoids dividing by zero and leaves only gravity acting on it.
            Vec2 radial = length > 0 ? p.pos / length : Vec2();
            // The radial direction turned a quarter counter-clockwise, so positive values push
            // particles that way round the emitter.
            Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            // Velocity is updated before position, so the new speed already counts in this step;
            // swapping the two lines would change every path.
            p.dir += (radial * p.radialAccel + tangential + config_.gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.centre + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // An emitter stopped before it ever emitted also goes here at its next update. The parent test
    // leaves a detached system alone.
    if (!active_ && count_ == 0 && autoRemove_ && parent()) {
        // Kept alive to the end of the frame: this runs inside its own update.
        retain();
        removeFromParentAndCleanup(true);
        // Balances the retain above, but only later, so the members remain valid until update has
        // returned.
        autorelease();
    }
}

// --- drawing ------------------------------------------------------------------------------

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& m) {
    if (count_ == 0) return;
    unsigned opacity = displayedOpacity();
    if (opacity == 0) return;

    // Where the emitter is now, against which Free and Relative particles keep their place.
    Vec2 now;
    AffineTransform back;   // from that space's offsets to this node's
    if (positionType_ == PositionType::Free) {
        // The translation of the node's world transform is its origin in the world, the same point
        // emitterOrigin records for Free particles.
        now = Vec2(m.tx, m.ty);
        // The translation is dropped because this converts a difference between two places, not a
        // place.
        back = AffineTransform{m.a, m.b, m.c, m.d, 0, 0}.inverse();
    } else if (positionType_ == PositionType::Relative) {
        now = position();
        const AffineTransform& n = nodeToParentTransform();
        back = AffineTransform{n.a, n.b, n.c, n.d, 0, 0}.inverse();
    }
    bool anchored = positionType_ != PositionType::Grouped;

    for (unsigned i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        Vec2 centre = p.pos;
        // Cancels the emitter's movement since birth. Born at 10 and drawn with the emitter at 30,
        // an unscaled, unrotated node shifts the particle by −20, so it stays where it was once m
        // is applied.
        if (anchored) centre += back.apply(p.origin - now);
        float half = p.size * 0.5f;
        // Clockwise spin, as node rotation.
        float r = -p.rotation * kRadiansPerDegree;
        // Half the size is folded into the sine and cosine, so the corners below can be given
        // simply as −1 and 1.
        float cr = std::cos(r) * half, sr = std::sin(r) * half;
        // The particle's own alpha times the node's: 0.5 at opacity 128 gives about 0.251, sent as
        // 64. The clamp is needed because update lets colours drift slightly out of range.
        float alpha = clamp01(p.color.a) * static_cast<float>(opacity) / 255.0f;
        Color4B colour{toByte(p.color.r * alpha), toByte(p.color.g * alpha), toByte(p.color.b * alpha),
                       toByte(alpha)};
        auto corner = [&](float x, float y, float u, float v) {
            return vertexAt(m, centre.x + x * cr - y * sr, centre.y + x * sr + y * cr, colour, u, v);
        };
        Quad& q = quads_[i];
        // The bottom corners take v = 1 and the top ones v = 0, so the texture's v axis runs down
        // the square.
        q.bl = corner(-1, -1, 0, 1);
        q.br = corner(1, -1, 1, 1);
        q.tl = corner(-1, 1, 0, 0);
        q.tr = corner(1, 1, 1, 0);
    }
    // Only the first count_ quads were rebuilt above; those after them are left from earlier
    // frames and must not be sent.
    renderer.drawQuads(quads_.data(), static_cast<int>(count_), texture_, nullptr, drawBlendFunc());
}

}  // namespace lark
