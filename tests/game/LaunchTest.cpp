// The application object: the launch sequence, and the way to the background and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontScreensStage.h"
#include "audio/AudioEngine.h"
#include "base/Array.h"
#include "input/KeypadDispatcher.h"
#include "keepsakes/FavManager.h"
#include "scene/Director.h"
#include "shell/AppDelegate.h"
#include "shell/GameController.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/SoundPlayer.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"
#include "support/PlistValue.h"
#include "support/PropertyList.h"

namespace {

using lark::AudioEngine;

// Runs the application object without a host and follows the launch, the way to the background and
// the return through a shared trace of scenes, music, sounds and written files. The fixture adds
// its own "posted" line to that trace, so the order of unlike events can be read from positions in
// one list. Tests prepare the view, files or settings first, then call `run()`, then step frames,
// since the first scene shows up only once a frame has run. Those that look at one later step
// clear the trace just before it.
const char* const kMusic = "sound/bg_plimo033.mp3";

class Launch : public fronttest::FrontStage {
protected:
    void SetUp() override {
        FrontStage::SetUp();
        // The router must be installed by the launch itself.
        lark::KeypadDispatcher::instance()->removeListener(KeypadDispatchCenter::getInstance());
        // The sounds of this test; the scenes' pictures are not needed to follow the sequence.
        for (const char* name : {kMusic, "sound/fry.m4a"}) fronttest::writeTone(scratch_.path() + "res/" + name, 3.0);
        // Only the two tones exist under this root, so the scenes run without their pictures.
        lark::FileUtils::instance()->setResourceRoot(scratch_.path() + "res");
        AudioEngine::instance().stopBackgroundMusic();
        // Despite its name, the tests expect this notification on the way to the background and
        // not on the return. `this` is the key by which TearDown removes the observer.
        lark::NotificationCenter::instance()->addObserver(this, "ApplicationWillEnterForeground",
                                                          [this](lark::Ref*) { trace_.push_back("posted"); });
    }
    void TearDown() override {
        // The callback writes to this fixture's trace, so it must be gone before the fixture is.
        lark::NotificationCenter::instance()->removeAllObservers(this);
        SoundPlayer::getInstance()->stopfryGroundMusic();
        AudioEngine::instance().stopAllEffects();
        AudioEngine::instance().stopBackgroundMusic();
        FrontStage::TearDown();
    }

    /// Position of a trace line, or -1.
    int lineAt(const std::string& line) const {
        // The first match wins, so a line traced twice reports its earlier place.
        for (size_t i = 0; i < trace_.size(); ++i)
            if (trace_[i] == line) return static_cast<int>(i);
        return -1;
    }

    // The same file serves both ways: a test writes it before the launch to be loaded, or reads it
    // after the app has gone to the background.
    std::string indexPath() const { return lark::FileUtils::instance()->writablePath() + "favadata.plist"; }

