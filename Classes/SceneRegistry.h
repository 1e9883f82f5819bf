#pragma once

#include "engine/base/Singleton.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// Every scene class by its class name, so that a scene can be started by name (the player's
// --scene) whether or not the scene table has a row for it. A scene registers itself with one line
// in its own source file:
//
//     const bool kRegistered = SceneRegistry::getInstance()->add("MapScene", &MapScene::scene);
class SceneRegistry : public engine::Singleton<SceneRegistry> {
public:
    // Builds a new, autoreleased scene, or gives null.
    using Factory = std::function<engine::Scene*()>;

    // False (logged) for an empty name, an empty factory or a name already taken.
    bool add(const std::string& className, Factory factory);
    bool has(const std::string& className) const;
    // Sorted.
    std::vector<std::string> names() const;
    // A new scene of that class; null (logged) for an unknown name or a failed build.
    engine::Scene* create(const std::string& className) const;
    // The named scene takes the running scene's place at the next frame, with no loading screen
    // and no curtain. The scene controller is left as a scene change leaves it (no button bar, no
    // exit animation, no scene type) before the scene is built, so the scene records its own.
    // False (logged) for an unknown name or a failed build; the running scene then stays.
    bool start(const std::string& className);

private:
    friend class engine::Singleton<SceneRegistry>;
    SceneRegistry() = default;

    std::map<std::string, Factory> factories_;
};
