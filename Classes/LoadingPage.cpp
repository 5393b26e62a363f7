/*
 * Shows a loading picture for a fixed time, then shows the news blast and switches to the main
 * scene; if the background cannot be set up, init fails and no timer is started.
 */
#include "LoadingPage.h"

#include "GameController.h"
#include "actions/Actions.h"
#include "jni/utils/Kel_SystemFunction_Android.h"

lark::Scene* LoadingPage::scene() { return sceneOf(create()); }

LoadingPage* LoadingPage::create() { return lark::createAutoreleased<LoadingPage>(); }

bool LoadingPage::init() {
    m_bKeepsUnusedTextures = true;
    if (!initWithBgFileName("loading/default_loading.jpg", true)) return false;
    setName("LoadingPage");
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kShowSeconds),
        lark::CallFunc::create(this, &LoadingPage::runMainScene),
    }));
    return true;
}

void LoadingPage::runMainScene() {
    KelSystemFunction().showNewsBlast();
    GameController::getInstance()->runMainScene(true);
}