    // Launched by the test bodies and not by SetUp, so that a test can take away the view or write
    // files beforehand.
    AppDelegate app_;
};

TEST_F(Launch, FitsTheDesignAreaToTheScreenWithoutBorders) {
    struct Case {
        float frameWidth, frameHeight, designWidth, designHeight;
    };
    // The second screen is wider than its design area: 1920 / 1365.3334 = 1.40625 across against
    // 1080 / 1024 = 1.055 up. Filling it without borders takes the larger scale, which leaves 1080
    // / 1.40625 = 768 of the 1024 units of height in view.
    const Case cases[] = {{2048, 1536, 1024, 768}, {1920, 1080, 1365.3334f, 1024}, {1024, 768, 1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << " x " << c.frameHeight);
        lark::Director::instance()->reset();
        // The frame size must be set before `run()`, which chooses the design size from it.
        view_.setFrameSize(c.frameWidth, c.frameHeight);
        AppDelegate app;
        ASSERT_EQ(app.run(), 0);
        EXPECT_NEAR(view_.designResolutionSize().width, c.designWidth, 1e-3);
        EXPECT_NEAR(view_.designResolutionSize().height, c.designHeight, 1e-3);
        EXPECT_EQ(view_.resolutionPolicy(), lark::ResolutionPolicy::NoBorder);
    }
}

TEST_F(Launch, WithoutAViewNothingIsLaunched) {
    lark::Director::instance()->setView(nullptr);
    EXPECT_EQ(app_.run(), 1);
    EXPECT_EQ(lark::Director::instance()->runningScene(), nullptr);
    // No music line either, so the missing view is noticed before the music would start.
    EXPECT_EQ(lineAt(std::string("music ") + kMusic), -1);
}

TEST_F(Launch, SetsTheFrameLoopRoutesTheKeysStartsTheMusicAndShowsTheLoadingScreen) {
    auto* director = lark::Director::instance();
    // A value far from the expected one, so that the 1/60 s below can only come from the launch.
    director->setAnimationInterval(0.5);
    ASSERT_EQ(app_.run(), 0);

    EXPECT_EQ(director->animationInterval(), 0.016666666666666666);
    EXPECT_TRUE(lark::KeypadDispatcher::instance()->hasListener(KeypadDispatchCenter::getInstance()));
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());

    frames(1);
    EXPECT_EQ(runningLayer(), "LoadingPage");
    int music = lineAt(std::string("music ") + kMusic);
    int loading = lineAt("scene LoadingPage");
    // Needed before the comparison: a missing music line gives -1, which would pass as "before the
    // loading screen".
    ASSERT_GE(music, 0);
    EXPECT_LT(music, loading);
}

TEST_F(Launch, LoadsTheFavoritesIndexKeptByTheLastRun) {
    lark::PlistValue index = lark::PlistValue::dict();
    // The names run against the keys: sorting by file name would put fav_0.png first, while the
    // index puts fav_1.png first.
    index.set("1", lark::PlistValue("fav_1.png"));
    index.set("2", lark::PlistValue("fav_0.png"));
    ASSERT_TRUE(lark::writePlistFile(indexPath(), index));
    // No host here: the photos lie under the writable directory.
    const std::string folder = lark::FileUtils::instance()->writablePath() + "velpinox/favorite/";
    ASSERT_TRUE(lark::FileUtils::instance()->createDirectory(folder));
    for (const char* name : {"fav_0.png", "fav_1.png"})
        ASSERT_TRUE(lark::FileUtils::instance()->writeFileAtomically(folder + name, std::string("photo")));
    ASSERT_EQ(app_.run(), 0);
    lark::Array* favs = FavManager::getInstance()->getAllFavs();
    // Stops here on a wrong count, before the first entry is taken from the array.
    ASSERT_EQ(favs->count(), 2u);
    EXPECT_EQ(static_cast<FavItem*>(favs->objectAtIndex(0))->getName(), "fav_1.png") << "in the index's order";
}

TEST_F(Launch, TheMainMenuFollowsTheLoadingScreenAfterOneAndAHalfSeconds) {
    ASSERT_EQ(app_.run(), 0);
    frames(1);   // the loading screen enters; its 1.5 s start here
    // At 60 frames a second, 88 frames are 1.467 s, just short of the change; the two after them
    // complete 1.5 s.
    frames(88);
    EXPECT_EQ(runningLayer(), "LoadingPage");
    frames(2);
    EXPECT_EQ(runningLayer(), "MainMenu");
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"LoadingPage", "MainMenu"}));
}

