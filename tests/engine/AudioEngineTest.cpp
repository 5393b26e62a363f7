// The audio engine, played for real through SDL's disk driver: the mixer writes what it would
// send to the speakers into a file, which the tests read back while it grows. The driver is run
// faster than real time; every wait is measured in output written, not in wall-clock time.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "FileTestSupport.h"
#include "audio/AudioEngine.h"
#include "audio/PcmDecoder.h"
#include "base/Log.h"
#include "support/FileUtils.h"
#include "support/Worker.h"

namespace {

namespace fs = std::filesystem;
using lark::AudioEngine;

constexpr int kBytesPerSecond = 44100 * 2 * 2;  // the mixer's 16-bit stereo at 44.1 kHz
constexpr int kLoud = 400;                      // the test tones peak near 4000
constexpr int kQuiet = 16;                      // paused, stopped or muted output is exact silence
// Goes both into the ffmpeg command lines and into the expected lengths and waits. Twice this
// value is used where a sound played once must surely be over.
constexpr double kToneSeconds = 0.3;

// Sound files made by the ffmpeg tool into a temporary folder, once per test process.
class Fixtures {
public:
    // The sounds are made at the first call, so a run in which no test asks for them never starts
    // ffmpeg. A child of a "threadsafe" death test runs the binary afresh and therefore makes its
    // own set.
    static Fixtures& get() {
        static Fixtures fixtures;
        return fixtures;
    }
    // Kept apart from ready(): a machine without the tool skips the tests, while a tool that is
    // there but fails to convert makes them fail.
    bool toolFound() const { return toolFound_; }
    bool ready() const { return ready_; }
    const std::string& dir() const { return dir_.path(); }
    std::string path(const std::string& name) const { return dir_ / name; }

private:
    Fixtures() {
        // The shell's status is 0 only when the tool was found and ran; its output is thrown away.
        // Both early returns below leave ready_ false.
        toolFound_ = std::system("ffmpeg -version > /dev/null 2>&1") == 0;
        if (!toolFound_) return;
        if (dir_.path().empty()) return;
        fs::create_directories(dir_ / "sound");
        const std::string tone =
            "sine=frequency=440:sample_rate=44100:duration=" + std::to_string(kToneSeconds);
        // The sine lasts 0.6 s and apad fills up with silence to 2.0 s in all. That silent stretch
        // lets a test tell a restart, which is loud again, from a resume, which is still quiet.
        const std::string blip = "sine=frequency=660:sample_rate=44100:duration=0.6,apad=whole_dur=2.0";
        // A host that packs its assets with converted copies: another rate, the mixer converts.
        const std::string packed = "sine=frequency=440:sample_rate=22050:duration=" + std::to_string(kToneSeconds);
        // The source member is a reference to one of the strings above, which outlive this array.
        // The names may hold spaces, so the script below puts them in double quotes.
        const struct {
            const std::string& source;
            const char* codec;
            const char* name;
        } sounds[] = {
            {tone, "libmp3lame", "sound/tone.mp3"},
            {tone, "aac", "sound/tone.m4a"},
            {tone, "libvorbis", "sound/tone.ogg"},
            {tone, "pcm_s16le", "sound/tone.wav"},
            {tone, "libmp3lame", "sound/stir the tone.mp3"},
            {blip, "libmp3lame", "sound/blip.mp3"},
            {blip, "aac", "sound/blip.m4a"},
            {packed, "pcm_s16le", "sound/packed.m4a.wav"},
            // A copy whose file was left out of the pack.
            {packed, "pcm_s16le", "sound/copy only.m4a.wav"},
        };
        // All at once: each run of the tool costs more in start-up than in encoding.
        std::string script;
        // Each command ends in "&", which puts it in the background, and the "wait" added at the
        // end holds the shell until all of them are done.
        for (const auto& sound : sounds)
            script += "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i \"" + sound.source +
                      "\" -ac 2 -c:a " + sound.codec + " \"" + path(sound.name) + "\" & ";
        ready_ = std::system((script + "wait").c_str()) == 0;
        // A "wait" without operands reports 0 whatever the background jobs returned, so the status
        // above doesn't show a failed conversion. The size of each file does: a missing or empty
        // one makes the whole set not ready.
        for (const auto& sound : sounds) {
            std::error_code error;
            // On an error file_size returns the largest value of its type, not 0, which is why the
            // error code is tested as well.
            if (fs::file_size(path(sound.name), error) == 0 || error) ready_ = false;
        }
        // Written after the size check, since these are meant to be unplayable. Each temporary
        // stream closes at its semicolon, so the text is on disk before a test opens the file.
        std::ofstream(path("sound/garbage.mp3")) << "this is not a sound\n";
        std::ofstream(path("sound/garbage.m4a")) << "this is not a sound either\n";
        // Only its converted copy can be played: the decoder program refuses the file itself.
        std::ofstream(path("sound/packed.m4a")) << "packed for a host that starts no process\n";
    }
    bool toolFound_ = false;
    bool ready_ = false;
    lark_test::TempDir dir_;
};

// One run of the mixer into a fresh disk-driver file; measures the output as it is written.
class Recording {
public:
    // The order matters: SDL reads these variables when its audio starts, so the engine is shut
    // down first, the variables are set next, and hasDevice() comes last because it opens the
    // device again with them.
    explicit Recording(const std::string& file) : file_(file) {
        // Recordings of one test share a file name. A file left from the one before would give
        // size() a false start.
        fs::remove(file_);
        AudioEngine::instance().shutdown();
        // The last argument, 1, overwrites a value that is already there, such as the unknown
        // driver name that the test without a device leaves behind.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        // One buffer is 4096 bytes, that is 1024 frames or about 23 ms of sound. With 4 ms between
        // buffers the output grows at up to nearly six times real time.
        setenv("SDL_DISKAUDIODELAY", "4", 1);                                // ms per 23 ms buffer
        SDL_LogSetPriority(SDL_LOG_CATEGORY_AUDIO, SDL_NUM_LOG_PRIORITIES);  // mutes the driver's banner
        open_ = AudioEngine::instance().hasDevice();
    }
    ~Recording() {
        // The engine lets go of the file before it is removed. Because this happens at the end of
        // each scope, a loop that makes one Recording per case starts every case with no sound
        // playing.
        AudioEngine::instance().shutdown();
        fs::remove(file_);
    }
    bool open() const { return open_; }

