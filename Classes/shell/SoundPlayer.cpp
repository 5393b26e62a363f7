/*
 * Plays the game's music and effects through one audio engine and keeps the on and off choices in
 * the settings. One-shot sounds are simply started; looping ones are also listed in loops_ with
 * the scene they belong to, while fryingId_ and stirringId_ hold the current loops, zero meaning
 * none. stopAllEffect() and resumeAllEffect() work as a pair around a trip to the background, and
 * sceneLeft() ends the loops of a scene that goes away.
 */
#include "shell/SoundPlayer.h"

#include <algorithm>

#include "audio/AudioEngine.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "support/Settings.h"

namespace {

const char* const kBackgroundMusic = "sound/bg_plimo033.mp3";
const char* const kFry = "sound/fry.m4a";
const char* const kEat = "sound/eat.m4a";
const char* const kStir = "sound/stir the batter.mp3";

lark::AudioEngine& audio() { return lark::AudioEngine::instance(); }

}  // namespace

SoundPlayer::SoundPlayer() {
    auto* settings = lark::Settings::instance();
    // Both default to on when nothing has been saved yet.
    musicOpen_ = settings->getBool(kMusicKey, true);
    soundOpen_ = settings->getBool(kSoundKey, true);
    applyVolumes();
}

// Switching off only sets the volume to zero. Nothing is stopped here, so music or a loop that is
// still running is heard again once switched on.
void SoundPlayer::applyVolumes() {
    audio().setBackgroundMusicVolume(musicOpen_ ? kMusicVolumeOn : 0.0f);
    audio().setEffectsVolume(soundOpen_ ? kEffectsVolumeOn : 0.0f);
}

void SoundPlayer::switchMusic() {
    musicOpen_ = !musicOpen_;
    auto* settings = lark::Settings::instance();
    settings->setBool(kMusicKey, musicOpen_);
    // Flushed at once, so the choice does not depend on a later save.
    settings->flush();
    applyVolumes();
}

void SoundPlayer::switchSound() {
    soundOpen_ = !soundOpen_;
    auto* settings = lark::Settings::instance();
    settings->setBool(kSoundKey, soundOpen_);
    settings->flush();
    applyVolumes();
}

const std::vector<const char*>& SoundPlayer::soundsDecodedAhead() {
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    static const std::vector<const char*> sounds = {kFry, kEat};
    return sounds;
}

void SoundPlayer::prepareSounds() {
    for (const char* sound : soundsDecodedAhead()) audio().prepareEffect(sound);
}

void SoundPlayer::playBackGroundMusic() { audio().playBackgroundMusic(kBackgroundMusic, true); }

void SoundPlayer::pauseBackGroundMusic() { audio().pauseBackgroundMusic(); }

void SoundPlayer::playOnce(const char* file) { audio().playEffect(file, false); }

void SoundPlayer::playNextClickedEffect() { playOnce("sound/next.mp3"); }
void SoundPlayer::playPlayClickedEffect() { playOnce("sound/start.mp3"); }
void SoundPlayer::previousGroundMusic() { playOnce("sound/previous.mp3"); }
void SoundPlayer::selectGroundMusic() { playOnce("sound/select.mp3"); }
void SoundPlayer::cuthotdogGroundMusic() { playOnce("sound/cut.mp3"); }
void SoundPlayer::eatthingsGroundMusic() { playOnce(kEat); }
void SoundPlayer::drinkGroundMusic() { playOnce("sound/drinking.mp3"); }
void SoundPlayer::addWaterGroundMusic() { playOnce("sound/addmilk.mp3"); }
void SoundPlayer::addeggGroundMusic() { playOnce("sound/addegg.mp3"); }
void SoundPlayer::addingreGrounMusic() { playOnce("sound/addIngredient.mp3"); }
void SoundPlayer::smileGroundMusic() { playOnce("sound/smile.mp3"); }
void SoundPlayer::gamerightGroundMusic() { playOnce("sound/game_right.mp3"); }
void SoundPlayer::gamewrongGroundMusic() { playOnce("sound/game_wrong.mp3"); }
void SoundPlayer::applaudGroundMusic() { playOnce("sound/applaud.mp3"); }
void SoundPlayer::jumpGroundMusic() { playOnce("sound/jump.mp3"); }
void SoundPlayer::sandGroundMusic() { playOnce("sound/sand.mp3"); }
void SoundPlayer::ballGroundMusic() { playOnce("sound/ball.mp3"); }
void SoundPlayer::ballonGroundMusic() { playOnce("sound/ballon.mp3"); }
void SoundPlayer::shovelGroundMusic() { playOnce("sound/shovel.mp3"); }
void SoundPlayer::flipGroundMusic() { playOnce("sound/flip.mp3"); }
void SoundPlayer::pinwheelGroundMusic() { playOnce("sound/whirl.mp3"); }
void SoundPlayer::squeezeGroundMusic() { playOnce("sound/squeeze.mp3"); }

