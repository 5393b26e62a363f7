// Particle systems: read from particle files, emitting at their rate, moving by their rules,
// finishing and removing themselves, and drawn in one batch where the emitter is.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "FileTestSupport.h"
#include "RenderTestSupport.h"
#include "nodes/ParticleSystem.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "support/Codec.h"
#include "support/FileUtils.h"
#include "support/PlistValue.h"
#include "support/PropertyList.h"

namespace lark::test {
namespace {

// One step for tests that call update() themselves; 60 of them make a second.
constexpr float kFrame = 1.0f / 60;

// A still emitter: particles live `life` seconds, all born at the emitter, white, 10 points.
ParticleConfig still(unsigned max, float life, float rate = 0) {
    ParticleConfig c;
    c.maxParticles = max;
    c.life = life;
    // A rate of 0 leaves the system to work out its own as maxParticles / life: still(100, 10)
    // emits 10 a second.
    c.emissionRate = rate;
    c.startSize = 10;
    c.startColor = c.endColor = {1, 1, 1, 1};
    return c;
}

// --- files --------------------------------------------------------------------------------

std::string pngOf(int width, int height, Color4B colour) {
    Image image;
    image.initWithColor(width, height, colour);
    std::vector<uint8_t> png;
    image.encodePng(png, true);
    return std::string(png.begin(), png.end());
}

// Text for textureImageData: base64 over the bytes, packed with gzip first when asked, since the
// reader must take both kinds.
std::string base64Of(const std::string& bytes, bool gzip) {
    std::vector<uint8_t> in(bytes.begin(), bytes.end()), out;
    if (gzip) {
        deflateBytes(in.data(), in.size(), out, CompressFormat::Gzip);
        return base64Encode(out);
    }
    return base64Encode(in);
}

// A full, valid particle dictionary. Tests change or add a key or two on their own copy, so a
// refusal or a different picture comes from those keys alone.
PlistValue sparks() {
    PlistValue d = PlistValue::dict();
    d.set("maxParticles", PlistValue(40));
    d.set("duration", PlistValue(-1.0));
    d.set("emitterType", PlistValue(0));
    d.set("particleLifespan", PlistValue(2.0));
    d.set("particleLifespanVariance", PlistValue(0.5));
    d.set("angle", PlistValue(90.0));
    d.set("angleVariance", PlistValue(30.0));
    d.set("speed", PlistValue(120.0));
    d.set("speedVariance", PlistValue(10.0));
    d.set("gravityx", PlistValue(0.0));
    d.set("gravityy", PlistValue(-50.0));
    d.set("radialAcceleration", PlistValue(3.0));
    d.set("radialAccelVariance", PlistValue(1.0));
    d.set("tangentialAcceleration", PlistValue(4.0));
    d.set("tangentialAccelerationVariance", PlistValue(2.0));
    d.set("sourcePositionx", PlistValue(512.0));
    d.set("sourcePositiony", PlistValue(384.0));
    d.set("sourcePositionVariancex", PlistValue(7.0));
    d.set("sourcePositionVariancey", PlistValue(0.0));
    d.set("startParticleSize", PlistValue(32.0));
    d.set("startParticleSizeVariance", PlistValue(4.0));
    // -1 means a finish size equal to the start size and must read back as
    // kStartSizeEqualToEndSize; it is not a size to shrink to.
    d.set("finishParticleSize", PlistValue(-1.0));
    d.set("startColorRed", PlistValue(1.0));
    d.set("startColorGreen", PlistValue(0.5));
    d.set("startColorBlue", PlistValue(0.25));
    d.set("startColorAlpha", PlistValue(1.0));
    d.set("startColorVarianceAlpha", PlistValue(0.1));
    d.set("finishColorRed", PlistValue(0.0));
    d.set("finishColorAlpha", PlistValue(0.0));
    d.set("rotationStart", PlistValue(10.0));
    d.set("rotationEnd", PlistValue(370.0));
    d.set("blendFuncSource", PlistValue(770));
    d.set("blendFuncDestination", PlistValue(1));
    return d;
}

class ParticleFileTest : public rendertest::RenderTest {
protected:
    std::string write(const std::string& name, const PlistValue& d) {
        std::string path = dir / name;
        // EXPECT, not ASSERT: the fatal macros return without a value and do not compile in a
        // function that returns a string.
        EXPECT_TRUE(writePlistFile(path, d));
        return path;
    }
    lark_test::TempDir dir;
};

TEST_F(ParticleFileTest, ReadsEveryKeyOfTheFile) {
    PlistValue d = sparks();
    d.set("textureImageData", PlistValue(base64Of(pngOf(4, 2, {255, 255, 255, 255}), true)));
    ParticleSystem* fx = ParticleSystem::create(write("sparks.plist", d));
    ASSERT_NE(fx, nullptr);
    const ParticleConfig& c = fx->config();
    EXPECT_EQ(c.maxParticles, 40u);
    EXPECT_EQ(c.duration, -1.0f);
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Gravity);
    EXPECT_EQ(c.life, 2.0f);
    EXPECT_EQ(c.lifeVar, 0.5f);
    EXPECT_EQ(c.angleVar, 30.0f);
    EXPECT_EQ(c.speed, 120.0f);
    EXPECT_EQ(c.gravity, Vec2(0, -50));
    EXPECT_EQ(c.radialAccelVar, 1.0f);
    EXPECT_EQ(c.tangentialAccelVar, 2.0f);   // either spelling of the variance
    EXPECT_EQ(c.positionVar, Vec2(7, 0));
    EXPECT_EQ(c.startSize, 32.0f);
    EXPECT_EQ(c.endSize, ParticleConfig::kStartSizeEqualToEndSize);
    EXPECT_EQ(c.startColor.g, 0.5f);
    EXPECT_EQ(c.startColorVar.a, 0.1f);
    EXPECT_EQ(c.endColor.r, 0.0f);
    EXPECT_EQ(c.endSpin, 370.0f);
    EXPECT_EQ(fx->emissionRate(), 20.0f);                 // maxParticles / life
    EXPECT_EQ(fx->position(), Vec2(512, 384));            // the source position
    EXPECT_EQ(fx->blendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    // blendFunc() keeps the file's pair while drawing uses another. With alpha already multiplied
    // into the colours, a GL_SRC_ALPHA source factor would apply it twice: alpha 0.5 would weigh
    // as 0.25.
    EXPECT_EQ(fx->drawBlendFunc(), (BlendFunc{GL_ONE, GL_ONE}));   // colours are premultiplied
    EXPECT_TRUE(fx->isActive());
}

// The pictures differ in width so that the texture tells its origin: 4 is the embedded picture, 8
// the file.
struct TextureCase {
    const char* what;
    bool fileBeside;     // a 8 x 8 picture named by textureFileName next to the plist
    const char* data;    // "gzip", "raw", "broken" or ""
    int width;           // of the texture; 0: none
};

TEST_F(ParticleFileTest, PictureComesFromTheNamedFileOrElseTheEmbeddedData) {
    const TextureCase cases[] = {
        {"embedded gzip PNG", false, "gzip", 4},
        {"embedded raw PNG", false, "raw", 4},
        {"file next to the particle file wins", true, "gzip", 8},
        {"file only", true, "", 8},
        {"broken data, no file: plain squares", false, "broken", 0},
    };
    int n = 0;
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own picture name. With a shared one, the last case would find the 8 x
        // 8 file that earlier cases left in the directory and get a texture.
        std::string picture = "dot" + std::to_string(n) + ".png";
        PlistValue d = sparks();
        d.set("textureFileName", PlistValue(picture));
        if (c.fileBeside) lark_test::writeFile(dir / picture, pngOf(8, 8, {255, 0, 0, 255}));
        std::string png = pngOf(4, 2, {0, 255, 0, 255});
        std::string data = c.data;
        if (data == "gzip") d.set("textureImageData", PlistValue(base64Of(png, true)));
        if (data == "raw") d.set("textureImageData", PlistValue(base64Of(png, false)));
        // Exclamation marks are not base64 characters, so this text holds no picture. The system
        // must still be created, without a texture.
        if (data == "broken") d.set("textureImageData", PlistValue("H4sI!!!!"));
        ParticleSystem* fx = ParticleSystem::create(write("fx" + std::to_string(n++) + ".plist", d));
        ASSERT_NE(fx, nullptr);
        if (c.width == 0) {
            EXPECT_EQ(fx->texture(), nullptr);
        } else {
            ASSERT_NE(fx->texture(), nullptr);
            EXPECT_EQ(fx->texture()->pixelsWide(), c.width);
        }
    }
}

// The plist is found under the resource root by its relative name, while dot.png is named without
// fx/ and so has to be looked for beside the plist.
TEST_F(ParticleFileTest, ParticleFileIsFoundAsAResourceName) {
    auto* files = FileUtils::instance();
    std::string savedRoot = files->resourceRoot();
    files->createDirectory(dir / "fx");
    files->setResourceRoot(dir.path());
    lark_test::writeFile(dir / "fx/dot.png", pngOf(8, 8, {255, 0, 0, 255}));
    PlistValue d = sparks();
    d.set("textureFileName", PlistValue("dot.png"));
    write("fx/makedone.plist", d);
    ParticleSystem* fx = ParticleSystem::create("fx/makedone.plist");
    // The root belongs to the shared FileUtils instance. It goes back before the first ASSERT,
    // because a failing ASSERT leaves the test at once and later tests would search this test's
    // temporary directory.
    files->setResourceRoot(savedRoot);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->texture(), nullptr);
    EXPECT_EQ(fx->texture()->pixelsWide(), 8);
}

