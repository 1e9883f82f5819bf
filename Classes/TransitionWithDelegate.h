#pragma once

#include "engine/2d/TransitionScene.h"
#include "engine/base/Create.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class Node;
class Scene;
} // namespace engine

// Brings in a scene behind a still snapshot of it and lets a delegate decide what plays over the
// snapshot and when the transition ends. Draws only its own children: neither scene shows while
// it runs.
class TransitionWithDelegate : public engine::TransitionScene {
    friend struct engine::CreateAccess;

public:
    enum TransitionType : int32_t {
        kTransitionBegin = 0,
        kTransitionEnd = 1,
    };
    // (this transition, phase, finish): the finish function is empty for kTransitionBegin; for
    // kTransitionEnd the delegate calls it once to end the transition.
    using Delegate = std::function<void(engine::Scene*, TransitionType, std::function<void()>)>;

    static constexpr uint32_t kSnapshotTag = 0xFADEFADE;
    static constexpr int kSnapshotZOrder = 1;

    static TransitionWithDelegate* create(engine::Scene* scene, Delegate delegate);
    ~TransitionWithDelegate() override;

    bool initWithDelegate(engine::Scene* scene, Delegate delegate);
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    // A transparent colour layer holding one drawing of the scene in a window-sized render
    // texture; the layer alone when no render texture can be made.
    engine::Node* renderScene(engine::Scene* scene);

    void onEnter() override;
    void onExit() override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

protected:
    TransitionWithDelegate() = default;

private:
    void enterStep();

    Delegate delegate_;
};
