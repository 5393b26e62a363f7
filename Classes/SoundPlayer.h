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
// Owns nothing but two effect ids; the sounds belong to lark::AudioEngine. Rendering thread only.
//
//     SoundPlayer* sound = SoundPlayer::getInstance();
//     sound->playBackGroundMusic();
//     sound->startFryGroundMusic();     // the pan sizzles until...
//     sound->stopfryGroundMusic();      // ...every effect stops
//     sound->switchMusic();             // muted, persisted
#include <cstdint>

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

    /// The held ids; 0 when none.
    uint32_t getFryingEffectId() const { return fryingId_; }
    uint32_t getStirringEffectId() const { return stirringId_; }

protected:
    // Protected rather than private so tests can start a player from the settings as they are.
    friend class SingleTon<SoundPlayer>;
    SoundPlayer();

private:
    void applyVolumes();
    void playOnce(const char* file);

    uint32_t fryingId_ = 0;
    uint32_t stirringId_ = 0;
    bool musicOpen_ = true;
    bool soundOpen_ = true;
};
