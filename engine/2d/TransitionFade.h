#pragma once

#include "engine/2d/TransitionScene.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"

namespace engine {

class LayerColor;

// Fades a colour layer in over the outgoing scene during the first half of the duration, swaps to
// the incoming scene, then fades the layer out. A duration of 0 swaps and finishes at the first
// action update after the transition enters.
class TransitionFade : public TransitionScene {
    friend struct engine::CreateAccess;

public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);

    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    const Color3B& getFadeColor() const { return color_; }
    LayerColor* getFadeLayer() const { return fadeLayer_; }

    void onEnter() override;
    void onExit() override;

    // Progress 0..1 of the fade: the layer's opacity and which scene shows. Driven by an action
    // on the transition.
    void setProgress(float t);

protected:
    TransitionFade() = default;

private:
    Color3B color_ = Color3B::BLACK;
    LayerColor* fadeLayer_ = nullptr;
};

} // namespace engine
