#pragma once

#include "engine/2d/Scene.h"
#include "engine/base/Create.h"

#include <memory>
#include <string>

namespace engine {
class Node;
class Texture2D;
} // namespace engine

// The scene shown between two scenes; it holds the loading layer.
class LoadingScene : public engine::Scene {
    friend struct engine::CreateAccess;

public:
    static LoadingScene* create();
    ~LoadingScene() override;

    // Tells SceneController that the loading's resources are there.
    bool init() override;

    // Adds the node only when it has no parent yet.
    void addLoadingLayer(engine::Node* node);

    // Loads a texture in the background; SceneController hears when every requested load is done.
    void loadRes(const std::string& path);
    void loadCallback(engine::Texture2D* texture);

    int getLoadsRequested() const { return loadsRequested_; }
    int getLoadsFinished() const { return loadsFinished_; }
    bool isTextureLoadingStarted() const { return textureLoadingStarted_; }

    // Drops the textures nothing holds any more.
    void onEnterTransitionDidFinish() override;

protected:
    LoadingScene() = default;

private:
    int loadsRequested_ = 0;
    int loadsFinished_ = 0;
    bool textureLoadingStarted_ = false;
};
