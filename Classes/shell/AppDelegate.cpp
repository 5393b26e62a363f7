#include "shell/AppDelegate.h"

#include "base/Log.h"
#include "data/DataManager.h"
#include "input/KeypadDispatcher.h"
#include "keepsakes/FavManager.h"
#include "scene/Director.h"
#include "scene/View.h"
#include "shell/GameController.h"
#include "shell/KeypadDispatchCenter.h"
#include "shell/Notifications.h"
#include "shell/SoundPlayer.h"
#include "showcase/KitShowcase.h"
#include "support/FileUtils.h"
#include "support/NotificationCenter.h"
#include "support/Worker.h"
#include "utils/GameRandom.h"
#include "utils/KelVisibleRect.h"

using namespaceKel::KelVisibleRect;

namespace {

bool gStartsOnShowcase = false;

}  // namespace

void AppDelegate::setStartsOnShowcase(bool on) { gStartsOnShowcase = on; }

bool AppDelegate::startsOnShowcase() { return gStartsOnShowcase; }

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = lark::Director::instance();
    lark::View* view = director->view();   // attached by the host when the renderer started
    if (!view) {
        lark::log("AppDelegate: no view to launch in");
        return false;
    }
    // The engine draws no frame statistics and has one projection, the 2D one.
    director->setAnimationInterval(kAnimationInterval);
    // Fixed steps mean a run that must replay the same way: the toys draw the same numbers.
    if (director->fixedDelta() > 0) GameRandom::seed(GameRandom::kReproducibleSeed);

    KelVisibleRect::setupVisibleRect(view->frameSize(), designSize());
    lark::Size real = KelVisibleRect::getRealDesignSize();
    view->setDesignResolutionSize(real.width, real.height, lark::ResolutionPolicy::NoBorder);
    // The 2x pictures where the screen shows more than 1.5 pixels per design point.
    lark::FileUtils::instance()->chooseContentScale(view->scaleX());

    lark::KeypadDispatcher::instance()->addListener(KeypadDispatchCenter::getInstance());

    SoundPlayer::getInstance()->playBackGroundMusic();
    FavManager::getInstance()->loadFavdata();
    DataManager::getInstance()->readAlldatas();
    if (gStartsOnShowcase) {
        director->runWithScene(KitShowcase::scene());
    } else {
        GameController::getInstance()->runLoadingPage();
    }
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    lark::Director::instance()->stopAnimation();
    // A photo still being written is kept before the index goes to disk: the process may not
    // come back.
    lark::Worker::instance()->finishAll();
    FavManager::getInstance()->saveData();
    SoundPlayer* sound = SoundPlayer::getInstance();
    sound->pauseBackGroundMusic();
    sound->stopAllEffect();
    lark::NotificationCenter::instance()->postNotification(Notifications::kWillEnterForeground);
}

void AppDelegate::applicationWillEnterForeground() {
    lark::Director::instance()->startAnimation();
    SoundPlayer* sound = SoundPlayer::getInstance();
    sound->playBackGroundMusic();
    sound->resumeAllEffect();
}