// create() answers with null rather than a system that cannot run. The first two files differ from
// a valid one in one respect each: no room for particles, and a list at the root instead of the
// dictionary.
TEST_F(ParticleFileTest, FilesThatCannotDriveASystemAreRefused) {
    PlistValue none = sparks();
    none.set("maxParticles", PlistValue(0));
    PlistValue list = PlistValue::array();
    list.append(sparks());
    EXPECT_EQ(ParticleSystem::create(write("none.plist", none)), nullptr);
    EXPECT_EQ(ParticleSystem::create(write("list.plist", list)), nullptr);
    EXPECT_EQ(ParticleSystem::create(dir / "missing.plist"), nullptr);
    lark_test::writeFile(dir / "text.plist", "not a property list");
    EXPECT_EQ(ParticleSystem::create(dir / "text.plist"), nullptr);
}

// --- running ------------------------------------------------------------------------------

class ParticleRunTest : public StageTest {};

// The duration is kept apart from config and copied into it by the test; -1 means emission has no
// end. expected is the number of particles alive after the frames, not of births.
struct EmissionCase {
    const char* what;
    ParticleConfig config;
    float duration;
    int frames;
    unsigned expected;
    bool activeAfter;
};

// Worked through: 100 particles / 10 s is 10 a second, so 60 frames give 10. Cut off after 0.5 s,
// that is 5. A rate of 1000 still stops at a pool of 5. At 60 a second with a life of 0.5 s,
// births and deaths balance at 30 after the first half second.
TEST_F(ParticleRunTest, EmitsAtItsRateUntilItsDurationOrAFullPool) {
    const EmissionCase cases[] = {
        {"maxParticles / life = 10 a second", still(100, 10), -1, 60, 10, true},
        {"an explicit rate of 30 a second", still(100, 10, 30), -1, 60, 30, true},
        {"stops after a duration of 0.5 s", still(100, 10), 0.5f, 60, 5, false},
        {"a full pool takes no more", still(5, 10, 1000), -1, 60, 5, true},
        {"particles die at the end of their life", still(100, 0.5f, 60), -1, 120, 30, true},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleConfig config = c.config;
        config.duration = c.duration;
        auto* fx = ParticleSystem::createWithConfig(config);
        stage_->addChild(fx);
        frames(c.frames);
        // One particle of slack: summed steps of 1/60 s may put a birth or a death on the
        // neighbouring frame.
        EXPECT_NEAR(static_cast<int>(fx->particleCount()), static_cast<int>(c.expected), 1);
        EXPECT_EQ(fx->isActive(), c.activeAfter);
        fx->removeFromParent();
    }
}

