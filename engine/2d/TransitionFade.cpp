/*
 * Fades from one scene to another through a colour. onEnter adds a transparent colour layer and
 * runs a private action on the transition itself, which hands its progress to setProgress and
 * calls finish() at the end. setProgress derives both the layer's opacity and the visible scene
 * from that one number, and onExit takes the layer away again.
 */
#include "engine/2d/TransitionFade.h"

#include "engine/2d/Action.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Create.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Drives the fade over the transition's duration and finishes it at the end.
class FadeProgress : public ActionInterval {
public:
    static FadeProgress* create(float duration, TransitionFade* transition) {
        return engine::createWith<FadeProgress>([&](FadeProgress* action) {
            action->initWithDuration(duration);
            action->transition_ = transition;
            return true;
        });
    }

    void update(float t) override {
        if (transition_ == nullptr) {
            return;
        }
        transition_->setProgress(t);
        if (t >= 1.0f) {
            TransitionFade* transition = transition_;
            // Cleared before finish() is called, so an update that arrives during or after it
            // returns early.
            transition_ = nullptr;
            transition->finish();
        }
    }

    FadeProgress* clone() const override { return create(duration_, transition_); }
    FadeProgress* reverse() const override { return nullptr; }

private:
    TransitionFade* transition_ = nullptr;
};

} // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return engine::createWith<TransitionFade>(&TransitionFade::initWithDuration, duration, scene, color);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) {
        return false;
    }
    color_ = color;
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    if (fadeLayer_ == nullptr) {
        fadeLayer_ = LayerColor::create(Color4B{color_, 0});
        addChild(fadeLayer_, 0);
    }
    // Applied at once because the base onEnter has already entered the incoming scene, which must
    // stay hidden until the action's first update.
    setProgress(0.0f);
    runAction(FadeProgress::create(duration_, this));
}

void TransitionFade::onExit() {
    if (fadeLayer_ != nullptr) {
        LayerColor* layer = fadeLayer_;
        // The member is a plain pointer to a child, so it is reset before the child goes.
        // setProgress then skips the opacity, and a later onEnter makes a new layer.
        fadeLayer_ = nullptr;
        removeChild(layer, true);
    }
    TransitionScene::onExit();
}

void TransitionFade::setProgress(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Colour up over the outgoing scene in the first half, down over the incoming one after.
    const bool firstHalf = t < 0.5f;
    // Rises to full at the middle and falls again: t = 0.25 gives 0.5 (opacity 128), t = 0.5 gives
    // 1 (255) and t = 0.75 gives 0.5. The scenes swap at the peak, where the colour covers the
    // cut.
    const float strength = firstHalf ? t * 2.0f : (1.0f - t) * 2.0f;
    if (fadeLayer_ != nullptr) {
        fadeLayer_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 255.0f)));
    }
    if (outScene_ != nullptr) {
        outScene_->setVisible(firstHalf);
    }
    inScene_->setVisible(!firstHalf);
}

} // namespace engine
