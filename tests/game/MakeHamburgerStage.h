#pragma once
// The stage for the burger stations' scene tests: the game stage (headless director, fixed
// 1/60 s frames, fitted screen, the game's assets, one finger) with sound through SDL's
// dummy driver, so effects get real ids and their loops can be counted, and a finger that
// carries an item by a point away from its centre, so drops by the item's centre and drops
// by the finger come apart.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "TouchSpriteStage.h"
#include "audio/AudioEngine.h"
#include "render/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace burger {

class StationStage : public stage::GameStage {
protected:
    void SetUp() override {
        static bool dummy = false;
        if (!dummy) {
            dummy = true;
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            lark::AudioEngine::instance().shutdown();
        }
        GameStage::SetUp();
        lark::AudioEngine::instance().stopAllEffects();
    }

    void TearDown() override {
        lark::AudioEngine::instance().stopAllEffects();
        GameStage::TearDown();
    }

    /// Starts the layer alone in a scene and lets it enter.
    template <typename T>
    T* show(T* layer) {
        lark::Scene* scene = lark::Scene::create();
        scene->addChild(layer);
        start(scene);
        return layer;
    }

    /// The running scene's layer as a T, or null.
    template <typename T>
    static T* runningAs() {
        lark::Scene* s = running();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<T*>(s->children().front());
    }

    /// The world point at the centre of a node's content.
    static lark::Vec2 centreOf(const lark::Node* node) {
        lark::Size size = node->contentSize();
        return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
    }

    /// The finger takes the item `grab` points away from its centre and moves so that the
    /// centre arrives at `to` (the finger then at `to` + `grab`), in `s` seconds, and lifts.
    static void carry(const lark::Node* item, lark::Vec2 to, lark::Vec2 grab = {0, 0},
                      double s = 0.25) {
        lark::Vec2 from = centreOf(item) + grab;
        drag(from.x, from.y, to.x + grab.x, to.y + grab.y, s);
    }

    /// Down on the item's centre, one move straight to where the centre should be, up: one
    /// exact delta, for drops right on an edge.
    static void jump(const lark::Node* item, lark::Vec2 to) {
        lark::Vec2 from = centreOf(item);
        down(from.x, from.y);
        move(to.x, to.y);
        up(to.x, to.y);
    }

    /// The sprite shows the whole picture of `file`.
    static bool shows(const lark::Node* node, const std::string& file) {
        auto* sprite = dynamic_cast<const lark::Sprite*>(node);
        lark::Texture2D* texture = lark::TextureCache::instance()->addImage(file);
        return sprite && texture && sprite->texture() == texture;
    }

    /// Effects started after `after` that are sounding now (ids grow with every effect).
    static int soundingSince(unsigned after) {
        auto& audio = lark::AudioEngine::instance();
        unsigned probe = audio.playEffect("sound/next.mp3");
        audio.stopEffect(probe);
        int sounding = 0;
        for (unsigned id = after + 1; id < probe; ++id) sounding += audio.isEffectPlaying(id);
        return sounding;
    }

    /// An effect id taken now: everything started later has a larger one.
    static unsigned effectMark() {
        auto& audio = lark::AudioEngine::instance();
        unsigned mark = audio.playEffect("sound/next.mp3");
        audio.stopEffect(mark);
        return mark;
    }
};

}  // namespace burger
