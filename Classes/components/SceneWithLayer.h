#pragma once

#include "engine/2d/Scene.h"

// What every scene's static `scene()` does: a new engine scene holding `layer`, or null when the
// layer could not be built.
template <class L> engine::Scene* sceneWithLayer(L* layer) {
    if (layer == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    if (scene != nullptr) {
        scene->addChild(layer);
    }
    return scene;
}