const void* SoundPlayer::loopOwner() {
    // Goes through a Node pointer before becoming void, because converting to a base class can
    // change the address and sceneLeft() compares plain addresses. Its callers must pass a Node
    // pointer too. With no running scene the owner is null.
    const lark::Node* scene = lark::Director::instance()->runningScene();
    return scene;
}

uint32_t SoundPlayer::startLoop(const char* file, const void* owner) {
    uint32_t id = audio().playEffect(file, true);
    // A zero id means that nothing started, so it is passed back but never listed.
    if (id != 0) loops_.push_back({id, owner});
    return id;
}

void SoundPlayer::forgetLoop(uint32_t id) {
    loops_.erase(std::remove_if(loops_.begin(), loops_.end(), [id](const Loop& l) { return l.id == id; }),
                 loops_.end());
}

bool SoundPlayer::isLoop(uint32_t id) const {
    return id != 0 && std::any_of(loops_.begin(), loops_.end(), [id](const Loop& l) { return l.id == id; });
}

// Null stands both for an unknown id and for a loop started without a scene.
const void* SoundPlayer::ownerOf(uint32_t id) const {
    for (const Loop& loop : loops_)
        if (loop.id == id) return loop.owner;
    return nullptr;
}

void SoundPlayer::startFryGroundMusic() { fryingId_ = startLoop(kFry, loopOwner()); }

void SoundPlayer::stopfryGroundMusic() {
    // Every effect, not just the loop: a loop restarted on return from the background
    // was never given an id, and it has to stop with the frying.
    if (fryingId_ != 0) {
        audio().stopAllEffects();
        // Silent now; a held stirring id stays held until its own stop or its scene leaves.
        uint32_t stirring = stirringId_;
        // Only the stirring entry survives. With no stirring the id is 0, which no entry has, so
        // the list ends up empty.
        loops_.erase(std::remove_if(loops_.begin(), loops_.end(),
                                    [stirring](const Loop& l) { return l.id != stirring; }),
                     loops_.end());
    }
    fryingId_ = 0;
}

void SoundPlayer::striGroundMusic() { stirringId_ = startLoop(kStir, loopOwner()); }

void SoundPlayer::stopStriGroundMusic() {
    if (stirringId_ != 0) {
        // Stops just this loop, unlike the frying stop, so other effects play on.
        audio().stopEffect(stirringId_);
        forgetLoop(stirringId_);
    }
    stirringId_ = 0;
}

void SoundPlayer::stopAllEffect() {
    if (fryingId_ != 0) {
        // fryingId_ stays set while paused; that is how resumeAllEffect() knows there is a loop to
        // bring back.
        audio().pauseEffect(fryingId_);
    } else {
        audio().stopAllEffects();
    }
}

void SoundPlayer::resumeAllEffect() {
    // The new loop's id is kept, so that the next trip to the background pauses the loop that is
    // sounding; otherwise every further trip would add one more sizzle.
    if (fryingId_ != 0) {
        // The new loop takes the old one's owner, not whichever scene runs now, so sceneLeft()
        // still ends it with the right scene. The old entry stays listed: if id 4 is replaced by
        // 9, loops_ holds both and fryingId_ is 9.
        uint32_t id = startLoop(kFry, ownerOf(fryingId_));
        // When the start fails the old id is kept, so the frying still counts as running and its
        // stop still acts.
        if (id != 0) fryingId_ = id;
    }
}

void SoundPlayer::sceneLeft(const void* owner) {
    // Loops without an owner are not matched by a null here; they last until their own stop.
    if (!owner) return;
    // Survivors go into a new list, so loops_ is not changed while it is being walked.
    std::vector<Loop> kept;
    for (const Loop& loop : loops_) {
        if (loop.owner != owner) {
            kept.push_back(loop);
            continue;
        }
        audio().stopEffect(loop.id);
        // Clearing the held id keeps a later stop or resume from acting on a loop that ended with
        // its scene.
        if (loop.id == fryingId_) fryingId_ = 0;
        if (loop.id == stirringId_) stirringId_ = 0;
    }
    loops_ = std::move(kept);
}
