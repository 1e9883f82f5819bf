#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

// The game's scenes the player can start by class name (--scene), the unreached ones included.
class SceneByName {
public:
    // A new scene of that class; null for a name not in the list or a scene that cannot be built.
    static engine::Scene* build(const std::string& className);
    static std::vector<std::string> names();
};