TEST_F(ParticleRunTest, StoppedSystemRemovesItselfWhenItsLastParticleDies) {
    auto* fx = ParticleSystem::createWithConfig(still(100, 0.5f, 60));
    // Held by the test, since the stage's reference goes when the system removes itself and the
    // checks below still read it.
    fx->retain();
    stage_->addChild(fx);
    frames(30);
    fx->stopSystem();
    fx->setAutoRemoveOnFinish(true);
    unsigned left = fx->particleCount();
    EXPECT_GT(left, 20u);
    // The youngest particle was born near frame 30 and lives 30 frames, to about frame 60. The
    // checks stand on either side of that, at frames 58 and 62.
    frames(28);
    EXPECT_EQ(fx->parent(), stage_);   // the youngest particles still live
    EXPECT_GT(fx->particleCount(), 0u);
    EXPECT_LE(fx->particleCount(), left);   // no new ones
    frames(4);
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_EQ(fx->parent(), nullptr);
    fx->release();
}

TEST_F(ParticleRunTest, ResetClearsAndStartsAgain) {
    ParticleConfig c = still(100, 10, 60);
    // 0.1 s is 6 frames, so emission is long over at frame 20, while the particles live 10 s and
    // are still there for resetSystem() to clear.
    c.duration = 0.1f;
    auto* fx = ParticleSystem::createWithConfig(c);
    stage_->addChild(fx);
    frames(20);
    EXPECT_FALSE(fx->isActive());
    fx->resetSystem();
    EXPECT_EQ(fx->particleCount(), 0u);
    EXPECT_TRUE(fx->isActive());
    frames(3);
    EXPECT_GT(fx->particleCount(), 0u);
}