    // The loudest sample among `seconds` of output mixed after this call. What was mixed before
    // may still sit in the driver's buffers, so a margin of output is skipped first.
    int loudest(double seconds) {
        // With 100000 bytes written, loudest(0.1) starts at 100000 + 24576 = 124576 and ends 17640
        // bytes later, at 142216. Nothing is read until the file has reached that end.
        size_t from = size() + kSettleBytes;
        size_t to = from + size_t(seconds * kBytesPerSecond);
        // A result of -1 would satisfy a check for silence, but waitFor has by then recorded a
        // failure of its own, so a stalled output can't pass.
        if (!waitFor(to)) return -1;
        // Rounds down to a whole 4-byte frame, for instance 124577 to 124576. The file may have
        // any length when it is looked at, and an odd start would pair the high byte of one sample
        // with the low byte of the next.
        from &= ~size_t(3);
        std::ifstream in(file_, std::ios::binary);
        in.seekg(std::streamoff(from));
        std::vector<int16_t> samples((to - from) / 2);
        in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * 2));
        int peak = 0;
        // Widened to int first, so that the lowest sample, -32768, has a magnitude that fits.
        for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
    // Adds no settling margin, so skip(0.05) waits for 8820 more bytes and no longer. The result
    // can be dropped because a stall is recorded as a failure inside waitFor.
    void skip(double seconds) { waitFor(size() + size_t(seconds * kBytesPerSecond)); }

private:
    // Makes 24576 bytes, about 0.14 s of sound. That much of a sound goes by unmeasured before
    // loudest() begins to listen, so a sound played once has to last longer than this margin plus
    // the measured window.
    static constexpr size_t kSettleBytes = 6 * 4096;  // stdio buffer and the buffer in flight, with room

