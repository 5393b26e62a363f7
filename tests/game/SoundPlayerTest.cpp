// The sound player over the real audio engine (SDL's dummy driver): switches and volumes,
// and the frying and stirring loops across the background and back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FrontScreensStage.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "shell/SoundPlayer.h"
#include "support/FileUtils.h"
#include "support/Settings.h"

namespace {

using fronttest::ScratchDir;
using lark::AudioEngine;

// A player made from the settings as they are now, as a new process would make it.
struct FreshPlayer : SoundPlayer {};

// Drives a SoundPlayer and reads the outcome from the engine's volumes and effect states, the
// collected trace lines and the stored settings. SetUp() writes a tone for each name listed here,
// points the file lookup at them, silences the engine and starts the trace; each test then makes
// its own FreshPlayer, once any settings it should read are stored. The engine, the file lookup
// and the trace sink are shared between tests, so TearDown() quiets or restores them. Effect ids
// tie the checks together, since a loop is followed by the id the player holds for it.
const char* const kSounds[] = {
    "sound/bg_plimo033.mp3", "sound/fry.m4a",    "sound/stir the batter.mp3",
    "sound/select.mp3",      "sound/start.mp3",  "sound/next.mp3",
    "sound/shovel.mp3",
};

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fronttest::useDummyAudio();
        fronttest::useFreshWritableDir(scratch_);
        // Long enough that a one-shot effect is still sounding when a test looks at it.
        for (const char* name : kSounds) fronttest::writeTone(scratch_.path() + "res/" + name, 3.0);
        files_ = lark::FileUtils::instance();
        // The resource root is shared by the whole process; it is kept here so that TearDown() can
        // put it back.
        savedRoot_ = files_->resourceRoot();
        files_->setResourceRoot(scratch_.path() + "res");
        // A fatal failure in SetUp() skips the test body, so no test goes on to judge playing
        // states without a device.
        ASSERT_TRUE(audio().hasDevice()) << "the dummy audio driver did not open";
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        // Set last, so that nothing from the preparation gets into trace_.
        lark::Trace::setSink(&SoundPlayerTest::collect, this);
    }

    void TearDown() override {
        // The sink holds a plain pointer to this fixture, which is destroyed after the test, so it
        // has to be cleared before then.
        lark::Trace::setSink(nullptr, nullptr);
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        files_->setResourceRoot(savedRoot_);
    }

    static AudioEngine& audio() { return AudioEngine::instance(); }

    // Counts the lines equal to the whole text; each comparison adds 0 or 1.
    int traced(const std::string& line) const {
        int n = 0;
        for (const std::string& l : trace_) n += l == line;
        return n;
    }

    /// How many of the effects started after `after` (and before now) are sounding. Ids are
    /// handed out in increasing order, so they lie between `after` and a probe taken now.
    int soundingSince(unsigned after) {
        // The probe is stopped at once and serves only as an upper bound. With after = 5 and two
        // effects started since, the probe is 8 and the loop looks at 6 and 7, leaving out both
        // ends. A paused effect does not count as sounding.
        unsigned probe = audio().playEffect("sound/next.mp3");
        audio().stopEffect(probe);
        int sounding = 0;
        for (unsigned id = after + 1; id < probe; ++id) sounding += audio().isEffectPlaying(id);
        return sounding;
    }

    ScratchDir scratch_;
    lark::FileUtils* files_ = nullptr;
    std::string savedRoot_;
    std::vector<std::string> trace_;

private:
    // The sink is a plain function with a user pointer, so this is static and gets the fixture
    // back from the pointer given to setSink().
    static void collect(const std::string& line, void* user) {
        static_cast<SoundPlayerTest*>(user)->trace_.push_back(line);
    }
};

TEST_F(SoundPlayerTest, FirstStartHasBothSwitchesOnAtFullVolumes) {
    FreshPlayer player;
    EXPECT_TRUE(player.isMusicOpen());
    EXPECT_TRUE(player.isSoundOpen());
    // The music's full volume is 0.8, not 1.
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
    EXPECT_EQ(player.getFryingEffectId(), 0u);
    EXPECT_EQ(player.getStirringEffectId(), 0u);
}

