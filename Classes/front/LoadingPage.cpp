#include "front/LoadingPage.h"

#include "actions/Actions.h"
#include "front/MainMenu.h"
#include "jni/utils/Kel_SystemFunction_Android.h"
#include "render/TextureCache.h"
#include "shell/GameController.h"
#include "shell/SoundPlayer.h"

lark::Scene* LoadingPage::scene() { return sceneOf(create()); }

std::vector<std::string> LoadingPage::pictures() { return {kBackground}; }

LoadingPage* LoadingPage::create() { return lark::createAutoreleased<LoadingPage>(); }

bool LoadingPage::init() {
    m_bKeepsUnusedTextures = true;
    if (!initWithBgFileName(kBackground, true)) return false;
    setName("LoadingPage");
    // Asked now, the menu's pictures are decoded while this page shows, so the menu's first
    // frame does not wait for them (this page keeps unused textures until the menu holds them).
    for (const char* picture : MainMenu::pictures()) lark::TextureCache::instance()->addImage(picture);
    // And the sounds that need a decoder, so no touch on the road waits for one.
    SoundPlayer::getInstance()->prepareSounds();
    runAction(lark::Sequence::create({
        lark::DelayTime::create(kShowSeconds),
        lark::CallFunc::create(this, &LoadingPage::runMainScene),
    }));
    return true;
}

void LoadingPage::runMainScene() {
    KelSystemFunction().showNewsBlast();
    GameController::getInstance()->runNextStep(GameController::Stop::LoadingPage);
}