    size_t size() const {
        struct stat info;
        // A file that doesn't exist yet counts as empty, so waiting may begin before the driver
        // has created it. Bytes still held in the writer's stdio buffer aren't counted.
        return stat(file_.c_str(), &info) == 0 ? size_t(info.st_size) : 0;
    }
    bool waitFor(size_t bytes) const {
        // The 20 s are real time and only end a hang. They don't affect what is measured, so a
        // slow machine takes longer but gets the same result.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (size() < bytes) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "audio output stalled at " << size() << " bytes";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::string file_;
    bool open_ = false;
};

// Drives the one engine of the process, so whatever a test changes there would reach the next.
// SetUp and TearDown bring back the volumes, the resource root and a closed engine; what changes
// between cases inside a single test has to be reset by that test.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown still runs, so it has to work without
        // any sounds having been made.
        if (!Fixtures::get().toolFound()) GTEST_SKIP() << "the ffmpeg tool is missing: no test sounds";
        ASSERT_TRUE(Fixtures::get().ready()) << "ffmpeg could not make the test sounds";
        // Lets the tests name sounds as the game does, such as "sound/tone.mp3", relative to the
        // temporary folder.
        lark::FileUtils::instance()->setResourceRoot(Fixtures::get().dir());
        audio().setEffectsVolume(1.0f);
        audio().setBackgroundMusicVolume(1.0f);
    }
    void TearDown() override {
        audio().shutdown();
        lark::FileUtils::instance()->setResourceRoot("");
    }

    static AudioEngine& audio() { return AudioEngine::instance(); }
    // Named after the running test, so two tests never read each other's output. Within one test
    // the name stays the same, and each Recording removes the file before and after its use.
    std::string outputFile() const {
        return Fixtures::get().path(std::string("out-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
    }
};

// --- decoding ---------------------------------------------------------------------------------

TEST_F(AudioEngineTest, DecoderTurnsAacIntoPcmAtTheRequestedFormat) {
    struct Case {
        int rate;
        int channels;
    };
    // Covers the source's own rate as well as a lower and a higher one, and both channel counts,
    // so a decoder that ignored the request would give a wrong length in at least one case.
    for (Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        lark::PcmFormat format{c.rate, c.channels};
        std::vector<uint8_t> pcm;
        std::string error;
        ASSERT_TRUE(lark::decodeToPcm(Fixtures::get().path("sound/tone.m4a"), format, pcm, &error)) << error;
        // At 44100 Hz in stereo, 0.3 s is 52920 bytes: divided by 4 bytes a frame that is 13230
        // frames, and by the rate 0.3 again.
        double seconds = double(pcm.size()) / format.bytesPerFrame() / c.rate;
        // The tolerance leaves room for AAC, which codes in blocks of 1024 samples (about 23 ms at
        // 44.1 kHz) and so may lengthen a sound a little.
        EXPECT_NEAR(seconds, kToneSeconds, 0.05);
        const auto* samples = reinterpret_cast<const int16_t*>(pcm.data());
        int peak = 0;
        for (size_t i = 0; i < pcm.size() / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        EXPECT_GT(peak, kLoud);
    }
}

// Whether the process has a file of that name mapped.
bool mapped(const std::string& name) {
    // Linux lists here every file mapped into the process, shared libraries included. If the list
    // can't be opened, the loop ends at once and the answer is false.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos) return true;
    return false;
}

TEST_F(AudioEngineTest, FfmpegNeverEntersTheProcessThatDecodes) {
    // In a fresh process: FFmpeg stays out of it before, during and after decodes, and a second
    // decode of the same file gives the same sound.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string tone = Fixtures::get().path("sound/tone.m4a");
    // The child reports through its exit code, where each broken expectation adds its own amount
    // to 1: a library mapped before adds 2, a failed first decode 4, a failed or different second
    // one 8, a library mapped afterwards 16. An exit code of 9 thus means that only the second
    // decode went wrong.
    EXPECT_EXIT(
        {
            bool before = mapped("libavcodec") || mapped("libavformat");
            std::vector<uint8_t> first;
            std::vector<uint8_t> second;
            bool decoded = lark::decodeToPcm(tone, lark::PcmFormat{}, first);
            bool again = lark::decodeToPcm(tone, lark::PcmFormat{}, second) && second == first;
            bool after = mapped("libavcodec") || mapped("libavformat");
            std::exit(!before && decoded && again && !after ? 0 : 1 + before * 2 + !decoded * 4 + !again * 8 + after * 16);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AudioEngineTest, DecoderRefusesFilesWithoutSoundAndSaysWhich) {
    for (const char* name : {"sound/garbage.m4a", "sound/missing.m4a"}) {
        SCOPED_TRACE(name);
        // Starts with 16 bytes in it, so that finding it empty shows the failed decode cleared the
        // buffer, not merely that nothing was added.
        std::vector<uint8_t> pcm(16, 1);
        std::string error;
        EXPECT_FALSE(lark::decodeToPcm(Fixtures::get().path(name), lark::PcmFormat{}, pcm, &error));
        EXPECT_TRUE(pcm.empty());
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST_F(AudioEngineTest, DecoderTakesAFileNameAsItIsWhateverItHolds) {
    // The name reaches the decoder program as one argument: quotes, spaces, a leading dash and
    // shell syntax are plain characters of a file name.
    std::vector<uint8_t> expected;
    // The sound under its plain name is the measure: each oddly named copy has to decode to
    // exactly these bytes.
    ASSERT_TRUE(lark::decodeToPcm(Fixtures::get().path("sound/tone.m4a"), lark::PcmFormat{}, expected));
    fs::path planted = fs::path(Fixtures::get().dir()) / "planted";
    // The path travels in a variable because a file name can't contain a slash. Had any shell
    // expanded the name, its touch would have created this file.
    setenv("PLANTED", planted.c_str(), 1);  // where a shell that read the name would leave a file
    for (const char* name : {"sound/it's \"$(touch \"$PLANTED\")\"; touch \"$PLANTED\".m4a",
                             "sound/-tone `touch \"$PLANTED\"`.m4a"}) {
        SCOPED_TRACE(name);
        std::string odd = Fixtures::get().path(name);
        // Overwrites, since a copy left by an earlier failure would otherwise make copy_file
        // throw.
        fs::copy_file(Fixtures::get().path("sound/tone.m4a"), odd, fs::copy_options::overwrite_existing);
        std::vector<uint8_t> pcm;
        std::string error;
        EXPECT_TRUE(lark::decodeToPcm(odd, lark::PcmFormat{}, pcm, &error)) << error;
        EXPECT_EQ(pcm, expected);
        EXPECT_FALSE(fs::exists(planted));
        fs::remove(odd);
    }
    unsetenv("PLANTED");
}

// --- hearing every format ---------------------------------------------------------------------

TEST_F(AudioEngineTest, EveryFormatIsHeardAsALoopedEffectAndAsMusic) {
    {
        // Confirms that the output is silent by itself, without which the later checks for silence
        // would mean little. The inner scope closes this recording before the loop opens others on
        // the same file.
        Recording quiet(outputFile());
        ASSERT_TRUE(quiet.open());
        EXPECT_LE(quiet.loudest(0.1), kQuiet) << "nothing played, yet the output is not silent";
    }
    for (const char* name : {"sound/tone.mp3", "sound/tone.m4a", "sound/tone.ogg", "sound/tone.wav",
                             "sound/stir the tone.mp3"}) {
        for (bool asMusic : {false, true}) {
            SCOPED_TRACE(std::string(name) + (asMusic ? " as music" : " as effect"));
            Recording recording(outputFile());
            ASSERT_TRUE(recording.open());
            if (asMusic) {
                ASSERT_TRUE(audio().playBackgroundMusic(name));
                // By the end of this window about 0.74 s have been mixed, the settling margin
                // included. A 0.3 s tone played once would be over by then, so the check that it
                // still plays shows that it loops.
                EXPECT_GT(recording.loudest(kToneSeconds * 2), kLoud);
                EXPECT_TRUE(audio().isBackgroundMusicPlaying());
            } else {
                unsigned id = audio().playEffect(name, true);
                // An id of 0 means that the effect didn't start, so no valid effect ever has it.
                ASSERT_NE(id, 0u);
                EXPECT_GT(recording.loudest(kToneSeconds * 2), kLoud);
                EXPECT_TRUE(audio().isEffectPlaying(id));
            }
        }
    }
}

TEST_F(AudioEngineTest, OneShotEffectEndsAfterItsLengthAndLoopedOneGoesOn) {
    for (bool loop : {false, true}) {
        for (const char* name : {"sound/tone.mp3", "sound/tone.m4a"}) {
            SCOPED_TRACE(std::string(name) + (loop ? " looped" : " once"));
            Recording recording(outputFile());
            ASSERT_TRUE(recording.open());
            unsigned id = audio().playEffect(name, loop);
            ASSERT_NE(id, 0u);
            EXPECT_TRUE(audio().isEffectPlaying(id));
            // Waits for 0.6 s of output, twice the length of the tone. From then on only the
            // looped effect may still count as playing.
            recording.skip(kToneSeconds * 2);
            EXPECT_EQ(audio().isEffectPlaying(id), loop);
            if (loop)
                EXPECT_GT(recording.loudest(0.1), kLoud);
            else
                EXPECT_LE(recording.loudest(0.1), kQuiet);
        }
    }
}

// --- effects ----------------------------------------------------------------------------------

TEST_F(AudioEngineTest, ControlsOfALoopedEffectChangeWhatIsHeard) {
    // What is heard and what the engine reports are expected separately, because they can differ:
    // an effect at volume 0 is silent and yet still playing.
    struct Case {
        const char* what;
        std::function<void(unsigned id)> act;
        bool heard;
        bool playing;
        bool paused;
    };
    const Case cases[] = {
        {"pause", [](unsigned id) { audio().pauseEffect(id); }, false, false, true},
        {"pause, resume",
         [](unsigned id) {
             audio().pauseEffect(id);
             audio().resumeEffect(id);
         },
         true, true, false},
        {"stop", [](unsigned id) { audio().stopEffect(id); }, false, false, false},
        {"stop, resume",
         [](unsigned id) {
             // A stopped effect is gone for good. Resuming its id must not bring it back, unlike
             // after a pause.
             audio().stopEffect(id);
             audio().resumeEffect(id);
         },
         false, false, false},
        {"pause all", [](unsigned) { audio().pauseAllEffects(); }, false, false, true},
        {"pause all, resume all",
         [](unsigned) {
             audio().pauseAllEffects();
             audio().resumeAllEffects();
         },
         true, true, false},
        {"stop all", [](unsigned) { audio().stopAllEffects(); }, false, false, false},
        {"pause, stop all",
         [](unsigned id) {
             // Stopping has to reach paused effects too, or a later resume would make them sound
             // again.
             audio().pauseEffect(id);
             audio().stopAllEffects();
         },
         false, false, false},
        {"effects volume 0", [](unsigned) { audio().setEffectsVolume(0.0f); }, false, true, false},
        {"effects volume 0, then 1",
         [](unsigned) {
             audio().setEffectsVolume(0.0f);
             audio().setEffectsVolume(1.0f);
         },
         true, true, false},
        {"unload its file", [](unsigned) { audio().unloadEffect("sound/tone.m4a"); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recording recording(outputFile());
        ASSERT_TRUE(recording.open());
        // Looped, because the skip, the margin and the window add up to about 0.49 s. A 0.3 s tone
        // played once could have ended by itself, and its silence would say nothing about the
        // control.
        unsigned id = audio().playEffect("sound/tone.m4a", true);
        ASSERT_NE(id, 0u);
        recording.skip(0.05);
        c.act(id);
        EXPECT_EQ(recording.loudest(kToneSeconds) > kLoud, c.heard);
        EXPECT_EQ(audio().isEffectPlaying(id), c.playing);
        EXPECT_EQ(audio().isEffectPaused(id), c.paused);
        // SetUp runs once per test, not once per case, so the volumes are put back by hand before
        // the next case.
        audio().setEffectsVolume(1.0f);
        audio().setBackgroundMusicVolume(1.0f);
    }
}

TEST_F(AudioEngineTest, EffectStartedMutedIsSilentUntilTheVolumeReturns) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    // Set before the effect starts, so a channel that began at full volume and was only turned
    // down by later changes would be heard.
    audio().setEffectsVolume(0.0f);
    unsigned id = audio().playEffect("sound/tone.mp3", true);
    ASSERT_NE(id, 0u);
    EXPECT_LE(recording.loudest(0.2), kQuiet);
    // Tells a muted effect from one that never started; the silence alone would fit both.
    EXPECT_TRUE(audio().isEffectPlaying(id));
    audio().setEffectsVolume(1.0f);
    EXPECT_GT(recording.loudest(0.2), kLoud);
}

TEST_F(AudioEngineTest, StoppingOneEffectLeavesTheOthersPlaying) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    // The first and third effects play the same file. Their ids must differ all the same, because
    // an id stands for one play, not for a sound file.
    unsigned first = audio().playEffect("sound/tone.mp3", true);
    unsigned second = audio().playEffect("sound/tone.m4a", true);
    unsigned third = audio().playEffect("sound/tone.mp3", true);
    ASSERT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    EXPECT_NE(first, third);
    audio().stopEffect(first);
    audio().pauseEffect(third);
    // With the first stopped and the third paused, any sound must come from the second. Once that
    // is stopped too, the silence shows that the paused one adds nothing, and the sound after
    // resuming all can only be the third.
    EXPECT_GT(recording.loudest(0.2), kLoud);
    EXPECT_FALSE(audio().isEffectPlaying(first));
    EXPECT_TRUE(audio().isEffectPlaying(second));
    EXPECT_TRUE(audio().isEffectPaused(third));
    audio().stopEffect(second);
    EXPECT_LE(recording.loudest(0.1), kQuiet);
    audio().resumeAllEffects();
    EXPECT_TRUE(audio().isEffectPlaying(third));
    EXPECT_GT(recording.loudest(0.1), kLoud);
}

TEST_F(AudioEngineTest, ManyEffectsAtOnceEachGetAChannel) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    std::vector<unsigned> ids;
    // Loops, so that no effect ends and frees its channel while the others are being started. An
    // engine that ran out of channels would return 0 or cut off an earlier effect, and the loop
    // below checks for both.
    for (int i = 0; i < 40; ++i) ids.push_back(audio().playEffect("sound/tone.wav", true));
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_NE(ids[i], 0u) << "effect " << i;
        EXPECT_TRUE(audio().isEffectPlaying(ids[i])) << "effect " << i;
    }
    audio().stopAllEffects();
    for (unsigned id : ids) EXPECT_FALSE(audio().isEffectPlaying(id));
}

TEST_F(AudioEngineTest, PreloadedEffectPlaysAndUnloadedOneLoadsAgain) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    EXPECT_TRUE(audio().preloadEffect("sound/tone.m4a"));
    unsigned id = audio().playEffect("sound/tone.m4a", true);
    ASSERT_NE(id, 0u);
    // Unloading also ends the effects that are playing the sound, which is why the old id no
    // longer plays. The next play has to load the file again.
    audio().unloadEffect("sound/tone.m4a");
    EXPECT_FALSE(audio().isEffectPlaying(id));
    id = audio().playEffect("sound/tone.m4a", true);
    ASSERT_NE(id, 0u);
    EXPECT_GT(recording.loudest(0.2), kLoud);
}

// --- decoding ahead ---------------------------------------------------------------------------

// Waits, in real time, until the effect's decoding ahead has finished.
bool readyInTime(const char* name) {
    // Decoding ahead isn't part of the mixer's output, so it can't be timed by bytes written. The
    // limit only ends a wait that would never finish.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!AudioEngine::instance().isEffectReady(name)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST_F(AudioEngineTest, ASoundPreparedAheadIsDecodedMeanwhileAndItsFirstPlayDecodesNothing) {
    // Works on a copy of its own, because the test overwrites the file later and the other tests
    // still need the shared one.
    const std::string ahead = Fixtures::get().path("sound/ahead.m4a");
    fs::copy_file(Fixtures::get().path("sound/tone.m4a"), ahead, fs::copy_options::overwrite_existing);
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    EXPECT_FALSE(audio().isEffectReady("sound/ahead.m4a"));
    audio().prepareEffect("sound/ahead.m4a");
    ASSERT_TRUE(readyInTime("sound/ahead.m4a"));
    // A decoder run now would fail: what plays is what was decoded before.
    std::ofstream(ahead, std::ios::trunc) << "no longer a sound\n";
    unsigned id = audio().playEffect("sound/ahead.m4a", true);
    ASSERT_NE(id, 0u);
    EXPECT_GT(recording.loudest(kToneSeconds * 2), kLoud);
    fs::remove(ahead);
}

TEST_F(AudioEngineTest, PreparingDoesNothingForFilesTheMixerReadsAndLogsAMissingOne) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    audio().prepareEffect("sound/tone.mp3");
    EXPECT_FALSE(audio().isEffectReady("sound/tone.mp3")) << "read at its first play, in no time";
    audio().prepareEffect("sound/missing.m4a");
    EXPECT_FALSE(audio().isEffectReady("sound/missing.m4a"));
    // Playing the file is what loads it here: the same question that was answered with false above
    // is answered with true afterwards.
    unsigned id = audio().playEffect("sound/tone.mp3", true);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(audio().isEffectReady("sound/tone.mp3"));
}

// A decoding ahead that no thread has begun when its play comes is taken over by the play.
class HeldTask : public lark::Task {
public:
    explicit HeldTask(std::shared_future<void> gate) : gate_(std::move(gate)) {}
    // Atomic because a worker thread sets it while the test's thread polls it.
    std::atomic<bool> started{false};

protected:
    // Keeps its thread occupied until the gate opens, so that thread can't take up any other task.
    void work() override {
        started = true;
        gate_.wait();
    }

private:
    // A shared future, held as a copy by each task, lets several threads wait for the same
    // promise. A plain future could be waited on by one owner only.
    std::shared_future<void> gate_;
};

TEST_F(AudioEngineTest, APlayBeforeItsDecodingHasBegunDecodesItThereAndIsHeard) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    auto* worker = lark::Worker::instance();
    std::promise<void> release;
    // One set_value() on the promise opens the gate for every task that holds a copy.
    std::shared_future<void> gate = release.get_future().share();
    std::vector<std::shared_ptr<HeldTask>> held;
    worker->start(std::make_shared<HeldTask>(gate));   // the threads exist from here on
    while (static_cast<int>(held.size()) < worker->threadCount()) {
        held.push_back(std::make_shared<HeldTask>(gate));
        worker->start(held.back());
    }
    for (auto& task : held)
        while (!task->started) std::this_thread::yield();
    audio().prepareEffect("sound/blip.m4a");
    EXPECT_FALSE(audio().isEffectReady("sound/blip.m4a")) << "every thread is busy";
    // The gate is still closed, so this call can't count on a worker to decode the file: a play
    // that merely waited for the queued decoding would never return.
    unsigned id = audio().playEffect("sound/blip.m4a", false);
    // Opens the gate before finish() is called on the tasks, and before the ASSERT below, which
    // leaves the test at once when it fails.
    release.set_value();
    for (auto& task : held) task->finish();
    ASSERT_NE(id, 0u);
    // Played once, so the longer blip is needed: the window runs from about 0.14 s to 0.44 s,
    // inside its 0.6 s of sound. The 0.3 s tone would end halfway through.
    EXPECT_GT(recording.loudest(0.3), kLoud);
}

TEST_F(AudioEngineTest, AConvertedCopyBesideTheFileIsPlayedWithoutTheDecoderProgram) {
    lark::PcmFormat format{44100, 2};
    std::vector<uint8_t> pcm;
    std::string error;
    ASSERT_TRUE(lark::decodeToPcm(Fixtures::get().path("sound/packed.m4a"), format, pcm, &error)) << error;
    double seconds = double(pcm.size()) / format.bytesPerFrame() / format.sampleRate;
    // The copy holds 6615 frames at 22050 Hz, which have to become 13230 at 44100 Hz. Passed on
    // without conversion they would last only 0.15 s. The tolerance is tighter than for AAC
    // because PCM adds no padding.
    EXPECT_NEAR(seconds, kToneSeconds, 0.02) << "converted from 22050 Hz to the mixer's rate";

    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    audio().prepareEffect("sound/packed.m4a");
    ASSERT_TRUE(readyInTime("sound/packed.m4a"));
    unsigned id = audio().playEffect("sound/packed.m4a", true);
    ASSERT_NE(id, 0u);
    EXPECT_GT(recording.loudest(kToneSeconds * 2), kLoud);
}

TEST_F(AudioEngineTest, AConvertedCopyWhoseFileWasLeftOutStandsForIt) {
    // Makes sure of the starting point: only the ".wav" copy exists, so whatever plays below must
    // come from it.
    ASSERT_FALSE(fs::exists(Fixtures::get().path("sound/copy only.m4a")));
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    EXPECT_TRUE(audio().preloadEffect("sound/copy only.m4a"));
    audio().prepareEffect("sound/copy only.m4a");
    ASSERT_TRUE(readyInTime("sound/copy only.m4a"));
    unsigned id = audio().playEffect("sound/copy only.m4a", true);
    ASSERT_NE(id, 0u);
    EXPECT_GT(recording.loudest(kToneSeconds * 2), kLoud);
    EXPECT_EQ(audio().playEffect("sound/neither file nor copy.m4a", false), 0u) << "without either, nothing plays";
}

// --- music ------------------------------------------------------------------------------------

TEST_F(AudioEngineTest, ControlsOfTheMusicChangeWhatIsHeard) {
    struct Case {
        const char* what;
        std::function<void(const char* track)> act;
        bool heard;
        bool playing;
        bool paused;
    };
    const Case cases[] = {
        {"pause", [](const char*) { audio().pauseBackgroundMusic(); }, false, false, true},
        {"pause, resume",
         [](const char*) {
             audio().pauseBackgroundMusic();
             audio().resumeBackgroundMusic();
         },
         true, true, false},
        {"stop", [](const char*) { audio().stopBackgroundMusic(); }, false, false, false},
        {"stop, resume",
         [](const char*) {
             audio().stopBackgroundMusic();
             audio().resumeBackgroundMusic();
         },
         false, false, false},
        {"volume 0", [](const char*) { audio().setBackgroundMusicVolume(0.0f); }, false, true, false},
        {"volume 0, then 0.8",
         [](const char*) {
             // At 0.8 the tones peak near 3200, still far above kLoud, so the case checks that the
             // sound comes back and not how loud it is.
             audio().setBackgroundMusicVolume(0.0f);
             audio().setBackgroundMusicVolume(0.8f);
         },
         true, true, false},
        {"pause, play again",
         [](const char* track) {
             // Playing again must also end the pause, otherwise the track would be started and
             // stay silent.
             audio().pauseBackgroundMusic();
             audio().playBackgroundMusic(track);
         },
         true, true, false},
    };
    // Both kinds of file go through all the cases, since the mixer streams one and gets the other
    // already decoded.
    for (const char* track : {"sound/tone.mp3", "sound/tone.m4a"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(track) + ": " + c.what);
            Recording recording(outputFile());
            ASSERT_TRUE(recording.open());
            ASSERT_TRUE(audio().playBackgroundMusic(track));
            recording.skip(0.05);
            c.act(track);
            EXPECT_EQ(recording.loudest(kToneSeconds) > kLoud, c.heard);
            EXPECT_EQ(audio().isBackgroundMusicPlaying(), c.playing);
            EXPECT_EQ(audio().isBackgroundMusicPaused(), c.paused);
            audio().setEffectsVolume(1.0f);
            audio().setBackgroundMusicVolume(1.0f);
        }
    }
}

