/*
 * Plays a scene's ending out of child nodes and keeps its state on the scene itself: an invisible
 * marker child records that the ending ran, and a shared node name picks out the dark layer and
 * the particles. The marker is set first, then come the dark layer and the quiet time for hints,
 * and last the burst, either directly or through a delayed action that the scene runs.
 */
#include "shell/Celebration.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "shell/SoundPlayer.h"
#include "utils/IdleHint.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {
const float kDesignWidth = 1024;
const float kDesignHeight = 768;
// Names that mark a celebration's nodes: the scene's one marker, and its dark layer and particles.
const char* const kDoneMark = "Celebration.done";
const char* const kPartName = "Celebration";
}  // namespace

bool Celebration::hasRun(const lark::Node* scene) { return scene && scene->getChildByName(kDoneMark); }

bool Celebration::isPart(const lark::Node* node) { return node && node->name() == kPartName; }

std::vector<std::string> Celebration::pictures() { return {lark::ParticleSystem::pictureFor(kParticles)}; }

bool Celebration::run(lark::Node* scene, const Config& config) {
    if (!scene) {
        lark::log("Celebration: no scene to celebrate in");
        return false;
    }
    if (hasRun(scene)) return false;
    // The marker goes in before the wait for the particles, so a second call during that wait is
    // refused too.
    auto* mark = lark::createAutoreleased<lark::Node>();
    mark->setName(kDoneMark);
    mark->setVisible(false);
    scene->addChild(mark);

    if (config.darken) {
        float s = KelVisibleRect::getRealDesignScale();
        lark::LayerColor* dark =
            lark::LayerColor::create({0, 0, 0, kDarkOpacity}, kDesignWidth * s, kDesignHeight * s);
        dark->setPosition(0, 0);
        dark->setName(kPartName);
        scene->addChild(dark, config.darkZ, config.darkTag);
    }
    // The quiet time counts from now, so the delay is added: with particlesAfter at 0.2 it lasts
    // 4.7 seconds, 4.5 of them after the burst.
    IdleHint::quietFor(scene, config.particlesAfter + kQuietSeconds);
    if (config.particlesAfter <= 0) {
        burst(scene, config);
        return true;
    }
    // The caller's config may be a temporary, gone when the delay ends, so the action carries its
    // own copy.
    Config later = config;
    scene->runAction(lark::Sequence::create({
        lark::DelayTime::create(config.particlesAfter),
        lark::CallFunc::create([scene, later] { burst(scene, later); }),
    }));
    return true;
}

void Celebration::burst(lark::Node* scene, const Config& config) {
    SoundPlayer::getInstance()->applaudGroundMusic();
    lark::ParticleSystem* particles = lark::ParticleSystem::create(kParticles);
    if (!particles) {
        lark::log("Celebration: no particles from \"%s\"", kParticles);
        return;
    }
    particles->setName(kPartName);
    particles->setPosition(KelVisibleRect::getCenterOfScene());
    scene->addChild(particles, config.particlesZ, config.particlesTag);
}
