#pragma once

#include "EngineFixture.h"

#include "engine/2d/Action.h"
#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::test {

// A running scene to hang nodes on. An action run between frames takes its first step (progress
// 0) in the next frame, and each frame after that advances it by 1/60 s.
class ActionTestFixture : public EngineFixture {
protected:
    static constexpr int FRAMES_PER_SECOND = 60;

    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        director->runWithScene(scene);
        frames(1);
        ASSERT_EQ(director->getRunningScene(), scene);
    }

    Node* addNode(const Vec2& position = Vec2::ZERO) {
        Node* node = Node::create();
        node->setPosition(position);
        scene->addChild(node);
        return node;
    }

    // The frames that bring an action run now to `seconds` of its time: its first step, then one
    // frame per 1/60 s.
    static int framesFor(double seconds) {
        return 1 + static_cast<int>(std::lround(seconds * FRAMES_PER_SECOND));
    }

    void runFor(double seconds) { frames(framesFor(seconds)); }

    Scene* scene = nullptr;
};

} // namespace engine::test
