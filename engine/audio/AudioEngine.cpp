/*
 * Plays one music track and many overlapping effects through SDL_mixer, with FFmpeg decoding for
 * what the mixer cannot read. The public calls take the one mutex and then work on State, whose
 * own methods take no lock and count on the caller holding it. The device is opened by the first
 * call that needs it; if that fails, the engine stays silent and plays succeed as long as the file
 * is there. Effects are cached by resolved path, and the id given to a play is matched to a mixer
 * channel on each later call.
 */
#include "audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "audio/PcmDecoder.h"
#include "base/Log.h"
#include "support/FileUtils.h"
#include "support/Worker.h"

namespace lark {

namespace {

constexpr int kMusicChannel = 0;  // reserved: decoded music plays here, effects never do
constexpr int kInitialChannels = 16;
constexpr int kChannelStep = 16;
constexpr int kMaxChannels = 128;
constexpr int kRate = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms: short enough for taps to feel immediate

// A decoded sound. When FFmpeg decoded it, the PCM lives here: the mixer's chunk only points to it.
struct Sound {
    Mix_Chunk* chunk = nullptr;
    // Must not be resized or replaced once chunk points into it.
    std::vector<uint8_t> pcm;

    Sound() = default;
    // A copy would free the same chunk a second time.
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    ~Sound() {
        if (chunk) Mix_FreeChunk(chunk);  // halts channels playing it, before the PCM goes
    }
};
using SoundPtr = std::unique_ptr<Sound>;

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A sound the mixer cannot read, on its way to the mixer's PCM on the background threads.
class SoundDecoding : public Task {
public:
    // Takes its own path and format, because work() may run on another thread without the engine's
    // mutex.
    SoundDecoding(std::string full, PcmFormat format) : full_(std::move(full)), format_(format) {}

