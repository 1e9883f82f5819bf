/*
 * Checks that scenes can be built and started from their class names alone. The first child of
 * each created scene must be of the class its name spells, read from the object's runtime type.
 * Starting is checked in two steps, because the controller's scene types change at once while the
 * running scene is replaced a frame later. Refused names must leave both the running scene and the
 * registry as they were.
 */
#include "HiddStage.h"

#include "Classes/SceneRegistry.h"
#include "engine/base/LogCapture.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace hiddtest {
namespace {

// typeid on a reference gives the object's dynamic type, so a layer held as a Node reports its own
// class: raw "9HiddScene" becomes "HiddScene".
std::string className(const engine::Node& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    // The demangled buffer is malloc'd, so its text is copied before free; after a failure the raw
    // name is used and free gets null.
    std::string result = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return result;
}

// Scene classes started by name, on the generated content pack.
class SceneRegistryTest : public HiddStage {
protected:
    static SceneRegistry* registry() { return SceneRegistry::getInstance(); }
};

TEST_F(SceneRegistryTest, EveryRegisteredNameBuildsASceneOfThatClass) {
    const std::vector<std::string> names = registry()->names();
    for (const char* expected :
         {"DressUpScene", "HiddScene", "HomeScene", "MakeUpScene", "MapScene", "PhotoScene",
          "PhotoSecondScene", "PhotoThirdScene", "ReceptionScene", "SpaScene"}) {
        EXPECT_TRUE(registry()->has(expected)) << expected;
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each name ties a missing file to the scene that asked for it.
        engine::LogCapture log;
        engine::RefPtr<engine::Scene> scene(registry()->create(name));
        ASSERT_NE(scene.get(), nullptr);
        ASSERT_FALSE(scene->getChildren().empty());
        EXPECT_EQ(className(*scene->getChildren().front()), name);
        EXPECT_FALSE(log.contains("not found")) << "the pack has all its files";
        // This reference is dropped before the reset, so the scene is not held here while the
        // director is cleared.
        scene = nullptr;
        director->reset();
    }
}

TEST_F(SceneRegistryTest, AStartedSceneTakesTheRunningScenesPlaceAtTheNextFrame) {
    launchInto(GameController::kHomeScene);
    ASSERT_NE(runningLayer<HomeScene>(), nullptr);
    GameController* controller = GameController::getInstance();
    ASSERT_EQ(controller->getCurrentSceneType(), GameController::kHomeScene);

    ASSERT_TRUE(registry()->start("HiddScene"));
    EXPECT_NE(runningLayer<HomeScene>(), nullptr) << "the switch waits for the frame";
    EXPECT_EQ(controller->getCurrentSceneType(), GameController::kNone) << "the scene records no type";
    // Home is already the previous type although its layer still runs until the next frame.
    EXPECT_EQ(controller->getPreviousSceneType(), GameController::kHomeScene);
    frames(1);
    HiddScene* game = runningLayer<HiddScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(controller->getCurrentUILayer(), game->getBar());
    EXPECT_FALSE(controller->isChangingScene());

    // A scene of the table records its own type as it is built.
    ASSERT_TRUE(registry()->start("MapScene"));
    frames(1);
    EXPECT_NE(runningLayer<MapScene>(), nullptr);
    EXPECT_EQ(controller->getCurrentSceneType(), GameController::kMapScene);
}

TEST_F(SceneRegistryTest, AnUnknownNameStartsNothingAndNamesAreNeverTakenTwice) {
    launchInto(GameController::kHomeScene);
    engine::LogCapture log;
    EXPECT_FALSE(registry()->start("NoSuchScene"));
    EXPECT_TRUE(log.contains("no scene class named NoSuchScene"));
    frames(1);
    EXPECT_NE(runningLayer<HomeScene>(), nullptr);
    EXPECT_EQ(GameController::getInstance()->getCurrentSceneType(), GameController::kHomeScene);
    EXPECT_EQ(registry()->create("NoSuchScene"), nullptr);

    // An entry added despite a false result would change this count.
    const std::size_t count = registry()->names().size();
    EXPECT_FALSE(registry()->add("HiddScene", [] { return engine::Scene::create(); })) << "taken";
    EXPECT_FALSE(registry()->add("", [] { return engine::Scene::create(); }));
    EXPECT_FALSE(registry()->add("SomeScene", nullptr));
    EXPECT_EQ(registry()->names().size(), count);
    EXPECT_FALSE(registry()->has("SomeScene"));
}

} // namespace
} // namespace hiddtest