struct MotionCase {
    const char* what;
    ParticleConfig config;
    int frames;
    Vec2 pos;
    float tolerance;
};

// Builds a config from one edit over a pool of a single particle, so particle(0) is the same
// particle throughout. The edit runs last and may replace the angle or the life set here.
ParticleConfig moving(std::function<void(ParticleConfig&)> edit) {
    ParticleConfig c = still(1, 10, 1000);   // one particle, born in the first frame
    c.angle = 0;
    edit(c);
    return c;
}

TEST_F(ParticleRunTest, ParticlesMoveByTheirModesRules) {
    // 30 steps at 120 a second give 60, which needs the particle to move in the step of its birth
    // too; one step less would give 58. Under gravity of -60 for 1 s the exact fall is 30, but
    // summing the speed step by step lands about 0.5 away, hence the tolerance of 0.6.
    const MotionCase cases[] = {
        {"gravity mode: start speed along the angle", moving([](ParticleConfig& c) { c.speed = 120; }), 30,
         {60, 0}, 0.01f},
        {"gravity mode: the angle is counter-clockwise from +x",
         moving([](ParticleConfig& c) { c.speed = 120, c.angle = 90; }), 30, {0, 60}, 0.01f},
        {"gravity mode: constant acceleration",
         moving([](ParticleConfig& c) { c.gravity = {0, -60}; }), 60, {0, -30}, 0.6f},
        {"radius mode: circling at the start radius",
         moving([](ParticleConfig& c) {
             c.mode = ParticleConfig::Mode::Radius;
             c.startRadius = c.endRadius = 50;
             // 60 frames are 1 s, so the particle goes 90 degrees round, from (50, 0) to (0, 50).
             c.rotatePerSecond = 90;
         }),
         60, {0, 50}, 0.01f},
        {"radius mode: the radius goes to the end radius over the life",
         moving([](ParticleConfig& c) {
             c.mode = ParticleConfig::Mode::Radius;
             // 60 frames are half of this life, so the radius is half way from 50 to 0: 25.
             c.life = 2;
             c.startRadius = 50;
             c.endRadius = 0;
         }),
         60, {25, 0}, 0.01f},
    };
    for (const MotionCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* fx = ParticleSystem::createWithConfig(c.config);
        for (int i = 0; i < c.frames; ++i) fx->update(kFrame);
        ASSERT_EQ(fx->particleCount(), 1u);
        EXPECT_NEAR(fx->particle(0).pos.x, c.pos.x, c.tolerance);
        EXPECT_NEAR(fx->particle(0).pos.y, c.pos.y, c.tolerance);
    }
}

// Half way through a life of 2 s each value is the mean of its ends: size 10 to 30 gives 20, spin
// 0 to 180 gives 90, and red falls while blue rises to 0.5.
TEST_F(ParticleRunTest, SizeAndColourGoFromStartToFinishOverTheLife) {
    ParticleConfig c = still(1, 2, 1000);
    c.startSize = 10;
    c.endSize = 30;
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0, 1, 0};
    c.startSpin = 0;
    c.endSpin = 180;
    auto* fx = ParticleSystem::createWithConfig(c);
    for (int i = 0; i < 60; ++i) fx->update(kFrame);
    const Particle& p = fx->particle(0);
    EXPECT_NEAR(p.size, 20, 0.01f);
    EXPECT_NEAR(p.color.r, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.b, 0.5f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
    EXPECT_NEAR(p.rotation, 90, 0.01f);
}

