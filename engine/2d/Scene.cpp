/*
 * Makes a scene's root node, running Node::init first and then fillWindow.
 */
#include "engine/2d/Scene.h"

#include "engine/base/Create.h"

namespace engine {

Scene* Scene::create() {
    return engine::create<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

} // namespace engine
