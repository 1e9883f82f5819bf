/*
 * Maps scene class names to the functions that make them, from one table that serves both the
 * lookup and the list of names.
 */
#include "player/SceneByName.h"

#include "Classes/scene/HomeScene.h"
#include "Classes/scene/MapScene.h"
#include "Classes/scene/PhotoScene.h"
#include "Classes/scene/PhotoSecondScene.h"
#include "Classes/scene/PhotoThirdScene.h"
#include "Classes/scene/ReceptionScene.h"

#include <array>
#include <utility>

namespace {

using Factory = engine::Scene* (*)();

// The size must match the number of rows. A larger one would leave entries with a null name, which
// build would then compare with a string.
constexpr std::array<std::pair<const char*, Factory>, 6> kScenes = {{
    {"HomeScene", &HomeScene::scene},
    {"ReceptionScene", &ReceptionScene::scene},
    {"MapScene", &MapScene::scene},
    {"PhotoScene", &PhotoScene::scene},
    {"PhotoSecondScene", &PhotoSecondScene::scene},
    {"PhotoThirdScene", &PhotoThirdScene::scene},
}};

} // namespace

engine::Scene* SceneByName::build(const std::string& className) {
    for (const auto& [name, factory] : kScenes) {
        // className is a std::string, so this compares the text, not the pointers. Case counts.
        if (className == name) {
            return factory();
        }
    }
    return nullptr;
}

std::vector<std::string> SceneByName::names() {
    std::vector<std::string> list;
    for (const auto& entry : kScenes) {
        list.emplace_back(entry.first);
    }
    return list;
}