TEST_F(SoundPlayerTest, SwitchesAreReadFromTheSettings) {
    struct Case {
        bool music, sound;
        float musicVolume, effectsVolume;
    };
    for (Case c : {Case{false, true, 0, 1}, Case{true, false, 0.8f, 0}, Case{false, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << ", sound " << c.sound);
        // Both settings are stored before the player is made, because it takes its switches from
        // them at construction.
        lark::Settings::instance()->setBool("isMusicOpen", c.music);
        lark::Settings::instance()->setBool("isSoundOpen", c.sound);
        FreshPlayer player;
        EXPECT_EQ(player.isMusicOpen(), c.music);
        EXPECT_EQ(player.isSoundOpen(), c.sound);
        EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(audio().effectsVolume(), c.effectsVolume);
    }
}

TEST_F(SoundPlayerTest, EachSwitchIsPersistedAtOnceAndSetsBothVolumes) {
    FreshPlayer player;
    struct Step {
        void (SoundPlayer::*press)();
        const char* key;
        bool music, sound;
    };
    // From both on, the steps go through off/on, off/off, on/off and on/on (music/sound). Each
    // press therefore changes one switch while the other, in either state, has to stay as it was.
    const Step steps[] = {
        {&SoundPlayer::switchMusic, "isMusicOpen", false, true},
        {&SoundPlayer::switchSound, "isSoundOpen", false, false},
        {&SoundPlayer::switchMusic, "isMusicOpen", true, false},
        {&SoundPlayer::switchSound, "isSoundOpen", true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        (player.*s.press)();
        EXPECT_EQ(player.isMusicOpen(), s.music);
        EXPECT_EQ(player.isSoundOpen(), s.sound);
        EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), s.music ? 0.8f : 0.0f);
        EXPECT_FLOAT_EQ(audio().effectsVolume(), s.sound ? 1.0f : 0.0f);
        // The value this step should have stored, for the one key it pressed.
        bool now = std::string(s.key) == "isMusicOpen" ? s.music : s.sound;
        lark::Settings::instance()->reload();   // what is on disk, as after a kill
        ASSERT_TRUE(lark::Settings::instance()->hasKey(s.key));
        // The fallback is the opposite of the expected value, so a setting that cannot be read
        // fails here instead of passing by its default.
        EXPECT_EQ(lark::Settings::instance()->getBool(s.key, !now), now);
    }
    // Each switch was pressed twice, once to each value, so one line per value means one store per
    // press.
    EXPECT_EQ(traced("setting isMusicOpen false"), 1);
    EXPECT_EQ(traced("setting isSoundOpen true"), 1);
}

TEST_F(SoundPlayerTest, TheMusicIsTheGamesTrackLoopedFromItsStart) {
    FreshPlayer player;
    player.playBackGroundMusic();
    EXPECT_EQ(traced("music sound/bg_plimo033.mp3"), 1);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    player.pauseBackGroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPaused());
}

TEST_F(SoundPlayerTest, MutedMusicStartedAgainStaysSilentUntilSwitchedOnWithoutRestarting) {
    FreshPlayer player;
    player.playBackGroundMusic();
    player.switchMusic();
    player.pauseBackGroundMusic();   // the background
    player.playBackGroundMusic();    // and back
    // Muting does not keep the track from being started: the return from the background starts it
    // a second time, at volume 0.
    EXPECT_EQ(traced("music sound/bg_plimo033.mp3"), 2);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.0f);

    player.switchMusic();
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.8f);
    EXPECT_EQ(traced("music sound/bg_plimo033.mp3"), 2) << "switching on does not restart the track";
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(SoundPlayerTest, OneShotEffectsPlayTheirFilesOnceAndHoldNoId) {
    FreshPlayer player;
    player.selectGroundMusic();
    player.playPlayClickedEffect();
    player.playNextClickedEffect();
    EXPECT_EQ(traced("sound sound/select.mp3"), 1);
    EXPECT_EQ(traced("sound sound/start.mp3"), 1);
    EXPECT_EQ(traced("sound sound/next.mp3"), 1);
    // The held ids are for loops alone. If a one-shot left its id there, the methods that stop a
    // loop would take it for one.
    EXPECT_EQ(player.getFryingEffectId(), 0u);
    EXPECT_EQ(player.getStirringEffectId(), 0u);
}