    // Valid once ready().
    bool ok = false;
    std::vector<uint8_t> pcm;
    std::string error;

protected:
    void work() override { ok = decodeToPcm(full_, format_, pcm, &error); }

private:
    std::string full_;
    PcmFormat format_;
};

// Containers SDL_mixer never reads; asking it first would only cost a failed parse.
bool needsFfmpeg(const std::string& path) {
    // The last dot may belong to a folder: "/a.b/song" gives "b/song", which matches nothing, so
    // the mixer is still asked first.
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return false;
    std::string ext = path.substr(dot + 1);
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "m4a" || ext == "aac" || ext == "mp4";
}

// The sound's file is there, or only its converted copy: a host that packs its assets with
// such copies may leave out the files the copies stand for, which it never reads.
bool soundIsThere(const std::string& full) {
    return isRegularFile(full) || (needsFfmpeg(full) && isRegularFile(full + kConvertedCopy));
}

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // NaN too
    return volume > 1.0f ? 1.0f : volume;
}

int mixerVolume(float volume) {
    return int(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

struct AudioEngine::State {
    // Closed means not tried yet, Silent means tried and failed. Silent lasts until close(), so a
    // machine without sound is not probed again on every play.
    enum class Device { Closed, Open, Silent };

    std::mutex mutex;
    // Both volumes are kept whatever the device's state, and open() hands them to the mixer.
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    Device device = Device::Closed;
    bool pcmUsable = false;  // the mixer's sample format is one FFmpeg output can be handed to
    PcmFormat pcmFormat;
    std::unordered_map<std::string, SoundPtr> effects;  // by resolved path
    // Started ahead of their first play (prepareEffect), by resolved path, until played.
    std::unordered_map<std::string, std::shared_ptr<SoundDecoding>> decodings;
    // Indexed by channel number, and its size is the engine's count of allocated channels. An
    // entry stays after its effect ends, so a match alone does not mean the effect still sounds.
    std::vector<unsigned> channelEffect;                // id of the effect last started on each channel
    unsigned nextId = 1;

    std::string musicPath;       // resolved path of the loaded track
    // At most one of music and musicSound is set, and that choice decides which mixer calls
    // control the track.
    Mix_Music* music = nullptr;  // streamed by SDL_mixer, or
    SoundPtr musicSound;         // decoded, played on kMusicChannel
    // Stays true when a track runs out by itself, which is why musicSounding() also asks the
    // mixer.
    bool musicActive = false;
    bool musicPaused = false;

    static std::string resolve(const std::string& path) {
        return FileUtils::instance()->fullPathForFilename(path);
    }

    // Skips 0, which playEffect returns for failure: after 4294967295 the counter wraps to 0 and
    // is set to 1.
    unsigned takeId() {
        unsigned id = nextId++;
        if (nextId == 0) nextId = 1;
        return id;
    }

    bool open() {
        if (device != Device::Closed) return device == Device::Open;
        // Set first, so that either early return below leaves the engine silent.
        device = Device::Silent;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no audio driver (%s); sound is off", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
            log("audio: cannot open an audio device (%s); sound is off", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // The device may run at another rate or channel count than requested, and decoded PCM must
        // match what the mixer really uses.
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        pcmFormat.sampleRate = rate;
        pcmFormat.channels = channels;
        pcmUsable = format == AUDIO_S16SYS && rate > 0 && channels > 0;
        if (!pcmUsable) log("audio: mixer format 0x%x is not 16-bit; M4A files will not play", format);
        int count = Mix_AllocateChannels(kInitialChannels);
        // Keeps channel 0 out of the search when a play asks for any free channel; without it an
        // effect could take the music's place.
        Mix_ReserveChannels(1);
        channelEffect.assign(size_t(count), 0);
        // Must come before the two volume calls, which do nothing unless the device is open.
        device = Device::Open;
        applyEffectsVolume(kMusicChannel + 1);
        applyMusicVolume();
        log("audio: %s driver, %d Hz, %d channels", SDL_GetCurrentAudioDriver(), rate, channels);
        return true;
    }

    // Frees tracks and chunks while the mixer is still open. Volumes and nextId survive, so after
    // a reopening an id from before does not match a new effect. A later open() tries the device
    // afresh, even after a silent spell.
    void close() {
        if (device == Device::Open) {
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
            releaseMusic();
            effects.clear();
            decodings.clear();   // a decoding still running finishes into itself, unused
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        channelEffect.clear();
        musicActive = musicPaused = false;
        device = Device::Closed;
    }

    // Reads a file into a chunk: SDL_mixer first, FFmpeg for what it cannot read.
    SoundPtr load(const std::string& full, const std::string& name) {
        if (!soundIsThere(full)) {
            log("audio: cannot play \"%s\": no such file (%s)", name.c_str(), full.c_str());
            return nullptr;
        }
        auto sound = std::make_unique<Sound>();
        std::string mixerError;
        if (!needsFfmpeg(full)) {
            sound->chunk = Mix_LoadWAV(full.c_str());
            if (sound->chunk) return sound;
            mixerError = Mix_GetError();
        }
        // This text is reported when pcmUsable is false and decode is therefore not called.
        std::string error = "mixer format is not 16-bit";
        if (pcmUsable && decode(full, sound->pcm, error)) {
            // The chunk borrows the buffer instead of copying it. Handing on the SoundPtr is fine,
            // since the Sound itself does not move.
            sound->chunk = Mix_QuickLoad_RAW(sound->pcm.data(), Uint32(sound->pcm.size()));
            if (sound->chunk) return sound;
            error = Mix_GetError();
        }
        if (!mixerError.empty()) error = mixerError + "; " + error;
        log("audio: cannot play \"%s\": %s", name.c_str(), error.c_str());
        return nullptr;
    }

    // The PCM of a sound the mixer cannot read: the decoding started ahead, taken when ready,
    // run here when no thread has begun it, or waited for; else a decode now.
    bool decode(const std::string& full, std::vector<uint8_t>& pcm, std::string& error) {
        auto ahead = decodings.find(full);
        if (ahead == decodings.end()) return decodeToPcm(full, pcmFormat, pcm, &error);
        // The entry leaves the map whatever the outcome, so after a failed decoding the next play
        // decodes again from the file.
        std::shared_ptr<SoundDecoding> decoding = std::move(ahead->second);
        decodings.erase(ahead);
        // The caller holds the engine's mutex here, so other audio calls wait until the decoding
        // is done.
        decoding->finish();
        pcm = std::move(decoding->pcm);
        error = decoding->error;
        return decoding->ok;
    }

    // Loads on first use and then serves from the cache. The pointer stays good when the map
    // grows, because the map holds SoundPtrs, but not past unloadEffect or close. Failures are not
    // cached, so each further play tries the file again.
    Sound* effect(const std::string& full, const std::string& name) {
        auto found = effects.find(full);
        if (found != effects.end()) return found->second.get();
        SoundPtr sound = load(full, name);
        if (!sound) return nullptr;
        return effects.emplace(full, std::move(sound)).first->second.get();
    }

    // More channels when every one is busy, up to a bound that stops a runaway loop of plays.
    bool grow() {
        // Starting at 16 and adding 16 each time, seven growths reach the limit of 128.
        int count = int(channelEffect.size());
        if (count >= kMaxChannels) return false;
        int grown = Mix_AllocateChannels(count + kChannelStep);
        if (grown <= count) return false;
        channelEffect.resize(size_t(grown), 0);
        // Just the new channels need it: growing from 16 sets channels 16 to 31, which would
        // otherwise play at the mixer's full volume.
        applyEffectsVolume(count);
        return true;
    }

    // Gives -1 for an effect that is over, so old ids are harmless. If id 5 ended on channel 3,
    // the entry may still say 5, but Mix_Playing is 0; once id 9 starts there, 5 is not found at
    // all. Paused effects still count as playing for the mixer and keep their channel.
    int channelOf(unsigned id) const {
        if (id == 0 || device != Device::Open) return -1;
        for (size_t ch = kMusicChannel + 1; ch < channelEffect.size(); ++ch)
            if (channelEffect[ch] == id) return Mix_Playing(int(ch)) ? int(ch) : -1;
        return -1;
    }

    void applyEffectsVolume(int from) {
        if (device != Device::Open) return;
        for (int ch = from; ch < int(channelEffect.size()); ++ch) Mix_Volume(ch, mixerVolume(effectsVolume));
    }

    // Sets both the stream and the reserved channel, so the volume holds whichever way the next
    // track is played.
    void applyMusicVolume() {
        if (device != Device::Open) return;
        Mix_VolumeMusic(mixerVolume(musicVolume));
        Mix_Volume(kMusicChannel, mixerVolume(musicVolume));
    }

    // The track stays loaded, so playing the same path again needs no new read.
    void haltMusic() {
        if (music) Mix_HaltMusic();
        if (musicSound) Mix_HaltChannel(kMusicChannel);
        musicActive = musicPaused = false;
    }

    // Halts before freeing, and clears the path so that loadMusic cannot take the freed track for
    // a loaded one.
    void releaseMusic() {
        haltMusic();
        if (music) Mix_FreeMusic(music);
        music = nullptr;
        musicSound.reset();
        musicPath.clear();
    }

    bool loadMusic(const std::string& full, const std::string& name) {
        if (full == musicPath && (music || musicSound)) return true;
        releaseMusic();
        if (!soundIsThere(full)) {
            log("audio: cannot play music \"%s\": no such file (%s)", name.c_str(), full.c_str());
            return false;
        }
        if (!needsFfmpeg(full)) music = Mix_LoadMUS(full.c_str());
        // Decoded music is held whole in memory: at 44100 Hz, stereo and 16 bits that is 176400
        // bytes a second, about 32 MB for three minutes. It does not enter the effects cache, but
        // it does use up a decoding that prepareEffect started for the same path.
        if (!music) musicSound = load(full, name);
        if (!music && !musicSound) return false;
        musicPath = full;
        return true;
    }

    // The mixer still has the track: playing or paused, not stopped or run out.
    bool musicSounding() const {
        if (device != Device::Open || !musicActive) return false;
        return music ? Mix_PlayingMusic() != 0 : musicSound && Mix_Playing(kMusicChannel) != 0;
    }
};

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : state_(std::make_unique<State>()) {}

// Destroying State alone would free the Sounds but neither the Mix_Music nor the device.
AudioEngine::~AudioEngine() {
    shutdown();
}

bool AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    Trace::line("music", path);
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    if (path.empty()) {
        log("audio: music with no file name ignored");
        return false;
    }
    std::string full = s.resolve(path);
    if (!s.open()) {
        // Without a device the result still tells a missing file from a present one, though
        // nothing is loaded and isBackgroundMusicPlaying stays false.
        if (soundIsThere(full)) return true;
        log("audio: cannot play music \"%s\": no such file (%s)", path.c_str(), full.c_str());
        return false;
    }
    // Playing the current track again restarts it, and clears a pause left over from before. The
    // old music also ends when the new file then fails to load.
    s.haltMusic();
    if (!s.loadMusic(full, path)) return false;
    if (s.music) {
        // A loop count of -1 repeats until halted.
        if (Mix_PlayMusic(s.music, loop ? -1 : 0) != 0) {
            log("audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
            return false;
        }
    } else {
        if (Mix_PlayChannel(kMusicChannel, s.musicSound->chunk, loop ? -1 : 0) < 0) {
            log("audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
            return false;
        }
    }
    s.musicActive = true;
    return true;
}

void AudioEngine::stopBackgroundMusic() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->device == State::Device::Open) state_->haltMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    // A finished track is left alone, so musicPaused is not set for something that no longer
    // sounds.
    if (!s.musicSounding() || s.musicPaused) return;
    if (s.music)
        Mix_PauseMusic();
    else
        Mix_Pause(kMusicChannel);
    s.musicPaused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    if (!s.musicSounding() || !s.musicPaused) return;
    if (s.music)
        Mix_ResumeMusic();
    else
        Mix_Resume(kMusicChannel);
    s.musicPaused = false;
}

bool AudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->musicSounding() && !state_->musicPaused;
}

bool AudioEngine::isBackgroundMusicPaused() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->musicSounding() && state_->musicPaused;
}

// Does not open the device; before that, the value is just stored.
void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->musicVolume = clampVolume(volume);
    state_->applyMusicVolume();
}

float AudioEngine::backgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->musicVolume;
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    Trace::line("sound", path);
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    if (path.empty()) {
        log("audio: effect with no file name ignored");
        return 0;
    }
    std::string full = s.resolve(path);
    if (!s.open()) {
        // This id belongs to no channel: pausing or stopping it does nothing, and isEffectPlaying
        // answers false.
        if (soundIsThere(full)) return s.takeId();
        log("audio: cannot play \"%s\": no such file (%s)", path.c_str(), full.c_str());
        return 0;
    }
    Sound* sound = s.effect(full, path);
    if (!sound) return 0;
    int loops = loop ? -1 : 0;
    // Takes a free channel other than the reserved one. With 16 channels 15 effects fit at once;
    // the next play fails here, grows the pool to 32 and tries again.
    int channel = Mix_PlayChannel(-1, sound->chunk, loops);
    while (channel < 0 && s.grow()) channel = Mix_PlayChannel(-1, sound->chunk, loops);
    if (channel < 0) {
        log("audio: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = s.takeId();
    // Overwrites the id of the effect that used this channel before, which from then on is treated
    // as over.
    s.channelEffect[size_t(channel)] = id;
    return id;
}

void AudioEngine::pauseEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int channel = state_->channelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void AudioEngine::resumeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int channel = state_->channelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int channel = state_->channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

// The "all" calls go channel by channel: the mixer's own -1 would take the music channel too.
void AudioEngine::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->device != State::Device::Open) return;
    for (int ch = kMusicChannel + 1; ch < int(state_->channelEffect.size()); ++ch)
        if (Mix_Playing(ch)) Mix_Pause(ch);
}

