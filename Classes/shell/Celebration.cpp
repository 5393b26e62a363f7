#include "shell/Celebration.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "nodes/LayerColor.h"
#include "nodes/ParticleSystem.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {
const float kDesignWidth = 1024;
const float kDesignHeight = 768;
}  // namespace

void Celebration::run(lark::Node* scene, const Config& config) {
    if (!scene) {
        lark::log("Celebration: no scene to celebrate in");
        return;
    }
    float s = KelVisibleRect::getRealDesignScale();
    lark::LayerColor* dark = lark::LayerColor::create({0, 0, 0, kDarkOpacity}, kDesignWidth * s, kDesignHeight * s);
    dark->setPosition(0, 0);
    scene->addChild(dark, config.darkZ, config.darkTag);
    if (config.particlesAfter <= 0) {
        burst(scene, config);
        return;
    }
    Config later = config;
    scene->runAction(lark::Sequence::create({
        lark::DelayTime::create(config.particlesAfter),
        lark::CallFunc::create([scene, later] { burst(scene, later); }),
    }));
}

void Celebration::burst(lark::Node* scene, const Config& config) {
    SoundPlayer::getInstance()->applaudGroundMusic();
    lark::ParticleSystem* particles = lark::ParticleSystem::create(kParticles);
    if (!particles) {
        lark::log("Celebration: no particles from \"%s\"", kParticles);
        return;
    }
    particles->setPosition(KelVisibleRect::getCenterOfScene());
    scene->addChild(particles, config.particlesZ, config.particlesTag);
}