TEST_F(Launch, GoingToTheBackgroundStopsTheFramesSavesTheFavoritesPausesTheMusicThenPosts) {
    ASSERT_EQ(app_.run(), 0);
    frames(1);
    // Drops the lines of the launch, so the whole trace can be compared below.
    trace_.clear();

    app_.applicationDidEnterBackground();
    EXPECT_FALSE(lark::Director::instance()->isAnimating());
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPaused());
    lark::PlistValue index;
    ASSERT_TRUE(lark::readPlistFile(indexPath(), index)) << "the favorites index was written";
    EXPECT_TRUE(index.isDict());
    // With no favorites the index is still written, as an empty dictionary.
    EXPECT_EQ(index.size(), 0u);
    // The file line comes first: the favorites are already on disk when observers hear of the
    // change. Nothing else may be traced.
    EXPECT_EQ(trace_, (std::vector<std::string>{"file " + indexPath(), "posted"}));

    // The frame loop stands still: the loading screen's 1.5 s do not run out.
    frames(120);
    EXPECT_EQ(runningLayer(), "LoadingPage");
}

TEST_F(Launch, ComingBackStartsTheFramesAndTheMusicOverFromItsStart) {
    ASSERT_EQ(app_.run(), 0);
    frames(1);
    app_.applicationDidEnterBackground();
    trace_.clear();
    app_.applicationWillEnterForeground();
    EXPECT_TRUE(lark::Director::instance()->isAnimating());
    EXPECT_TRUE(AudioEngine::instance().isBackgroundMusicPlaying());
    EXPECT_FALSE(AudioEngine::instance().isBackgroundMusicPaused());
    // A resumed track would leave no new music line; this one shows it was played from the start.
    EXPECT_EQ(traced("music"), std::vector<std::string>{kMusic}) << "the track is started again";
    EXPECT_EQ(lineAt("posted"), -1) << "nothing is posted on the way back";
}

TEST_F(Launch, AFryingLoopIsPausedInTheBackgroundAndStartedAgainOnReturn) {
    ASSERT_EQ(app_.run(), 0);
    frames(1);
    SoundPlayer* sound = SoundPlayer::getInstance();
    sound->startFryGroundMusic();
    unsigned fry = sound->getFryingEffectId();
    // An id of 0 would mean there is no frying sound to follow.
    ASSERT_NE(fry, 0u);

    app_.applicationDidEnterBackground();
    EXPECT_TRUE(AudioEngine::instance().isEffectPaused(fry));
    app_.applicationWillEnterForeground();
    // The trace was not cleared here, so the first line is the start above and the second the one
    // made on return.
    EXPECT_EQ(traced("sound"), (std::vector<std::string>{"sound/fry.m4a", "sound/fry.m4a"}));
    // The id taken before the pause stays paused: the return plays a new effect and does not
    // resume the old one.
    EXPECT_TRUE(AudioEngine::instance().isEffectPaused(fry));
}

}  // namespace

namespace {

TEST_F(Launch, TheShowcaseChoiceStartsOnTheKitShowcaseAndNothingLeadsOnFromIt) {
    AppDelegate::setStartsOnShowcase(true);
    // The choice is static and outlives the test. A destructor puts it back even when the ASSERT
    // below leaves the body early, so later tests start on the loading screen again.
    struct Restore {
        ~Restore() { AppDelegate::setStartsOnShowcase(false); }
    } restore;
    ASSERT_EQ(app_.run(), 0);
    frames(1);
    EXPECT_EQ(runningLayer(), "KitShowcase");
    EXPECT_EQ(lineAt("scene LoadingPage"), -1);
    // 180 frames are 3 s, twice the loading screen's wait.
    frames(180);   // long past the loading screen's time
    EXPECT_EQ(runningLayer(), "KitShowcase");
    EXPECT_GE(lineAt("scene KitShowcase"), 0);
}

TEST_F(Launch, WithoutTheShowcaseChoiceTheGameStartsOnItsLoadingScreen) {
    // Checks the starting value itself, which also depends on the test above having put the choice
    // back when both run in one process.
    EXPECT_FALSE(AppDelegate::startsOnShowcase());
    ASSERT_EQ(app_.run(), 0);
    frames(1);
    EXPECT_EQ(runningLayer(), "LoadingPage");
}

}  // namespace
