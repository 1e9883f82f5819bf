/*
 * Drives an OperateLogic through its tool and checks what happens to its particle system and
 * looping sound on down, move, up and click, on a data refresh, and after the scene is gone. The
 * tests take their tool from baseTool(), whose bean names the files that SetUp() puts in place.
 * The particle is a child of the content layer rather than of the logic, so the two can have
 * different lifetimes. Sound state is read back from the audio engine's recording backend.
 */
#include "ToolStage.h"

#include "engine/particle/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <string>

using engine::Vec2;
using tooltest::ToolStage;

namespace {

constexpr const char* kParticle = "particle/test_sparkle.plist";
constexpr const char* kOtherParticle = "particle/test_other.plist";

class OperateLogicTest : public ToolStage {
protected:
    void SetUp() override {
        ToolStage::SetUp();
        const std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>capacity</key><integer>8</integer><key>life</key><real>1</real></dict></plist>)";
        // Both names get the same plist, so the refresh test swaps particles on the name alone,
        // not on different contents.
        file(kParticle, plist);
        file(kOtherParticle, plist);
        file("sound/loop.mp3", "");
        file("sound/click.mp3", "");
    }
    // A tool at (200, 400) with the base logic and a bean naming the particle and sounds.
    Tool* baseTool() {
        Tool* tool = recordingTool(Vec2(200, 400), "OperateLogic");
        ToolBean bean;
        bean.particle = kParticle;
        bean.soundLoop = "sound/loop.mp3";
        bean.soundClick = "sound/click.mp3";
        bean.boneName = "bone";
        tool->setLogicData(bean);
        return tool;
    }
    // Ids of the effects playing right now; a leaked second loop would show up as a size of 2.
    std::vector<std::uint32_t> playing() {
        return engine::AudioEngine::getInstance()->getRecordingBackend()->effectsIn(
            engine::RecordingAudioBackend::EffectState::Playing);
    }
};

TEST_F(OperateLogicTest, ParticleFollowsTheActionPointWhileTheToolIsDown) {
    Tool* tool = baseTool();
    OperateLogic* logic = tool->getLogic();
    engine::ParticleSystemQuad* particle = logic->getParticleSystem();
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getParent(), content);
    EXPECT_EQ(particle->getLocalZOrder(), OperateLogic::kParticleZOrder);
    EXPECT_FALSE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), Vec2(-100, -100));

    tool->setActionPoint(Vec2(0.5f, 1.0f));
    tool->getUseSprite()->setPosition(Vec2(0, 0));
    tool->executeLogicDown();
    EXPECT_TRUE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), tool->getActionPos());
    EXPECT_EQ(playing().size(), 1u);
    // A second down without an end never leaves two loops.
    tool->executeLogicDown();
    EXPECT_EQ(playing().size(), 1u);
    // Both touch points passed below are zero, so the particle's new position has to come from the
    // moved sprite, not from the touch arguments.
    tool->getUseSprite()->setPosition(Vec2(30, 30));
    logic->touchMove(Vec2::ZERO, Vec2::ZERO);
    EXPECT_EQ(particle->getPosition(), tool->getActionPos());
    tool->executeLogicUp();
    EXPECT_TRUE(playing().empty());
    EXPECT_FALSE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), Vec2(-100, -100));
    EXPECT_EQ(logic->getLoopSoundId(), 0u);

    // Discards the sounds recorded so far, so that the next call returns the click alone.
    takeSounds();
    tool->executeLogicClick();
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"sound/click.mp3"});
}

TEST_F(OperateLogicTest, RefreshReplacesTheParticleOnlyForANewText) {
    Tool* tool = baseTool();
    OperateLogic* logic = tool->getLogic();
    engine::ParticleSystemQuad* first = logic->getParticleSystem();
    // The bean is edited in place, and an empty text must leave the current particle as it is.
    tool->getToolBean()->particle = "";
    logic->dataRefresh();
    EXPECT_EQ(logic->getParticleSystem(), first);
    tool->getToolBean()->particle = kOtherParticle;
    logic->dataRefresh();
    ASSERT_NE(logic->getParticleSystem(), nullptr);
    EXPECT_NE(logic->getParticleSystem(), first);
    // Counted in the layer because getParticleSystem() would look right even if the old particle
    // were still attached.
    int particles = 0;
    for (engine::Node* child : content->getChildren()) {
        particles += dynamic_cast<engine::ParticleSystemQuad*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(particles, 1) << "the old particle system left the layer";

    engine::Node* result = engine::Node::create();
    logic->addResult(result);
    logic->addResult(result);
    EXPECT_EQ(logic->getLogicResults(), std::vector<engine::Node*>{result});
}

TEST_F(OperateLogicTest, ALogicOutlivingItsSceneNeverTouchesTheSceneAgain) {
    Tool* tool = baseTool();
    // These references keep the logic and its tool alive through the clear and the scene change
    // below.
    engine::RefPtr<OperateLogic> logic(tool->getLogic());
    engine::RefPtr<Tool> keep(tool);
    tool->executeLogicDown();
    // The scene goes: its content layer and the particle system in it are destroyed.
    ToolManager::getInstance()->clear(true);
    content->removeFromParent();
    content = nullptr;
    scene_ = nullptr;
    director->replaceScene(engine::Scene::create());
    frames(2);
    EXPECT_EQ(logic->getParticleSystem(), nullptr);
    EXPECT_EQ(logic->getNode(), nullptr);
    // The particle system and node are null by now, so these calls must get through without using
    // either.
    logic->touchDown(Vec2::ZERO);
    logic->touchMove(Vec2::ZERO, Vec2(1, 1));
    logic->touchEnd(Vec2::ZERO);
    logic->dataRefresh(); // a particle made now has nowhere to go
    EXPECT_EQ(logic->getParticleSystem(), nullptr);
    // The loop began with executeLogicDown() and had no executeLogicUp(), yet it must not be left
    // playing.
    EXPECT_TRUE(playing().empty());
}

} // namespace
