#include "Classes/platform/android/BannerVisibiltyService.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/RefPtr.h"
#include "tests/bridge/JavaStageTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

// A screen known to the service by its class name alone (a global class, as the game's screens
// are), so its run-time type name comes from BannerVisibiltyService::runtimeTypeName.
class BridgeCoverScreen : public engine::Layer {
public:
    static BridgeCoverScreen* create() {
        auto* layer = new BridgeCoverScreen();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

namespace {

using engine::Layer;
using engine::Node;
using engine::Scene;

// Screens that must not be covered by the banner, registered by their run-time type names.
class ShopPanel : public Layer {
public:
    static ShopPanel* create() {
        auto* layer = new ShopPanel();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

class PausePanel : public Layer {
public:
    static PausePanel* create() {
        auto* layer = new PausePanel();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

// Not registered: only the exact class counts.
class DerivedShopPanel : public ShopPanel {
public:
    static DerivedShopPanel* create() {
        auto* layer = new DerivedShopPanel();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

constexpr int kPanelTag = 42;

// The banner visibility service scanning a running scene, its layout codes reaching the Java banner.
class BannerVisibilityBridgeTest : public JavaStageTest {
protected:
    void SetUp() override {
        JavaStageTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        BannerVisibiltyService::destroyInstance();
        service()->registerNodeClassWithOutBanner(
            {typeid(ShopPanel).name(), typeid(PausePanel).name(),
             BannerVisibiltyService::runtimeTypeName("BridgeCoverScreen")});
    }
    void TearDown() override {
        BannerVisibiltyService::destroyInstance();
        JavaStageTest::TearDown();
    }

    static BannerVisibiltyService* service() { return BannerVisibiltyService::getInstance(); }

    // A scene with one plain layer, where the screens go.
    static Scene* makeScene() {
        Scene* scene = Scene::create();
        scene->addChild(Layer::create());
        return scene;
    }
    static Node* stageLayer(Scene* scene) { return scene->getChildren().front(); }

    // The layout codes the Java banner received since the last call, each checked for its signature.
    static std::vector<std::string> takeLayouts() {
        std::vector<std::string> codes;
        for (const JavaCallRecord& call : StandInScript::callsTo("BannerAdsJni", "setLayout")) {
            EXPECT_EQ(call.signature, "(I)V");
            codes.push_back(call.args.empty() ? "?" : call.args.front());
        }
        StandInScript::clearCalls();
        return codes;
    }
};

// One window of frames: what changes on screen at its start, and the codes sent during it.
struct Window {
    const char* name;
    std::function<void()> change;
    double seconds;
    std::vector<std::string> layouts;
};

TEST_F(BannerVisibilityBridgeTest, TheLayoutSentEachFifthOfASecondFollowsTheScreensOnStage) {
    engine::RefPtr<Scene> scene(makeScene());
    engine::RefPtr<Scene> next(makeScene());
    director->runWithScene(scene.get());
    service()->start();
    const std::vector<std::string> normal = {"161"};
    const std::vector<std::string> away = {"167"};
    const std::vector<Window> windows = {
        {"plain scene", [] {}, 1.0, std::vector<std::string>(5, "161")},
        {"a shop panel inside a layer",
         [&] {
             Layer* holder = Layer::create();
             stageLayer(scene.get())->addChild(holder, 0, kPanelTag);
             holder->addChild(ShopPanel::create());
         },
         0.2, away},
        {"still on stage", [] {}, 0.4, {"167", "167"}},
        {"removed again", [&] { stageLayer(scene.get())->removeChildByTag(kPanelTag); }, 0.2, normal},
        {"a class derived from a registered one",
         [&] { stageLayer(scene.get())->addChild(DerivedShopPanel::create(), 0, kPanelTag); }, 0.2, normal},
        {"a shop panel inside a plain node, which is not searched",
         [&] {
             stageLayer(scene.get())->removeChildByTag(kPanelTag);
             Node* holder = Node::create();
             stageLayer(scene.get())->addChild(holder, 0, kPanelTag);
             holder->addChild(ShopPanel::create());
         },
         0.2, normal},
        {"a screen registered by its class name", [&] { scene->addChild(BridgeCoverScreen::create()); }, 0.2,
         away},
        {"another scene without any", [&] { director->replaceScene(next.get()); }, 0.2, normal},
        {"a pause panel right in the scene", [&] { next->addChild(PausePanel::create(), 0, kPanelTag); }, 0.2,
         away},
        {"the pause panel closed", [&] { next->removeChildByTag(kPanelTag); }, 0.4, {"161", "161"}},
        {"the service stopped", [] { service()->stop(); }, 1.0, {}},
    };
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        window.change();
        seconds(window.seconds);
        EXPECT_EQ(takeLayouts(), window.layouts);
    }
}

TEST_F(BannerVisibilityBridgeTest, NothingIsSentWithoutARunningScene) {
    service()->start();
    seconds(1.0);
    EXPECT_TRUE(takeLayouts().empty());
}

TEST_F(BannerVisibilityBridgeTest, ARestartedServiceScansOnceAFifthOfASecond) {
    director->runWithScene(makeScene());
    service()->start();
    service()->stop();
    service()->start();
    seconds(1.0);
    EXPECT_EQ(takeLayouts(), std::vector<std::string>(5, "161"));
}

} // namespace
