// The loading and welcome screens, the main menu and its settings panel, played headless with
// the game's pictures and fingers through the touch dispatcher.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "FrontScreensStage.h"
#include "audio/AudioEngine.h"
#include "front/LoadingPage.h"
#include "front/MainMenu.h"
#include "front/WelcomeLayer.h"
#include "input/TouchDispatcher.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "shell/GameController.h"
#include "shell/MyDialog.h"
#include "shell/SettingLayer.h"
#include "shell/SoundPlayer.h"
#include "support/Settings.h"
#include "ui/Menu.h"
#include "ui/MenuItem.h"
#include "utils/KelVisibleRect.h"
#include "utils/SMMenu.h"

namespace {

using namespaceKel::KelVisibleRect;

// Frame counts in these tests come from this rate, so one frame stands for a sixtieth of a second.
constexpr int kFramesPerSecond = 60;

// Rounds to the nearest frame instead of cutting off, because a product such as 0.3 * 60 may land
// a hair under 18 and would then lose a frame. 1.5 s gives 90 frames, and 1.05 s less one sixtieth
// gives 62.
int framesFor(double seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

// The fixture adds ways to find what lies over a layer and to put the sound switches in a known
// state. FrontStage::SetUp has already pointed the settings at the scratch folder and reread them
// before a test body runs.
class FrontScreens : public fronttest::FrontStage {
protected:
    // The controller is reached through getInstance and outlives a test, so the items it holds are
    // dropped here, before the base class takes the stage down. Otherwise they would carry over
    // into the next test.
    void TearDown() override {
        GameController::getInstance()->clearTakenItems();
        FrontStage::TearDown();
    }

    /// The main menu, shown by the controller as the loading screen or a "yes" shows it.
    MainMenu* showMainMenu(bool fromLoading) {
        GameController::getInstance()->runMainScene(fromLoading);
        // The new scene takes over on the next frame, so the running layer can be asked for only
        // after this step.
        frames(1);
        MainMenu* menu = runningAs<MainMenu>();
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // and the null is still returned. Callers that may meet it check the pointer themselves.
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    /// The settings panel over the menu, or null.
    static SettingLayer* settingsOver(MainMenu* menu) {
        // Looks at direct children only and returns the first match, so it cannot tell one panel
        // from two. It finds a panel that is still shrinking, as that one remains a child until it
        // is removed.
        for (lark::Node* child : menu->children())
            if (auto* panel = dynamic_cast<SettingLayer*>(child)) return panel;
        return nullptr;
    }
    // Takes any layer, since the welcome screen and the menu both open the confirmation as a
    // direct child. Null means that no dialog is open.
    static MyDialog* dialogOver(lark::Node* layer) {
        for (lark::Node* child : layer->children())
            if (auto* dialog = dynamic_cast<MyDialog*>(child)) return dialog;
        return nullptr;
    }

    /// The sound player's music switch set to `on`.
    static void setMusic(bool on) {
        // switchMusic only flips the state, so it is called just when the current state differs.
        // Asking twice for the same value leaves the switch alone.
        if (SoundPlayer::getInstance()->isMusicOpen() != on) SoundPlayer::getInstance()->switchMusic();
    }
    // Works as setMusic does, for the sound effects. A test that turns them off puts them back on
    // at its end, because the player is shared.
    static void setSound(bool on) {
        if (SoundPlayer::getInstance()->isSoundOpen() != on) SoundPlayer::getInstance()->switchSound();
    }
};

// --- loading screen ------------------------------------------------------------------------

TEST_F(FrontScreens, TheLoadingScreenHandsOverToTheSlidingMainMenuAfterOneAndAHalfSeconds) {
    GameController::getInstance()->runLoadingPage();
    frames(1);   // built and entered: the 1.5 s start
    ASSERT_EQ(runningLayer(), "LoadingPage");
    EXPECT_TRUE(shows(runningAs<LoadingPage>()->getBgSprite(), "loading/default_loading.jpg"));

    // 1.5 s is 90 frames. One has run, and 88 more make 89, the last moment at which the page must
    // still be there.
    frames(framesFor(1.5) - 2);
    EXPECT_EQ(runningLayer(), "LoadingPage");
    // These two frames make 91 in all, one past the due time, so the check does not hang on the
    // exact frame of the change.
    frames(2);
    MainMenu* menu = runningAs<MainMenu>();
    ASSERT_NE(menu, nullptr);
    // Read as soon as the menu arrives, because the slide soon moves the character from its
    // starting place.
    lark::Vec2 outside = menu->getCharacter()->position();
    EXPECT_LT(outside.x, KelVisibleRect::getOriginalPoint().x) << "it follows the loading screen: it slides in";
    // The whole list is compared, so a second handover or a scene in between would fail here too.
    EXPECT_EQ(traced("scene"), (std::vector<std::string>{"LoadingPage", "MainMenu"}));
}

TEST_F(FrontScreens, TheLoadingScreenHasTheMenusPicturesDecodedAndTheMenuShowsEachOfThem) {
    auto* cache = lark::TextureCache::instance();
    GameController::getInstance()->runLoadingPage();
    frames(1);
    ASSERT_EQ(runningLayer(), "LoadingPage");
    // With an empty list both loops below would pass without checking a thing.
    ASSERT_FALSE(MainMenu::pictures().empty());
    for (const char* picture : MainMenu::pictures())
        EXPECT_NE(cache->textureForKey(picture), nullptr) << picture << " is asked for while the page shows";

    // With the frame already run this makes 91, enough for the menu to have replaced the page.
    frames(framesFor(1.5));
    ASSERT_NE(runningAs<MainMenu>(), nullptr);
    // The menu's entry drops pictures nothing shows: each one asked for early is still there.
    for (const char* picture : MainMenu::pictures())
        EXPECT_NE(cache->textureForKey(picture), nullptr) << picture << " is shown by the menu";
}

TEST_F(FrontScreens, TheLoadingScreenHasTheSoundsThatNeedADecoderDecodedBeforeATouchPlaysThem) {
    auto& audio = lark::AudioEngine::instance();
    ASSERT_TRUE(audio.hasDevice());
    // The count is pinned so that the loops below cannot run over an empty list, and so that a
    // changed list is noticed here.
    ASSERT_EQ(SoundPlayer::soundsDecodedAhead().size(), 2u) << "frying and eating";
    for (const char* sound : SoundPlayer::soundsDecodedAhead()) {
        // The engine is shared and may hold the sound from earlier, so it is unloaded first. The
        // check after it makes sure that readiness seen later comes from the loading page.
        audio.unloadEffect(sound);
        EXPECT_FALSE(audio.isEffectReady(sound));
    }
    GameController::getInstance()->runLoadingPage();
    frames(1);
    ASSERT_EQ(runningLayer(), "LoadingPage");
    // Decoded on the background threads while the page shows: the frames wait for nothing.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Both sounds share one deadline, 20 s in total. The wait is in real time and steps no frames,
    // so the page's own 1.5 s do not run on meanwhile.
    for (const char* sound : SoundPlayer::soundsDecodedAhead()) {
        // Ends on readiness or on the deadline, whichever is first. The expectation after the loop
        // tells the two apart and names the sound.
        while (!audio.isEffectReady(sound) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(audio.isEffectReady(sound)) << sound << " is ready for its first play";
    }
}

// --- welcome screen ------------------------------------------------------------------------

TEST_F(FrontScreens, TheWelcomeScreenSlidesTheCharacterInFadesTheTipsAndTurnsTheWindmill) {
    GameController::getInstance()->runWelcomeScene();
    frames(1);
    WelcomeLayer* welcome = runningAs<WelcomeLayer>();
    ASSERT_NE(welcome, nullptr);
    // The character's resting place, given in design coordinates and converted for the current
    // screen.
    const lark::Vec2 home = KelVisibleRect::getPosition(864, 251.5f);
    lark::Sprite* character = welcome->getCharacter();
    EXPECT_EQ(character->opacity(), 255);
    // One frame of the slide has already run. At an even pace 500 in 1 s is about 8.3 a frame,
    // which leaves some 491.7, so the bound is 490 and not 500.
    EXPECT_GT(character->position().x, home.x + 490) << "it starts 500 to the right";

    // One row of the timetable: a time in seconds and the opacity that each tip must have then.
    // Rows must stand in rising order of time, since the test only steps forward from one to the
    // next.
    struct Moment {
        double at;
        uint8_t tip1, tip2, tip3;
    };
    // Frame 1 was the first second's first sixtieth; each row is a time since the show.
    const Moment moments[] = {
        {1.05, 0, 0, 0}, {1.55, 255, 255, 0}, {1.75, 255, 255, 0}, {2.35, 255, 255, 255},
    };
    // Starts at one sixtieth because a frame has already been run. The first row then needs 62
    // frames and the second, half a second later, 30.
    double now = 1.0 / kFramesPerSecond;
    for (const Moment& m : moments) {
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        frames(framesFor(m.at - now));
        now = m.at;
        // Opacities are compared exactly, so the rows stand before or after a fade and not inside
        // one. The first two tips are at 0 at 1.05 s and at 255 by 1.55 s.
        EXPECT_EQ(welcome->getTip(0)->opacity(), m.tip1);
        EXPECT_EQ(welcome->getTip(1)->opacity(), m.tip2);
        EXPECT_EQ(welcome->getTip(2)->opacity(), m.tip3);
        EXPECT_NEAR(character->position().x, home.x, 1e-3) << "back in its place after 1 s";
        // A turn in 3 s is 120 degrees a second, so 1.05 s gives 126 and 2.35 s gives 282. One
        // frame is 2 degrees, so the tolerance of 1 would show a wheel that is a whole frame off.
        // Both sides are reduced to a single turn, so it does not matter whether the node wraps
        // its rotation.
        EXPECT_NEAR(std::fmod(welcome->getWheel()->rotation(), 360.0f), std::fmod(m.at * 120, 360.0), 1.0)
            << "a turn every 3 s";
    }
    EXPECT_TRUE(shows(welcome->getBgSprite(), "bg/bg_welcome_iPad.jpg"));
}

TEST_F(FrontScreens, TheWelcomeCharacterBlinksEveryOneAndAHalfSeconds) {
    GameController::getInstance()->runWelcomeScene();
    frames(1);
    lark::Sprite* character = runningAs<WelcomeLayer>()->getCharacter();
    // Slid in after 1 s; the scene selection follows at 3.8 s.
    frames(framesFor(1.0 + 1.4));
    // 145 frames have run, about 2.42 s, just short of the first blink at 1.0 + 1.5 = 2.5 s.
    EXPECT_TRUE(shows(character, "2welcome/welcome_open.png"));
    // Twelve more frames lead to about 2.62 s, just past the blink and well before the scene
    // changes.
    frames(framesFor(0.2));
    EXPECT_TRUE(shows(character, "2welcome/welcome_close.png"));
}

// The windmill keeps its place in the design area, as the child does: on the widest screens it
// stands whole above the bottom edge instead of sinking below it.
TEST_F(FrontScreens, TheWholeWindmillStandsInSightOnWideScreens) {
    // Two of these sizes share the 16:9 shape at different resolutions, and 2340 by 1080 is wider
    // still.
    for (lark::Size frame : {lark::Size(1920, 1080), lark::Size(2340, 1080), lark::Size(1280, 720)}) {
        SCOPED_TRACE(frame.width);
        // The size is set before the scene is built, so the scene and the expected positions below
        // work from the same screen.
        fit(frame.width, frame.height);
        GameController::getInstance()->runWelcomeScene();
        frames(1);
        WelcomeLayer* welcome = runningAs<WelcomeLayer>();
        ASSERT_NE(welcome, nullptr);
        lark::Vec2 centred = KelVisibleRect::getPosition(413, 246);
        EXPECT_NEAR(welcome->getWheel()->position().y, centred.y, 1e-3);
        EXPECT_NEAR(welcome->getWheel()->position().x, centred.x, 1e-3);
        // The visible area starts at the original point, which need not be zero, so the edges are
        // taken from this rectangle and not from the size alone.
        lark::Rect screen(KelVisibleRect::getOriginalPoint(), KelVisibleRect::getGlvisibleSize());
        for (lark::Node* node : welcome->children()) {
            auto* sprite = dynamic_cast<lark::Sprite*>(node);
            // The background is exempt from the edge check, and so are sprites that cannot be seen
            // yet, such as the tips before their fade. Only the top and bottom are compared,
            // because in this frame the character is still far to the right of its place.
            if (!sprite || sprite == welcome->getBgSprite() || sprite->opacity() == 0) continue;
            lark::Rect box = sprite->boundingBox();
            EXPECT_GE(box.minY(), screen.minY()) << "a picture of the windmill sinks below the edge";
            EXPECT_LE(box.maxY(), screen.maxY());
        }
    }
}

TEST_F(FrontScreens, TheSceneSelectionFollowsTheWelcomeAnimationAfterThreePointEightSeconds) {
    GameController::getInstance()->runWelcomeScene();
    frames(1);
    // 3.8 s is 228 frames. This stops at 227, counting the one already run, and the two frames
    // further down lead to 229.
    frames(framesFor(3.8) - 2);
    EXPECT_EQ(runningLayer(), "WelcomeLayer");
    frames(2);
    EXPECT_EQ(runningLayer(), "ChooseLevel");
}

TEST_F(FrontScreens, TheBackKeyHoldsTheWelcomeTimerUntilNo) {
    GameController::getInstance()->runWelcomeScene();
    frames(1);
    WelcomeLayer* welcome = runningAs<WelcomeLayer>();
    // With the first frame this makes 120, exactly 2.0 s, so 3.8 - 2.0 = 1.8 s remain on the
    // timer.
    frames(framesFor(2.0) - 1);
    back();
    // Far longer than the 1.8 s that remain, so a timer that kept running would have changed the
    // scene by now.
    frames(framesFor(5.0));
    EXPECT_EQ(runningLayer(), "WelcomeLayer") << "the timer waits while the confirmation is open";

    MyDialog* dialog = dialogOver(welcome);
    ASSERT_NE(dialog, nullptr);
    press(dialog, MyDialog::kNoButton);   // no reaches the scene 0.3 s after the press
    // 2.1 s is 126 frames. Stopping three short shows that the timer takes up its remaining time
    // and neither fires at once nor starts again from 3.8 s.
    frames(framesFor(0.3 + 1.8) - 3);
    EXPECT_EQ(runningLayer(), "WelcomeLayer");
    frames(3);
    EXPECT_EQ(runningLayer(), "ChooseLevel") << "1.8 s were left when the back key came";
}

// --- main menu -----------------------------------------------------------------------------

TEST_F(FrontScreens, TheMainMenuIsBuiltStillAndComesAliveWhenShown) {
    // Built directly and not through the controller, so the menu can be looked at before it is
    // shown.
    MainMenu* menu = MainMenu::createWithBool(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->getCornerMenu()->isEnabled());
    EXPECT_FALSE(menu->getPlayMenu()->isEnabled());
    EXPECT_EQ(menu->getButton(MainMenu::kPlayTag)->scale(), 0);

    show(menu);
    EXPECT_TRUE(menu->getCornerMenu()->isEnabled());
    EXPECT_TRUE(menu->getPlayMenu()->isEnabled());
    lark::MenuItemSprite* play = menu->getButton(MainMenu::kPlayTag);
    // The button grows from nothing past its full size, so its peak is checked here, at 12 frames.
    frames(framesFor(0.2));
    EXPECT_NEAR(play->scale(), 1.1f, 0.02f);
    // Covers 0.1 s after the peak and then the 0.5 s downward half of the pulse. The upward half
    // follows in the next step.
    frames(framesFor(0.1 + 0.5));
    EXPECT_NEAR(play->scale(), 0.8f, 0.02f) << "the endless pulse";
    frames(framesFor(0.5));
    EXPECT_NEAR(play->scale(), 1.0f, 0.02f);
}

TEST_F(FrontScreens, TheButtonsStandInTheCornersOfTheScreen) {
    // A wide screen is set first, and the expected corners are then read from KelVisibleRect
    // instead of being written as fixed numbers.
    fit(1920, 1080);
    MainMenu* menu = showMainMenu(false);
    const lark::Vec2 leftUp = KelVisibleRect::getPointOfSceneLeftUp();
    const lark::Vec2 rightUp = KelVisibleRect::getPointOfSceneRightUp();
    lark::Rect more = menu->getButton(MainMenu::kMoreGamesTag)->boundingBox();
    lark::Rect fav = menu->getButton(MainMenu::kFavoritesTag)->boundingBox();
    lark::Rect settings = menu->getButton(MainMenu::kSettingsTag)->boundingBox();
    EXPECT_NEAR(more.minX(), leftUp.x + 15, 1e-3);
    EXPECT_NEAR(more.maxY(), leftUp.y - 15, 1e-3);
    EXPECT_NEAR(fav.maxX(), rightUp.x - 30, 1e-3);
    EXPECT_NEAR(fav.maxY(), rightUp.y - 15, 1e-3);
    // The settings button is placed from the favorites button and not from the corner: its right
    // edge is 15 to the left of that button's left edge. A change in the width of one therefore
    // moves the other.
    EXPECT_NEAR(settings.maxX(), fav.minX() - 15, 1e-3);
    EXPECT_NEAR(settings.maxY(), fav.maxY(), 1e-3);
    lark::Vec2 play = menu->getButton(MainMenu::kPlayTag)->position();
    EXPECT_NEAR(play.x, KelVisibleRect::getCenterOfScene().x, 1e-3);
    // The height is a fixed 768 * 0.4 = 307.2 above the lower edge, whatever the size of the
    // screen.
    EXPECT_NEAR(play.y, KelVisibleRect::getOriginalPoint().y + 768 * 0.4f, 1e-3);
}

TEST_F(FrontScreens, TheCharacterSlidesInAfterTheLoadingScreenAndStandsInPlaceOtherwise) {
    // Pairs the flag given to the menu with whether the character must already be at its target in
    // the first frame.
    struct Case {
        bool fromLoading;
        bool inPlaceAtOnce;
    };
    for (Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.fromLoading ? "from the loading screen" : "back to the start page");
        MainMenu* menu = showMainMenu(c.fromLoading);
        ASSERT_NE(menu, nullptr);
        lark::Sprite* character = menu->getCharacter();
        const lark::Size picture = character->contentSize();
        const lark::Vec2 origin = KelVisibleRect::getOriginalPoint();
        EXPECT_FLOAT_EQ(character->scale(), 0.9f);
        // The target is worked out from the content size alone. The scale of 0.9 checked above
        // does not enter into the formula.
        EXPECT_NEAR(menu->getCharacterTarget().x, origin.x + picture.width * 0.5f + 100, 1e-3);
        EXPECT_NEAR(menu->getCharacterTarget().y, origin.y + picture.height * 0.5f, 1e-3);
        if (c.inPlaceAtOnce) {
            EXPECT_EQ(character->position(), menu->getCharacterTarget());
        } else {
            // It starts a whole picture width to the left of the screen's edge.
            EXPECT_NEAR(character->position().x, origin.x - picture.width, 1e-3);
            // 24 frames in all bring it to the target, and the blink check below has to take them
            // off its own wait.
            frames(framesFor(0.1 + 0.3));
            EXPECT_NEAR(character->position().x, menu->getCharacterTarget().x, 1e-3);
        }
        // Blinking in both cases: 2.5 s open, then closed.
        frames(framesFor(2.5) - (c.inPlaceAtOnce ? 0 : framesFor(0.4)) + 1);
        // Both cases get here 151 frames after the menu was shown: 151 in one step when it stands
        // in place, or 24 for the slide and then 127.
        EXPECT_TRUE(shows(character, "model/welcome_close.png"));
    }
}

TEST_F(FrontScreens, PlayPressedTwiceQuicklyStartsTheWelcomeScreenOnce) {
    MainMenu* menu = showMainMenu(false);
    lark::MenuItemSprite* play = menu->getButton(MainMenu::kPlayTag);
    // Lets the play button finish growing from scale 0 before it is pressed.
    frames(framesFor(0.3));
    // Drops what showing the menu has recorded, so the exact lists below hold only what the
    // presses caused.
    trace_.clear();
    // Two presses before the next frame, while the first one's scene change still waits.
    auto* touches = lark::TouchDispatcher::instance();
    // No frame runs between the two presses, so the menu is still the running scene when the
    // second one comes. It must be ignored because the first has already disabled the menus.
    for (int press = 0; press < 2; ++press) {
        touches->touchesBegan(0, centreOf(play));
        touches->touchesEnded(0, centreOf(play));
    }
    frames(1);
    EXPECT_EQ(runningLayer(), "WelcomeLayer");
    EXPECT_EQ(traced("scene"), std::vector<std::string>{"WelcomeLayer"});
    // A single entry shows that the second press was not even heard, not merely that its scene
    // change was dropped.
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/start.mp3"});
}

TEST_F(FrontScreens, PlayDisablesBothMenusBeforeTheWelcomeScreenArrives) {
    MainMenu* menu = showMainMenu(false);
    menu->retain();   // looked at after it has left
    // No frame is run after the tap, so the checks see the menus in the gap between the press and
    // the scene change.
    tapOn(menu->getButton(MainMenu::kPlayTag));
    EXPECT_FALSE(menu->getPlayMenu()->isEnabled());
    EXPECT_FALSE(menu->getCornerMenu()->isEnabled());
    // Matches the retain above. The checks between them are EXPECTs, which do not leave the test
    // on failure, so the release is always reached.
    menu->release();
}

TEST_F(FrontScreens, FavoritesAreHeardAndOpenTheGalleryOverTheMenu) {
    MainMenu* menu = showMainMenu(false);
    trace_.clear();
    // The two menu checks come before the next frame, since the gallery is on top after it.
    tapOn(menu->getButton(MainMenu::kFavoritesTag));
    EXPECT_FALSE(menu->getCornerMenu()->isEnabled()) << "a second press must not push twice";
    EXPECT_FALSE(menu->getPlayMenu()->isEnabled());
    frames(1);
    EXPECT_EQ(runningLayer(), "FavoriteLayer");
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/select.mp3"});
}

TEST_F(FrontScreens, MoreGamesIsHeardAndTheMenuStaysUsable) {
    MainMenu* menu = showMainMenu(false);
    trace_.clear();
    tapOn(menu->getButton(MainMenu::kMoreGamesTag));
    frames(1);
    EXPECT_EQ(runningLayer(), "MainMenu");
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/select.mp3"});
    // This button leads to no other scene, so unlike play and favorites it must not leave the
    // menus disabled.
    EXPECT_TRUE(menu->getCornerMenu()->isEnabled());
}

TEST_F(FrontScreens, NoOnTheQuitConfirmationLeavesTheMenuAsItWas) {
    MainMenu* menu = showMainMenu(false);
    frames(framesFor(0.3));
    back();
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{"Are you sure you want to quit the game?"});
    MyDialog* dialog = dialogOver(menu);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(menu->isPaused()) << "the menu goes on under its confirmation";
    // Gives the confirmation its opening time before a button is pressed.
    frames(framesFor(0.3));
    press(dialog, MyDialog::kNoButton);
    // The answer takes effect 0.3 s after the press, and the extra frame leads just past that
    // point.
    frames(framesFor(0.3) + 1);
    EXPECT_EQ(dialogOver(menu), nullptr);
    // The last figure is the answer: 0 for no here, 1 for yes in the next test.
    EXPECT_EQ(traced("button"), std::vector<std::string>{"357 0"});
    EXPECT_FALSE(lark::Director::instance()->isEnded());
    EXPECT_EQ(runningLayer(), "MainMenu");
    EXPECT_TRUE(menu->getCornerMenu()->isEnabled());
    EXPECT_TRUE(menu->getPlayMenu()->isEnabled());
}

TEST_F(FrontScreens, YesOnTheQuitConfirmationEndsTheGame) {
    MainMenu* menu = showMainMenu(false);
    back();
    MyDialog* dialog = dialogOver(menu);
    ASSERT_NE(dialog, nullptr);
    frames(framesFor(0.3));
    press(dialog, MyDialog::kYesButton);
    frames(framesFor(0.3) + 1);
    EXPECT_EQ(traced("button"), std::vector<std::string>{"357 1"});
    EXPECT_TRUE(lark::Director::instance()->isEnded());
}

// --- settings panel -------------------------------------------------------------------------

TEST_F(FrontScreens, TheSettingsPanelShowsEachSwitchAsItIsAndTogglesIt) {
    // The two switches start in opposite states, so a panel that mixed them up or drew both alike
    // would fail.
    setMusic(false);
    setSound(true);
    MainMenu* menu = showMainMenu(false);
    tapOn(menu->getButton(MainMenu::kSettingsTag));
    // The panel is a child of the menu as soon as the tap ends, before another frame has run.
    SettingLayer* settings = settingsOver(menu);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->zOrder(), MainMenu::kSettingsZOrder);
    lark::MenuItemSprite* music = settings->getSwitch(SettingLayer::kMusicTag);
    lark::MenuItemSprite* sound = settings->getSwitch(SettingLayer::kSoundTag);
    EXPECT_TRUE(buttonShows(music, "ui/setting_off.png"));
    EXPECT_TRUE(buttonShows(sound, "ui/setting_on.png"));

    frames(framesFor(0.3));   // popped in
    EXPECT_FLOAT_EQ(settings->getPanel()->scale(), 1.0f);
    trace_.clear();
    tapOn(music);
    EXPECT_TRUE(SoundPlayer::getInstance()->isMusicOpen());
    EXPECT_TRUE(buttonShows(music, "ui/setting_on.png"));
    // Turning the music on must also give it a volume, not just change the picture and the stored
    // flag.
    EXPECT_FLOAT_EQ(lark::AudioEngine::instance().backgroundMusicVolume(), 0.8f);
    tapOn(sound);
    EXPECT_FALSE(SoundPlayer::getInstance()->isSoundOpen());
    EXPECT_TRUE(buttonShows(sound, "ui/setting_off.png"));
    EXPECT_EQ(traced("setting"), (std::vector<std::string>{"isMusicOpen true", "isSoundOpen false"}));
    EXPECT_EQ(traced("sound"), (std::vector<std::string>{"sound/select.mp3", "sound/select.mp3"}))
        << "each switch clicks (silent while the sound is off)";
    // Puts the shared player back to sound on, as this test has switched it off.
    setSound(true);
}

TEST_F(FrontScreens, TheSettingsPanelSwallowsEveryTouchMeantForTheMenu) {
    MainMenu* menu = showMainMenu(false);
    tapOn(menu->getButton(MainMenu::kSettingsTag));
    ASSERT_NE(settingsOver(menu), nullptr);
    frames(framesFor(0.3));
    trace_.clear();
    // Even the settings button is tapped again, since a touch that got through would open a second
    // panel.
    for (int tag : {MainMenu::kPlayTag, MainMenu::kFavoritesTag, MainMenu::kMoreGamesTag, MainMenu::kSettingsTag})
        tapOn(menu->getButton(tag));
    frames(1);
    EXPECT_EQ(runningLayer(), "MainMenu");
    // Silence shows that the touches never reached a button. An unchanged scene alone would not,
    // because More Games makes a sound and stays on the menu.
    EXPECT_TRUE(traced("sound").empty());
    // Counted by hand because settingsOver stops at the first panel and would hide a second.
    int panels = 0;
    for (lark::Node* child : menu->children()) panels += dynamic_cast<SettingLayer*>(child) != nullptr;
    EXPECT_EQ(panels, 1);
}

TEST_F(FrontScreens, TheSettingsPanelClosesByShrinkingAndLeaves) {
    MainMenu* menu = showMainMenu(false);
    tapOn(menu->getButton(MainMenu::kSettingsTag));
    SettingLayer* settings = settingsOver(menu);
    ASSERT_NE(settings, nullptr);
    frames(framesFor(0.3));
    tapOn(settings->getCloseButton());
    // Closing takes 12 frames. After 10 the panel must still be there, and the next two see it
    // removed.
    frames(framesFor(0.2) - 2);
    EXPECT_EQ(settingsOver(menu), settings);
    frames(2);
    EXPECT_EQ(settingsOver(menu), nullptr);

    trace_.clear();
    // A leftover panel that still swallowed touches would keep this tap from being heard.
    tapOn(menu->getButton(MainMenu::kMoreGamesTag));
    EXPECT_EQ(traced("sound"), std::vector<std::string>{"sound/select.mp3"}) << "the menu answers again";
}

// A child expects back to close what is on top: the panel first, then the menu's question.
TEST_F(FrontScreens, TheBackKeyOverTheSettingsPanelClosesThePanelFirst) {
    // Sets a known state, so the later check can tell that closing the panel left the music alone.
    setMusic(true);
    MainMenu* menu = showMainMenu(false);
    tapOn(menu->getButton(MainMenu::kSettingsTag));
    ASSERT_NE(settingsOver(menu), nullptr);
    frames(framesFor(0.3));
    back();
    EXPECT_TRUE(traced("dialog").empty()) << "no question while the panel is open";
    EXPECT_EQ(dialogOver(menu), nullptr);
    // The 12 frames of closing and two to spare. The second back key further down must come after
    // the panel has gone.
    frames(framesFor(0.2) + 2);
    EXPECT_EQ(settingsOver(menu), nullptr) << "the panel has closed";
    EXPECT_TRUE(SoundPlayer::getInstance()->isMusicOpen()) << "closing switches nothing";

    back();
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{"Are you sure you want to quit the game?"});
    MyDialog* dialog = dialogOver(menu);
    ASSERT_NE(dialog, nullptr);
    frames(framesFor(0.3));
    press(dialog, MyDialog::kNoButton);
    frames(framesFor(0.3) + 1);
    EXPECT_EQ(dialogOver(menu), nullptr);
}

