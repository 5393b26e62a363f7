#pragma once
// The game's music and sound effects, named after what happens in the scenes.
//
// One looping background track plays for the whole game; effects play once on top, except
// frying and stirring, which loop and whose effect ids are held so that they can be stopped,
// paused and started again. Two switches, music and sound, persist as the settings
// "isMusicOpen" and "isSoundOpen" (both on when absent). Switching off stops nothing: it turns
// that channel's volume to 0 (music 0.8 when on, effects 1.0 when on), so a track or a loop
// started while muted plays silently and becomes audible when switched on again.
//
// Going to the background while frying pauses the frying loop and keeps its id; coming back
// starts a new loop (the paused one stays paused) and the next stop silences every effect.
// Without frying, going to the background stops every effect; a held stirring id stays held.
//
// The two sounds the mixer cannot read itself (frying and eating, .m4a) take tens of
// milliseconds to decode; `prepareSounds` has them decoded on the engine's background threads
// (the loading page asks, at the start of every road), so the touch that first plays one finds
// it ready. Decoded sounds stay for the life of the process.
//
// A loop belongs to the scene that was running when it started (`loopOwner`). When that scene
// leaves the stage, the scene base calls `sceneLeft`: its loops stop and their ids are
// forgotten, so no later return from the background can start them again.
//
// Owns nothing but effect ids; the sounds belong to lark::AudioEngine. Rendering thread only.
//
//     SoundPlayer* sound = SoundPlayer::getInstance();
//     sound->prepareSounds();           // the loading page: frying and eating decoded meanwhile
//     sound->playBackGroundMusic();
//     sound->startFryGroundMusic();     // the pan sizzles until...
//     sound->stopfryGroundMusic();      // ...every effect stops
//     sound->switchMusic();             // muted, persisted
#include <cstdint>
#include <vector>

#include "utils/SingleTon.h"

class SoundPlayer : public SingleTon<SoundPlayer> {
public:
    static constexpr const char* kMusicKey = "isMusicOpen";
    static constexpr const char* kSoundKey = "isSoundOpen";
    static constexpr float kMusicVolumeOn = 0.8f;
    static constexpr float kEffectsVolumeOn = 1.0f;

    // --- switches ---------------------------------------------------------------------------
    /// Toggles the switch, writes and flushes its setting, applies both volumes.
    void switchMusic();
    void switchSound();
    bool isMusicOpen() const { return musicOpen_; }
    bool isSoundOpen() const { return soundOpen_; }

    // --- decoding ahead ---------------------------------------------------------------------
    /// Starts decoding, in the background, the sounds that need a decoder; returns at once.
    void prepareSounds();
    /// The files `prepareSounds` decodes ahead.
    static const std::vector<const char*>& soundsDecodedAhead();

    // --- background music -------------------------------------------------------------------
    /// The game's track, looped, from its beginning.
    void playBackGroundMusic();
    void pauseBackGroundMusic();

    // --- effects played once ----------------------------------------------------------------
    void playNextClickedEffect();
    void playPlayClickedEffect();
    void previousGroundMusic();
    void selectGroundMusic();
    void cuthotdogGroundMusic();
    void eatthingsGroundMusic();
    void drinkGroundMusic();
    void addWaterGroundMusic();
    void addeggGroundMusic();
    void addingreGrounMusic();
    void smileGroundMusic();
    void gamerightGroundMusic();
    void gamewrongGroundMusic();
    void applaudGroundMusic();
    void jumpGroundMusic();
    void sandGroundMusic();
    void ballGroundMusic();
    void ballonGroundMusic();
    void shovelGroundMusic();
    // Touches that change something and had no sound of their own.
    /// "sound/flip.mp3": a spatula turns the patty or the sausage over.
    void flipGroundMusic();
    /// "sound/whirl.mp3": the pinwheel is set spinning.
    void pinwheelGroundMusic();
    /// "sound/squeeze.mp3": the mustard starts to flow from the bottle.
    void squeezeGroundMusic();

    // --- looping effects --------------------------------------------------------------------
    /// Starts the frying loop and holds its id (a loop already held is forgotten, not stopped).
    void startFryGroundMusic();
    /// With a frying id held: stops every effect. Clears the id.
    void stopfryGroundMusic();
    /// Starts the stirring loop and holds its id.
    void striGroundMusic();
    /// With a stirring id held: stops that effect. Clears the id.
    void stopStriGroundMusic();
    /// Going to the background: pauses the frying loop (id kept) or else stops every effect.
    void stopAllEffect();
    /// Returning: starts a new frying loop when a frying id is held (the new id is not kept).
    void resumeAllEffect();

    /// Whether `id` is a loop this player started and has not stopped (frying, stirring, and
    /// the frying started again after the background).
    bool isLoop(uint32_t id) const;

    /// The held ids; 0 when none.
    uint32_t getFryingEffectId() const { return fryingId_; }
    uint32_t getStirringEffectId() const { return stirringId_; }

    /// The scene `owner` has left the stage: every loop it started (frying, its restarts after
    /// the background, stirring) stops and is forgotten. Loops of other owners stay.
    void sceneLeft(const void* owner);
    /// Who owns a loop started now: the running scene, or null when none runs.
    static const void* loopOwner();

protected:
    // Protected rather than private so tests can start a player from the settings as they are.
    friend class SingleTon<SoundPlayer>;
    SoundPlayer();

private:
    struct Loop {
        uint32_t id;
        const void* owner;
    };

    void applyVolumes();
    void playOnce(const char* file);
    /// Plays the file looped and remembers the loop for `owner`; 0 when it could not start.
    uint32_t startLoop(const char* file, const void* owner);
    void forgetLoop(uint32_t id);
    const void* ownerOf(uint32_t id) const;

    std::vector<Loop> loops_;   // every loop started and not yet stopped
    uint32_t fryingId_ = 0;
    uint32_t stirringId_ = 0;
    bool musicOpen_ = true;
    bool soundOpen_ = true;
};
