/*
 * Builds a window-sized node that turns and scales about its centre, reading the size once, at
 * init.
 */
#include "scene/Scene.h"

#include "scene/Director.h"

namespace lark {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance()->winSize());
    return true;
}

}  // namespace lark
