/*
 * Keeps a map from class name to factory and starts scenes by looking their names up in it. add
 * fills the map, create runs the factory it finds, and start resets GameController's scene state
 * before building the scene and handing it to Director. Failures are logged and come back as false
 * or null.
 */
#include "Classes/SceneRegistry.h"

#include "Classes/GameController.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr const char* kTag = "SceneRegistry";
} // namespace

bool SceneRegistry::add(const std::string& className, Factory factory) {
    if (!Log::check(!className.empty() && factory, "SceneRegistry::add needs a name and a factory")) {
        return false;
    }
    // emplace leaves an existing entry as it is, so the first registration of a name wins.
    if (!Log::check(factories_.emplace(className, std::move(factory)).second,
                    "SceneRegistry::add: " + className + " is registered already")) {
        return false;
    }
    return true;
}

bool SceneRegistry::has(const std::string& className) const {
    return factories_.count(className) != 0;
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) {
        names.push_back(name);
    }
    return names;
}

Scene* SceneRegistry::create(const std::string& className) const {
    const auto found = factories_.find(className);
    if (found == factories_.end()) {
        Log::error(kTag, "no scene class named " + className);
        return nullptr;
    }
    Scene* scene = found->second();
    if (scene == nullptr) {
        Log::error(kTag, className + " gave no scene");
    }
    return scene;
}

bool SceneRegistry::start(const std::string& className) {
    // Tested before the controller is touched, so an unknown name changes nothing.
    if (!has(className)) {
        Log::error(kTag, "no scene class named " + className);
        return false;
    }
    GameController* controller = GameController::getInstance();
    // Has to precede the reset: afterwards the previous type would read kNone.
    controller->setPreviousSceneType(controller->getCurrentSceneType());
    controller->setCurrentSceneType(GameController::kNone);
    controller->setCurrentUILayer(nullptr);
    controller->setExitAnimateDelegate(nullptr);
    Scene* scene = create(className);
    if (scene == nullptr) {
        return false;
    }
    Director::getInstance()->replaceScene(scene);
    return true;
}