void AudioEngine::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->device != State::Device::Open) return;
    // Channels keep their ids through a pause, so single effects can still be resumed or stopped
    // by id in between.
    for (int ch = kMusicChannel + 1; ch < int(state_->channelEffect.size()); ++ch)
        if (Mix_Playing(ch) && Mix_Paused(ch)) Mix_Resume(ch);
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->device != State::Device::Open) return;
    for (int ch = kMusicChannel + 1; ch < int(state_->channelEffect.size()); ++ch) Mix_HaltChannel(ch);
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int channel = state_->channelOf(id);
    // Mix_Playing, used by channelOf, also counts paused channels, hence the second test.
    return channel >= 0 && !Mix_Paused(channel);
}

bool AudioEngine::isEffectPaused(unsigned id) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int channel = state_->channelOf(id);
    return channel >= 0 && Mix_Paused(channel);
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->effectsVolume = clampVolume(volume);
    state_->applyEffectsVolume(kMusicChannel + 1);
}

float AudioEngine::effectsVolume() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->effectsVolume;
}

void AudioEngine::prepareEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    std::string full = s.resolve(path);
    // Without sound there is nothing to decode for; a file the mixer reads waits for its play.
    if (!s.open() || !s.pcmUsable || !needsFfmpeg(full)) return;
    // Already loaded or already under way, so a repeated call starts no second decoding.
    if (s.effects.count(full) || s.decodings.count(full)) return;
    if (!soundIsThere(full)) {
        log("audio: cannot prepare \"%s\": no such file (%s)", path.c_str(), full.c_str());
        return;
    }
    auto decoding = std::make_shared<SoundDecoding>(full, s.pcmFormat);
    // The map and the worker share the task, so unloadEffect can drop the entry while the decoding
    // still runs. The copy for the map has to be made before the pointer is moved to the worker
    // below.
    s.decodings.emplace(full, decoding);
    Worker::instance()->start(std::move(decoding));
}