TEST_F(SoundPlayerTest, TheShovelPlaysItsOwnEffectOnceAndFollowsTheSoundSwitch) {
    FreshPlayer player;
    // An effect started and stopped at once, only to learn the current id; whatever the shovel
    // starts gets a higher one.
    unsigned mark = audio().playEffect("sound/next.mp3");
    audio().stopEffect(mark);
    player.shovelGroundMusic();
    EXPECT_EQ(traced("sound sound/shovel.mp3"), 1);
    EXPECT_EQ(soundingSince(mark), 1);
    EXPECT_EQ(player.getFryingEffectId(), 0u);

    player.switchSound();
    player.shovelGroundMusic();
    // The sound switch works through the volume alone, so the effect is started and traced even
    // when nobody can hear it.
    EXPECT_EQ(traced("sound sound/shovel.mp3"), 2) << "it still plays, at the muted volume";
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.0f);
    player.switchSound();
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
}

TEST_F(SoundPlayerTest, StoppingTheFryingSilencesEveryEffect) {
    FreshPlayer player;
    player.startFryGroundMusic();
    unsigned fry = player.getFryingEffectId();
    ASSERT_NE(fry, 0u);
    EXPECT_TRUE(audio().isEffectPlaying(fry));
    // A bystander that has nothing to do with the frying, to show how far the stop reaches.
    unsigned chime = audio().playEffect("sound/select.mp3");
    ASSERT_TRUE(audio().isEffectPlaying(chime));

    player.stopfryGroundMusic();
    EXPECT_EQ(player.getFryingEffectId(), 0u);
    EXPECT_FALSE(audio().isEffectPlaying(fry));
    EXPECT_FALSE(audio().isEffectPlaying(chime)) << "a one-shot effect is cut too";
}

TEST_F(SoundPlayerTest, StoppingTheFryingWithoutALoopLeavesOtherEffectsAlone) {
    FreshPlayer player;
    unsigned chime = audio().playEffect("sound/select.mp3");
    // No loop was started, so the held id is 0 and the call does nothing. The stop that silences
    // every effect happens only while a loop is held.
    player.stopfryGroundMusic();
    EXPECT_TRUE(audio().isEffectPlaying(chime));
}

TEST_F(SoundPlayerTest, AFryingLoopStartedTwiceKeepsTheSecondIdAndOneStopEndsBoth) {
    FreshPlayer player;
    player.startFryGroundMusic();
    unsigned first = player.getFryingEffectId();
    // The second start overwrites the held id, and after it the player has no id for the first
    // loop. That loop can still be ended only because stopping the frying silences every effect.
    player.startFryGroundMusic();
    unsigned second = player.getFryingEffectId();
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio().isEffectPlaying(first));
    EXPECT_TRUE(audio().isEffectPlaying(second));

    player.stopfryGroundMusic();
    EXPECT_FALSE(audio().isEffectPlaying(first));
    EXPECT_FALSE(audio().isEffectPlaying(second));
}

