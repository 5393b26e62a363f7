#pragma once
// The audio engine: one background-music channel and any number of sound effects.
//
// Music plays on its own channel, always from the start of the file, looped by default; playing a
// new track replaces the old one. Effects are short sounds mixed on top; each `playEffect` returns
// an id (never 0) that pauses, resumes, stops or asks about that one sound until it ends or another
// sound takes its mixer channel. Volumes are 0..1 and act at once, on sounds already playing too.
//
// Files: MP3, WAV and OGG are read by SDL_mixer; M4A/AAC, and anything SDL_mixer refuses, are
// decoded whole into PCM at the mixer's rate (audio/PcmDecoder.h: from a converted copy beside
// the file where the assets were packed with one, else by the decoder program; where the copy is
// there the file itself may be left out). Music that
// SDL_mixer cannot stream is played from such decoded PCM on a mixer channel reserved for it, so
// it pauses, loops and follows the music volume like streamed music. Relative paths are
// resources: they are looked up under the resource root of FileUtils.
//
// Decoding ahead: such a decode takes tens of milliseconds, too long for the frame of a touch.
// `prepareEffect` starts it on the engine's background threads (support/Worker.h) and returns
// at once; the effect's first play then finds its sound ready (`isEffectReady`). A play that
// comes before the decode has finished takes it over: run at once if no thread has begun it, else
// waited for. A file the mixer reads itself is read at its first play, in well under a
// millisecond, so preparing it does nothing.
//
// Owns: the mixer device, the decoded effects (cached by file until `unloadEffect` or `shutdown`),
// the decodings started ahead (shared with the thread running them) and the current music. Opens the device lazily on first use, honouring SDL_AUDIODRIVER
// (headless runs use "disk" or "dummy"); with no device it logs one line and carries on silently:
// effects still get ids and traces are still written, nothing is heard. `shutdown` closes
// everything; the next call opens the device again.
//
// Trace: "music FILE" for every track and "sound FILE" for every effect the game asks for (FILE as
// given), heard or not, so traces read the same on machines with and without sound.
//
// Threads: calls are serialised by a lock and may come from any thread (the game uses the render
// thread). No mixer callback is registered, so the audio thread never touches this object's state.
// A decoding started ahead holds its own file name, format and result, never this object's state.
//
//     auto& audio = lark::AudioEngine::instance();
//     audio.prepareEffect("sound/fry.m4a");    // on the loading page: decoded meanwhile
//     audio.playBackgroundMusic("sound/theme.mp3");
//     unsigned fry = audio.playEffect("sound/fry.m4a", true);
//     audio.stopEffect(fry);
#include <memory>
#include <string>

namespace lark {

class AudioEngine {
public:
    static AudioEngine& instance();

    /// Starts `path` from its beginning, replacing any track. False (with a log line) when the file
    /// cannot be played; with no device, true when the file exists.
    bool playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    /// Started, not paused, not stopped and not played to its end.
    bool isBackgroundMusicPlaying();
    bool isBackgroundMusicPaused();
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const;

    /// Plays `path` once, or over and over when `loop`. Returns the effect's id, or 0 with a log
    /// line when the file cannot be played.
    unsigned playEffect(const std::string& path, bool loop = false);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    /// Still sounding: not paused, not stopped, not at its end.
    bool isEffectPlaying(unsigned id);
    bool isEffectPaused(unsigned id);
    void setEffectsVolume(float volume);
    float effectsVolume() const;
    /// Starts decoding `path` in the background when the mixer cannot read it itself (above);
    /// returns at once. Nothing without a device; a log line when the file is missing.
    void prepareEffect(const std::string& path);
    /// Decoded and waiting: playing `path` now runs no decoder.
    bool isEffectReady(const std::string& path);
    /// Decodes `path` now, ahead of its first play; false (with a log line) when it cannot be read.
    bool preloadEffect(const std::string& path);
    /// Drops the decoded sound, stopping effects that play it.
    void unloadEffect(const std::string& path);

    /// Opens the device if needed; true when sound can be heard.
    bool hasDevice();
    /// Stops everything, frees every sound and closes the device.
    void shutdown();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    ~AudioEngine();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace lark