// Ready means the decoding is over, not that it worked, so the play may still fail. For a file the
// mixer reads itself this is false until a play or preload has loaded it, as prepareEffect starts
// nothing for those.
bool AudioEngine::isEffectReady(const std::string& path) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    std::string full = s.resolve(path);
    if (s.effects.count(full)) return true;
    auto ahead = s.decodings.find(full);
    return ahead != s.decodings.end() && ahead->second->ready();
}

// Loads before returning, and waits for a decoding that prepareEffect began. On a silent engine it
// just checks that the file is there.
bool AudioEngine::preloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    State& s = *state_;
    std::string full = s.resolve(path);
    if (!s.open()) {
        if (soundIsThere(full)) return true;
        log("audio: cannot preload \"%s\": no such file (%s)", path.c_str(), full.c_str());
        return false;
    }
    return s.effect(full, path) != nullptr;
}

void AudioEngine::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::string full = state_->resolve(path);
    // Destroying the Sound cuts off any channel still playing it. Music from the same path has a
    // Sound of its own and plays on.
    state_->effects.erase(full);
    state_->decodings.erase(full);
}

// Not a plain query: the first call opens the device, and a failure is remembered until shutdown.
bool AudioEngine::hasDevice() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->open();
}

// Can be called repeatedly; a later play opens the device again and reloads its sounds from their
// files.
void AudioEngine::shutdown() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->close();
}

}  // namespace lark
