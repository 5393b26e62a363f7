#pragma once
// The root of what the director shows: a node the size of the window (the design
// resolution) whose lower-left corner is at its position.
//
// A scene owns its children like any node; the director's stack owns the scene. The game
// puts one layer in each scene; the trace names the scene after that layer when the scene
// has no name of its own.
//
//     auto* scene = lark::Scene::create();
//     scene->addChild(MainMenuLayer::create());
//     lark::Director::instance()->replaceScene(scene);
#include "scene/Node.h"

namespace lark {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace lark