TEST_F(SoundPlayerTest, FryingAcrossTheBackgroundPausesTheLoopAndReturnsWithOneLoopSounding) {
    FreshPlayer player;
    player.startFryGroundMusic();
    unsigned fry = player.getFryingEffectId();
    unsigned chime = audio().playEffect("sound/select.mp3");

    player.stopAllEffect();   // to the background
    EXPECT_EQ(player.getFryingEffectId(), fry);
    EXPECT_TRUE(audio().isEffectPaused(fry));
    EXPECT_TRUE(audio().isEffectPlaying(chime)) << "only the frying loop is paused";
    // Besides ending the chime, this frees its id to serve as the mark for soundingSince(): the
    // loops started later have higher ids, while fry lies below it and is checked by itself.
    audio().stopEffect(chime);

    // The return starts a new loop and holds its id instead of resuming the paused one, hence the
    // second trace line for the same file.
    player.resumeAllEffect();   // and back
    unsigned again = player.getFryingEffectId();
    EXPECT_NE(again, fry) << "the sounding loop is the one held";
    EXPECT_EQ(traced("sound sound/fry.m4a"), 2);
    EXPECT_TRUE(audio().isEffectPaused(fry)) << "the paused loop stays paused";
    EXPECT_EQ(soundingSince(chime), 1) << "exactly one frying loop is audible";

    player.stopAllEffect();   // a second trip to the background
    // The loop paused is the one held now, so each trip leaves another paused loop behind.
    EXPECT_TRUE(audio().isEffectPaused(again));
    EXPECT_EQ(soundingSince(chime), 0) << "nothing sizzles in the background";
    player.resumeAllEffect();
    EXPECT_EQ(soundingSince(chime), 1) << "still exactly one loop after any number of trips";

    player.stopfryGroundMusic();
    EXPECT_EQ(player.getFryingEffectId(), 0u);
    // Neither paused nor playing: the stop also ends the loops left paused by earlier trips, whose
    // ids the player no longer holds.
    EXPECT_FALSE(audio().isEffectPaused(fry));
    EXPECT_FALSE(audio().isEffectPlaying(fry));
    EXPECT_EQ(soundingSince(chime), 0);
}

TEST_F(SoundPlayerTest, StirringAcrossTheBackgroundIsStoppedAndNotRestartedButItsIdIsKept) {
    FreshPlayer player;
    player.striGroundMusic();
    unsigned stir = player.getStirringEffectId();
    ASSERT_NE(stir, 0u);
    EXPECT_TRUE(audio().isEffectPlaying(stir));

    player.stopAllEffect();
    // Unlike the frying loop, this one is stopped and not paused, so there is nothing to resume.
    EXPECT_FALSE(audio().isEffectPlaying(stir));
    EXPECT_FALSE(audio().isEffectPaused(stir));
    // A stirring id other than 0 therefore does not mean that the loop is sounding.
    EXPECT_EQ(player.getStirringEffectId(), stir);

    player.resumeAllEffect();
    EXPECT_EQ(traced("sound sound/stir the batter.mp3"), 1);
    EXPECT_EQ(soundingSince(stir), 0);

    // The loop is already over; the call still sets the held id back to 0.
    player.stopStriGroundMusic();
    EXPECT_EQ(player.getStirringEffectId(), 0u);
}

TEST_F(SoundPlayerTest, StoppingTheStirringStopsOnlyThatLoop) {
    FreshPlayer player;
    player.startFryGroundMusic();
    player.striGroundMusic();
    unsigned stir = player.getStirringEffectId();
    // The stirring is stopped by its own id, so the frying loop goes on, whereas stopping the
    // frying would have ended both.
    player.stopStriGroundMusic();
    EXPECT_FALSE(audio().isEffectPlaying(stir));
    EXPECT_TRUE(audio().isEffectPlaying(player.getFryingEffectId()));
    EXPECT_EQ(player.getStirringEffectId(), 0u);
}

TEST_F(SoundPlayerTest, ALoopStartedWhileMutedPlaysSilentlyAndIsHeardWhenSwitchedOn) {
    FreshPlayer player;
    player.switchSound();
    player.startFryGroundMusic();
    unsigned fry = player.getFryingEffectId();
    EXPECT_TRUE(audio().isEffectPlaying(fry));
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.0f);
    player.switchSound();
    // The same id is still playing: switching on only raises the volume, and the loop is not
    // started again.
    EXPECT_TRUE(audio().isEffectPlaying(fry));
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 1.0f);
}

}  // namespace