// The blip files sound for 0.6 s and are silent until 2 s.
TEST_F(AudioEngineTest, PlayingMusicAgainStartsItFromTheBeginningWhereResumeGoesOn) {
    for (const char* track : {"sound/blip.mp3", "sound/blip.m4a"}) {
        for (bool restart : {true, false}) {
            SCOPED_TRACE(std::string(track) + (restart ? ": played again" : ": paused and resumed"));
            Recording recording(outputFile());
            ASSERT_TRUE(recording.open());
            ASSERT_TRUE(audio().playBackgroundMusic(track, false));
            // Moves past the 0.6 s of sound into the silent part, so that what is heard next
            // depends only on where the track continues.
            recording.skip(0.8);
            ASSERT_LE(recording.loudest(0.1), kQuiet) << "the blip should be over";
            if (restart) {
                ASSERT_TRUE(audio().playBackgroundMusic(track, false));
            } else {
                audio().pauseBackgroundMusic();
                audio().resumeBackgroundMusic();
            }
            // By now the track has run for about 1.04 s, and this window ends near 1.38 s, before
            // the file's end at 2.0 s, so a resumed track stays silent. A restarted one is
            // measured between about 0.14 s and 0.34 s, within the blip.
            EXPECT_EQ(recording.loudest(0.2) > kLoud, restart);
        }
    }
}

