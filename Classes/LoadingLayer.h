#pragma once

#include "engine/base/Create.h"

#include "Classes/GameController.h"
#include "Classes/LoadingLayerBase.h"

namespace engine {
class Armature;
}

// The game's loading layer: the curtain armature in the middle of the design box, playing "in"
// while the layer is on stage.
class LoadingLayer : public LoadingLayerBase {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kCurtainInMovement = "in";

    static LoadingLayer* createWithType(GameController::SceneType type);

    // The scene type is not used.
    virtual bool initWithType(GameController::SceneType type);

    engine::Armature* getArmature() const { return armature_; }

    void onEnter() override;
    void onExit() override;

protected:
    LoadingLayer() = default;

private:
    engine::Armature* armature_ = nullptr;
};
