/*
 * Checks on three screen shapes that the curtain hides the whole screen, by drawing into a
 * headless GL frame and reading pixels back. Each test brings the curtain into an empty scene by
 * another route: the loading layer, the controller's transition callback, or an armature made by
 * hand. The shared pixel check then looks for the black that an uncovered spot would leave.
 */
#include "ContentPackPaths.h"
#include "GameCoreFixture.h"

#include "Classes/GameController.h"
#include "Classes/LoadingLayer.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "engine/2d/Scene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/FileUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using gametest::GameCoreFixture;

namespace {

// One test parameter: the GL frame's size in pixels and the suffix for the test's name. The design
// size stays 640 x 960 for each of them.
struct Frame {
    const char* name;
    int width;
    int height;
};

// The content pack's curtain on a small GL frame of each aspect: the design box, a 9:16 phone
// (the box has room above and below) and a wide screen (room left and right).
class CurtainCoverTest : public GameCoreFixture, public ::testing::WithParamInterface<Frame> {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        rendering =
            DirectorRendering::createHeadless("curtain", GetParam().width, GetParam().height, 640, 960);
        ASSERT_TRUE(rendering->isReady()) << "no OpenGL ES 2 through EGL";
        KJVisibleRect::setupVisibleRect(640, 960);
        FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        // Armature data is held in a singleton, so clearing it makes each test load the curtain
        // for itself.
        ArmatureDataManager::getInstance()->reset();
    }
    // Every pixel along the frame's edges and through its middle shows the curtain, none the black
    // of an empty frame.
    void expectCovered(const std::string& what) {
        RefPtr<Image> frame = rendering->readFrame();
        ASSERT_TRUE(frame);
        const int w = frame->getWidth();
        const int h = frame->getHeight();
        std::vector<std::pair<int, int>> points;
        // A step of 7 pixels keeps the sample small. On the 160 x 240 frame x takes 23 values with
        // three points each and y takes 35 values with two each, 139 points in all.
        for (int x = 0; x < w; x += 7) {
            points.push_back({x, 0});
            points.push_back({x, h - 1});
            points.push_back({x, h / 2});
        }
        for (int y = 0; y < h; y += 7) {
            points.push_back({0, y});
            points.push_back({w - 1, y});
        }
        int bare = 0;
        for (const auto& [x, y] : points) {
            const Color4B c = frame->getPixel(x, y);
            // Red alone is enough to decide: black has 0 there, and the check relies on the
            // curtain having at least 100 at each sampled point.
            if (c.r < 100) {
                ++bare;
            }
        }
        EXPECT_EQ(bare, 0) << what << " leaves " << bare << " of " << points.size() << " edge points bare";
    }
    // Draws one frame so that the scene is already running when a test adds its curtain.
    Scene* runEmptyScene() {
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        frames(1);
        return scene;
    }
};

TEST_P(CurtainCoverTest, TheLoadingScreensCurtainClosesOverTheWholeScreen) {
    Scene* scene = runEmptyScene();
    scene->addChild(LoadingLayer::createWithType(GameController::kMapScene));
    // The layer's curtain needs time to close, so the pixels are read only after 0.6 s.
    seconds(0.6);
    expectCovered("the loading layer's closed curtain");
}

TEST_P(CurtainCoverTest, TheTransitionsCurtainHidesTheIncomingSceneEverywhere) {
    Scene* scene = runEmptyScene();
    // Calls the callback directly with the begin event, so the curtain is tested without a real
    // transition running.
    GameController::getInstance()->transitionCallback(scene, TransitionWithDelegate::kTransitionBegin,
                                                      nullptr);
    // Separates a curtain that was never added from one that is there but too small.
    ASSERT_NE(scene->getChildByTag(GameController::kCurtainTag), nullptr);
    frames(2);
    expectCovered("the transition's curtain");
}

// The home scene shows its curtain closed before it plays anything on it.
TEST_P(CurtainCoverTest, ACurtainNobodyHasAnimatedIsClosed) {
    Scene* scene = runEmptyScene();
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(GameController::kCurtainFile));
    Armature* curtain = Armature::create(GameController::kCurtainArmature);
    ASSERT_NE(curtain, nullptr);
    // No animation is played afterwards, so the pose the armature is created in has to be the
    // closed one.
    GameController::placeCurtain(curtain);
    scene->addChild(curtain);
    frames(2);
    expectCovered("the curtain at rest");
}

INSTANTIATE_TEST_SUITE_P(Aspects, CurtainCoverTest,
                         ::testing::Values(Frame{"DesignBox", 160, 240}, Frame{"NineBySixteen", 180, 320},
                                           Frame{"Wide", 320, 180}),
                         [](const ::testing::TestParamInfo<Frame>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, which is why the aspects are spelled out.
                             return std::string(info.param.name);
                         });

} // namespace