TEST_F(AudioEngineTest, MusicPlayedOnceEndsAndANewTrackReplacesTheOld) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    ASSERT_TRUE(audio().playBackgroundMusic("sound/tone.m4a", false));
    recording.skip(kToneSeconds * 2);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Streamed and decoded tracks play on different mixer paths: each must silence the other.
    ASSERT_TRUE(audio().playBackgroundMusic("sound/tone.m4a"));
    ASSERT_TRUE(audio().playBackgroundMusic("sound/tone.mp3"));
    // Stops only once, after two plays. If the first track still ran on its own path, it would be
    // heard in the measurement that follows; the same is then tried with the files in the other
    // order.
    audio().stopBackgroundMusic();
    EXPECT_LE(recording.loudest(0.1), kQuiet);
    ASSERT_TRUE(audio().playBackgroundMusic("sound/tone.mp3"));
    ASSERT_TRUE(audio().playBackgroundMusic("sound/tone.m4a"));
    audio().stopBackgroundMusic();
    EXPECT_LE(recording.loudest(0.1), kQuiet);
}

// Effects and music share the mixer; the music's reserved channel must stay out of reach of the
// effect calls and the other way round. One side is muted, so only the other can be heard.
TEST_F(AudioEngineTest, EffectCallsLeaveTheMusicAloneAndMusicCallsTheEffects) {
    // Names the side that is left audible, which is also the side whose sound the case expects or
    // rules out.
    enum Heard { kMusic, kEffect };
    struct Case {
        const char* what;
        Heard side;
        std::function<void(unsigned effect)> act;
        bool heard;
    };
    const Case cases[] = {
        {"pause all effects", kMusic, [](unsigned) { audio().pauseAllEffects(); }, true},
        {"stop all effects", kMusic, [](unsigned) { audio().stopAllEffects(); }, true},
        {"pause the effect", kMusic, [](unsigned id) { audio().pauseEffect(id); }, true},
        {"stop the effect", kMusic, [](unsigned id) { audio().stopEffect(id); }, true},
        {"resume all effects while the music is paused", kMusic,
         [](unsigned) {
             // Pauses the effects first so that resuming them has something to do. The music was
             // paused by its own call and must stay so.
             audio().pauseAllEffects();
             audio().pauseBackgroundMusic();
             audio().resumeAllEffects();
         },
         false},
        {"effects volume up while the music is muted", kEffect,
         [](unsigned id) {
             // The audible effect is paused and the music plays at volume 0, so both are silent.
             // Sound would mean that the effects' volume had also reached the music.
             audio().pauseEffect(id);
             audio().setEffectsVolume(0.9f);
         },
         false},
        {"pause the music", kEffect, [](unsigned) { audio().pauseBackgroundMusic(); }, true},
        {"stop the music", kEffect, [](unsigned) { audio().stopBackgroundMusic(); }, true},
        {"play another track", kEffect, [](unsigned) { audio().playBackgroundMusic("sound/tone.ogg"); },
         true},
        {"resume the music while the effect is paused", kEffect,
         [](unsigned id) {
             // The reverse of resuming all effects: a resume of the music must not wake an effect
             // that was paused by its id.
             audio().pauseEffect(id);
             audio().resumeBackgroundMusic();
         },
         false},
        {"music volume up while the effects are muted", kMusic,
         [](unsigned) {
             // The music is stopped and the effect loops at volume 0. Any sound would show that
             // the music's volume had been applied to the effect.
             audio().stopBackgroundMusic();
             audio().setBackgroundMusicVolume(0.9f);
         },
         false},
    };
    for (const char* track : {"sound/tone.mp3", "sound/tone.m4a"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(track) + ": " + c.what);
            Recording recording(outputFile());
            ASSERT_TRUE(recording.open());
            // The volumes are set before anything starts, so the muted side is silent from its
            // first sample.
            audio().setBackgroundMusicVolume(c.side == kMusic ? 1.0f : 0.0f);
            audio().setEffectsVolume(c.side == kEffect ? 1.0f : 0.0f);
            ASSERT_TRUE(audio().playBackgroundMusic(track));
            unsigned id = audio().playEffect("sound/tone.wav", true);
            ASSERT_NE(id, 0u);
            recording.skip(0.05);
            c.act(id);
            EXPECT_EQ(recording.loudest(kToneSeconds) > kLoud, c.heard);
            audio().setEffectsVolume(1.0f);
            audio().setBackgroundMusicVolume(1.0f);
        }
    }
}

