#include "LoadingPage.h"

#include "GameController.h"
#include "actions/Actions.h"
#include "scene/Scene.h"
#include "utils/Kel_SystemFunction_Android.h"

lark::Scene* LoadingPage::scene() {
    LoadingPage* layer = create();
    if (!layer) return nullptr;
    auto* scene = lark::Scene::create();
    scene->addChild(layer);
    return scene;
}

LoadingPage* LoadingPage::create() {
    auto* layer = new LoadingPage();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LoadingPage::init() {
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