TEST_F(ParticleRunTest, SameSeedGivesTheSameParticles) {
    ParticleConfig c = still(50, 3, 100);
    // These spreads are what the seed decides. With none of them, seeds 7 and 8 would give the
    // same particles and the last check would fail.
    c.positionVar = {20, 20};
    c.speed = 50;
    c.angleVar = 180;
    c.lifeVar = 1;
    auto run = [&c](uint32_t seed) {
        auto* fx = ParticleSystem::createWithConfig(c);
        fx->setRandomSeed(seed);
        // 20 steps at 100 a second make about 33 particles, below the pool of 50, and lives of 2
        // to 4 s let none die.
        for (int i = 0; i < 20; ++i) fx->update(kFrame);
        std::vector<float> out;
        for (unsigned i = 0; i < fx->particleCount(); ++i) {
            out.push_back(fx->particle(i).pos.x);
            out.push_back(fx->particle(i).pos.y);
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// --- drawing ------------------------------------------------------------------------------

using rendertest::kTolerance;
using rendertest::near;
using rendertest::Rgba;

class ParticleDrawTest : public rendertest::RenderTest {};

TEST_F(ParticleDrawTest, ParticlesAreDrawnAtTheEmitterInOneBatch) {
    auto* root = Node::create();
    ParticleConfig c = still(50, 10, 1000);
    // A 12-point square about (64, 48) covers 58..70 by 42..54: (68, 52) lies inside near its
    // corner, (75, 48) outside.
    c.startSize = 12;
    c.startColor = c.endColor = {1, 0, 0, 1};
    auto* fx = ParticleSystem::createWithConfig(c, rendertest::solidTexture(8, 8, {255, 255, 255, 255}));
    fx->setPosition({64, 48});
    root->addChild(fx);
    // 1000 a second is 16.7 a step, so four steps ask for about 66 particles and fill the pool of
    // 50.
    for (int i = 0; i < 4; ++i) fx->update(kFrame);
    ASSERT_EQ(fx->particleCount(), 50u);

    auto pixels = frame(root);
    EXPECT_TRUE(near(at(pixels, 64, 48), {255, 0, 0, 255}, kTolerance)) << at(pixels, 64, 48);
    EXPECT_TRUE(near(at(pixels, 68, 52), {255, 0, 0, 255}, kTolerance)) << at(pixels, 68, 52);
    EXPECT_TRUE(near(at(pixels, 75, 48), {0, 0, 0, 255}, kTolerance)) << at(pixels, 75, 48);
    EXPECT_TRUE(near(at(pixels, 10, 10), {0, 0, 0, 255}, kTolerance)) << at(pixels, 10, 10);
    EXPECT_EQ(renderer_->drawCallsLastFrame(), 1);
}

struct PlaceCase {
    const char* what;
    ParticleSystem::PositionType type;
    bool moveEmitter;   // else its parent moves
    int litX;           // where the particle shows afterwards (the other place stays dark)
};

// Free particles stay where they were born, whether the emitter or its parent moves. Relative ones
// stay when the emitter moves but go along with its parent, and grouped ones go along with the
// emitter.
TEST_F(ParticleDrawTest, PositionTypeDecidesWhatParticlesFollow) {
    const PlaceCase cases[] = {
        {"free, emitter moved", ParticleSystem::PositionType::Free, true, 30},
        {"free, parent moved", ParticleSystem::PositionType::Free, false, 30},
        {"relative, emitter moved", ParticleSystem::PositionType::Relative, true, 30},
        {"relative, parent moved", ParticleSystem::PositionType::Relative, false, 90},
        {"grouped, emitter moved", ParticleSystem::PositionType::Grouped, true, 90},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto* root = Node::create();
        auto* holder = Node::create();
        root->addChild(holder);
        // One particle that lives 100 s: the full pool bars a second birth at the new place, which
        // would light both spots.
        auto* fx = ParticleSystem::createWithConfig(still(1, 100, 1000));
        fx->setPositionType(c.type);
        fx->setPosition({30, 48});
        holder->addChild(fx);
        // The particle has to be born before the move, at (30, 48). Either move then takes the
        // emitter to (90, 48), so a particle that follows shows at 90 and one that stays shows at
        // 30.
        fx->update(kFrame);
        (c.moveEmitter ? static_cast<Node*>(fx) : holder)->setPosition(c.moveEmitter ? Vec2(90, 48) : Vec2(60, 0));

        auto pixels = frame(root);
        int darkX = c.litX == 30 ? 90 : 30;
        EXPECT_TRUE(near(at(pixels, c.litX, 48), {255, 255, 255, 255}, kTolerance)) << at(pixels, c.litX, 48);
        EXPECT_TRUE(near(at(pixels, darkX, 48), {0, 0, 0, 255}, kTolerance)) << at(pixels, darkX, 48);
    }
}

}  // namespace
}  // namespace lark::test