// --- trace, paths and failures ----------------------------------------------------------------

TEST_F(AudioEngineTest, TraceNamesEachFileAsTheGameGaveIt) {
    // The sink takes a function pointer and a user pointer, so the lambda captures nothing and
    // gets this vector back through the second argument.
    std::vector<std::string> lines;
    lark::Trace::setSink([](const std::string& line,
                            void* user) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                         &lines);
    Recording recording(outputFile());
    audio().playBackgroundMusic("sound/tone.mp3");
    audio().playEffect("sound/stir the tone.mp3");
    audio().playEffect("sound/tone.m4a", true);
    // Taken away before the lines are compared and before the vector goes out of scope, so no
    // later trace line can be written to it.
    lark::Trace::setSink(nullptr, nullptr);
    // Each line is the kind of sound, a space and the path as given, which is why "sound" appears
    // twice for effects. The order is that of the calls, and a looped effect is traced like any
    // other.
    EXPECT_EQ(lines, (std::vector<std::string>{"music sound/tone.mp3", "sound sound/stir the tone.mp3",
                                               "sound sound/tone.m4a"}));
}

TEST_F(AudioEngineTest, RelativePathsAreResourcesAndAbsoluteOnesAreTakenAsGiven) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    EXPECT_NE(audio().playEffect("sound/tone.wav"), 0u);
    EXPECT_NE(audio().playEffect(Fixtures::get().path("sound/tone.ogg")), 0u);
    // With the root moved into the sound folder, "tone.mp3" is found, while "sound/tone.mp3" would
    // now have to lie in a folder "sound" inside it, which doesn't exist.
    lark::FileUtils::instance()->setResourceRoot(Fixtures::get().path("sound"));
    EXPECT_NE(audio().playEffect("tone.mp3"), 0u);
    EXPECT_EQ(audio().playEffect("sound/tone.mp3"), 0u);
    EXPECT_FALSE(audio().playBackgroundMusic("sound/tone.m4a"));
    EXPECT_TRUE(audio().playBackgroundMusic("tone.m4a"));
}

