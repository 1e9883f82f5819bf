/*
 * Checks the service that looks at the running scene every 0.2 s and tells the Java side to keep
 * the banner in its normal layout (161) or move it away (167). Tests register the type names of
 * screens that must stay uncovered, put such nodes on screen, let time run and read back the
 * recorded setLayout calls. Because the service polls, a change on screen shows up at the next
 * poll, so each step is followed by a wait of at least one interval. The later tests use the
 * game's own list with the real loading screen, curtain and dialog.
 */
#include "GameCoreFixture.h"

#include "Classes/GameApp.h"
#include "Classes/LoadingLayer.h"
#include "Classes/LoadingScene.h"
#include "Classes/TransitionWithDelegate.h"
#include "Classes/components/PopDialog.h"
#include "Classes/platform/android/BannerVisibiltyService.h"
#include "engine/base/LogCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace engine;
using gametest::GameCoreFixture;

namespace {

// A screen that must not be covered by the banner, and one derived from it.
class CoveredLayer : public Layer {
public:
    static CoveredLayer* create() {
        auto* layer = new CoveredLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

// Has a type name of its own, so registering CoveredLayer does not cover it.
class DerivedLayer : public CoveredLayer {
public:
    static DerivedLayer* create() {
        auto* layer = new DerivedLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
};

class BannerVisibiltyServiceTest : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // The name is taken from typeid because its spelling depends on the compiler.
        service()->registerNodeClassWithOutBanner({typeid(CoveredLayer).name()});
    }
    static BannerVisibiltyService* service() { return BannerVisibiltyService::getInstance(); }
    std::vector<std::string> layouts() {
        std::vector<std::string> codes;
        for (const auto& call : java->callsTo("BannerAdsJni", "setLayout")) {
            codes.push_back(call.args.at(0));
        }
        return codes;
    }
    std::string lastLayout() {
        const auto codes = layouts();
        // The check for an empty list has to come first, since back() on an empty vector is
        // undefined.
        return codes.empty() ? "" : codes.back();
    }
};

TEST_F(BannerVisibiltyServiceTest, EveryFifthOfASecondTheLayoutIsSentChangedOrNot) {
    Scene* scene = makeScene("play");
    director->runWithScene(scene);
    service()->start();
    seconds(1.0);
    // One second holds five polls of 0.2 s, and each sends the code although nothing changed.
    EXPECT_EQ(layouts(), std::vector<std::string>(5, "161"));

    Layer* panel = Layer::create();
    scene->getChildren().front()->addChild(panel);
    // The covered layer sits two levels below the content layer's parent, so the search has to go
    // down through nested layers. The tag lets it be removed again below.
    panel->addChild(CoveredLayer::create(), 0, 42);
    seconds(0.2);
    EXPECT_EQ(lastLayout(), "167");
    seconds(0.4);
    // Five sends from the first second, one from the 0.2 s step and two from the 0.4 s step make
    // eight.
    EXPECT_EQ(layouts().size(), 8u);
    EXPECT_EQ(lastLayout(), "167");

    panel->removeChildByTag(42);
    seconds(0.2);
    EXPECT_EQ(lastLayout(), "161");

    service()->stop();
    // Cleared after the stop, so any call found below would come from a timer still running.
    java->clearCalls();
    seconds(1.0);
    EXPECT_TRUE(layouts().empty());
}

TEST_F(BannerVisibiltyServiceTest, NothingIsSentWithoutARunningScene) {
    service()->start();
    seconds(1.0);
    EXPECT_TRUE(layouts().empty());
}

struct PlacementCase {
    const char* name;
    // A function rather than a node, because the table is built before a fixture has set up the
    // engine. Each test makes its own holder.
    std::function<Node*()> holder;
    // Puts a DerivedLayer in the holder instead of a CoveredLayer.
    bool derived;
    const char* layout;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class BannerPlacementTest : public BannerVisibiltyServiceTest,
                            public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BannerPlacementTest, OnlyTheExactClassInASearchedPlaceCounts) {
    const PlacementCase& c = GetParam();
    Scene* scene = makeScene("play");
    Node* holder = c.holder();
    scene->getChildren().front()->addChild(holder);
    holder->addChild(c.derived ? static_cast<Node*>(DerivedLayer::create()) : CoveredLayer::create());
    director->runWithScene(scene);
    service()->start();
    seconds(0.2);
    EXPECT_EQ(lastLayout(), c.layout);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BannerPlacementTest,
    ::testing::Values(PlacementCase{"InALayer", [] { return Layer::create(); }, false, "167"},
                      PlacementCase{"DerivedClass", [] { return Layer::create(); }, true, "161"},
                      // Plain nodes, widget buttons and widget layouts are not searched inside.
                      PlacementCase{"InAPlainNode", [] { return Node::create(); }, false, "161"},
                      PlacementCase{"InALayout", [] { return Layout::create(); }, false, "161"},
                      PlacementCase{"InAButton", [] { return Button::create(); }, false, "161"}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST_F(BannerVisibiltyServiceTest, StartLogsTheLists) {
    LogCapture log;
    service()->start();
    EXPECT_TRUE(log.contains(std::string("_print : nodeWithOutBanner:") + typeid(CoveredLayer).name()));
}

// Lists hold plain class names, while the service compares runtime type names, so the built name
// must equal what typeid gives, or a listed screen would not be recognised.
TEST_F(BannerVisibiltyServiceTest, RuntimeTypeNamesMatchTheClassesOnScreen) {
    EXPECT_EQ(BannerVisibiltyService::runtimeTypeName("LoadingLayer"), typeid(LoadingLayer).name());
    EXPECT_EQ(BannerVisibiltyService::runtimeTypeName("TransitionWithDelegate"),
              typeid(TransitionWithDelegate).name());
    EXPECT_EQ(BannerVisibiltyService::runtimeTypeName("GameApp"), typeid(GameApp).name());
}

TEST_F(BannerVisibiltyServiceTest, TheLoadingScreenAndTheCurtainKeepTheBannerAway) {
    service()->registerNodeClassWithOutBanner(GameApp::classesWithoutBanner());
    registerAllScenes();
    startIn(GameController::kBathScene);
    service()->start();
    seconds(0.2);
    // Taken before the scene change, so the 167 below must come from the change itself.
    EXPECT_EQ(lastLayout(), "161");

    GameController::getInstance()->enterScene(GameController::kSpaScene, kAdsBanner);
    seconds(0.4);
    EXPECT_NE(dynamic_cast<LoadingScene*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(lastLayout(), "167");
    ASSERT_TRUE(
        framesUntil([&] { return dynamic_cast<TransitionWithDelegate*>(director->getRunningScene()); }));
    // The transition is checked again after the wait, because it could have ended in the meantime
    // and the code would then say nothing about the curtain.
    seconds(0.2);
    ASSERT_NE(dynamic_cast<TransitionWithDelegate*>(director->getRunningScene()), nullptr);
    EXPECT_EQ(lastLayout(), "167");
    ASSERT_TRUE(framesUntil([&] { return runningName() == "kSpaScene"; }));
    seconds(0.2);
    EXPECT_EQ(lastLayout(), "161");
}

TEST_F(BannerVisibiltyServiceTest, AnOpenDialogKeepsTheBannerAwayUntilItCloses) {
    // The dialog reads its layout from this file, so a minimal one has to exist before showDialog
    // is called.
    writeFile(PopDialog::kLayoutFile,
              R"({ "version": 1, "root": { "kind": "Layout", "name": "root", "size": [640, 960] } })");
    service()->registerNodeClassWithOutBanner(GameApp::classesWithoutBanner());
    registerAllScenes();
    startIn(GameController::kBathScene);
    service()->start();
    seconds(0.2);
    EXPECT_EQ(lastLayout(), "161");
    GameController::getInstance()->showDialog("Leave?", [](bool) {});
    ASSERT_NE(PopDialog::getCurrent(), nullptr);
    seconds(0.2);
    EXPECT_EQ(lastLayout(), "167");
    PopDialog::getCurrent()->close();
    // Longer than one interval, to leave time for the dialog to go and for a poll after that.
    seconds(0.6);
    EXPECT_EQ(lastLayout(), "161");
}

} // namespace