TEST_F(FrontScreens, TheBackKeyWhileThePanelClosesReachesTheMenu) {
    MainMenu* menu = showMainMenu(false);
    tapOn(menu->getButton(MainMenu::kSettingsTag));
    frames(framesFor(0.3));
    tapOn(settingsOver(menu)->getCloseButton());
    // One frame into the 12 of closing, so the panel is still on show when the back key comes. A
    // panel that is already leaving must not take the key for itself.
    frames(1);
    back();
    EXPECT_EQ(traced("dialog"), std::vector<std::string>{"Are you sure you want to quit the game?"});
}

TEST_F(FrontScreens, ARouteThatBringsNoSceneLeavesTheMenuUsable) {
    MainMenu* menu = showMainMenu(false);
    frames(framesFor(0.3));
    // The route does nothing, so no scene arrives to replace the menu. It has to be usable again
    // as soon as the call returns, or the player would be stuck on it.
    menu->leaveWith([] {});   // as when the next scene cannot be built
    EXPECT_TRUE(menu->getCornerMenu()->isEnabled());
    EXPECT_TRUE(menu->getPlayMenu()->isEnabled());
    frames(1);
    // Enabled menus alone would not show that a later route still works, so play is pressed and
    // followed to its scene.
    tapOn(menu->getButton(MainMenu::kPlayTag));
    frames(1);
    EXPECT_EQ(runningLayer(), "WelcomeLayer") << "play still leads on";
}

}  // namespace