TEST_F(AudioEngineTest, UnplayableFilesGiveNoIdAndALogLineNamingThem) {
    Recording recording(outputFile());
    ASSERT_TRUE(recording.open());
    // Pairs a missing file with an unreadable one for both kinds, so the failure is met when
    // opening and when decoding, with and without the decoder program.
    for (const char* name :
         {"sound/missing.mp3", "sound/missing.m4a", "sound/garbage.mp3", "sound/garbage.m4a"}) {
        SCOPED_TRACE(name);
        ::testing::internal::CaptureStderr();
        unsigned id = audio().playEffect(name);
        bool preloaded = audio().preloadEffect(name);
        bool music = audio().playBackgroundMusic(name);
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(id, 0u);
        EXPECT_FALSE(preloaded);
        EXPECT_FALSE(music);
        EXPECT_FALSE(audio().isBackgroundMusicPlaying());
        // The three calls share one capture, so the name has to appear at least once among them,
        // not once for each.
        EXPECT_NE(log.find(name), std::string::npos) << log;
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(audio().playEffect(""), 0u);
    EXPECT_FALSE(audio().playBackgroundMusic(""));
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    // Neither number is an id this test was given. The controls must ignore them without touching
    // anything else.
    for (unsigned id : {0u, 12345u}) {
        audio().pauseEffect(id);
        audio().resumeEffect(id);
        audio().stopEffect(id);
        EXPECT_FALSE(audio().isEffectPlaying(id));
    }
    EXPECT_NE(audio().playEffect("sound/tone.mp3"), 0u) << "a failure leaves the engine working";
}

TEST_F(AudioEngineTest, WithoutAnAudioDeviceEverythingIsAHarmlessNoOp) {
    // Shut down first, so that the next use tries to open a device with the driver named below
    // instead of keeping one already open.
    audio().shutdown();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ::testing::internal::CaptureStderr();
    // The first use, and so the attempt to open the device, falls inside the capture, where the
    // message about it is looked for.
    EXPECT_FALSE(audio().hasDevice());
    unsigned id = audio().playEffect("sound/tone.mp3", true);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("sound is off"), std::string::npos) << log;
    EXPECT_NE(id, 0u) << "the game keeps its ids even when nothing can be heard";
    EXPECT_NE(audio().playEffect("sound/tone.mp3"), id);
    // The file is still looked for without a device, so a missing one gives 0 here just as it does
    // when sound is on.
    EXPECT_EQ(audio().playEffect("sound/missing.mp3"), 0u);
    EXPECT_FALSE(audio().isEffectPlaying(id));
    audio().pauseEffect(id);
    audio().resumeAllEffects();
    audio().stopAllEffects();
    // True because the track exists, although isBackgroundMusicPlaying() stays false below: the
    // result tells whether the file could be used, not whether anything is heard.
    EXPECT_TRUE(audio().playBackgroundMusic("sound/tone.m4a"));
    EXPECT_FALSE(audio().playBackgroundMusic("sound/missing.m4a"));
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().setBackgroundMusicVolume(0.8f);
    // A volume is remembered without a device too, so a game that reads its setting back gets what
    // it stored.
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.8f);
    audio().shutdown();
}

TEST_F(AudioEngineTest, VolumesAreKeptWithinZeroAndOne) {
    struct Case {
        float given;
        float kept;
    };
    // Values outside the range move to the nearer end: 2 becomes 1 and -1 becomes 0. NaN compares
    // false with both ends, so a plain clamp would let it through; it has to come out as 0.
    for (Case c : {Case{0.8f, 0.8f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(c.given);
        audio().setEffectsVolume(c.given);
        audio().setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(audio().effectsVolume(), c.kept);
        EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), c.kept);
    }
}

}  // namespace
