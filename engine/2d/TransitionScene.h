#pragma once

#include "engine/2d/Scene.h"
#include "engine/base/Create.h"

namespace engine {

// A scene that takes the stage between two others. The incoming and the outgoing scene (the
// running one when the transition is made) are fields, not children; the transition's own
// children are drawn on top of them by visit().
//
// Lifecycle: when the transition enters, the outgoing scene gets onExitTransitionDidStart and the
// incoming scene onEnter. finish() (called by subclasses when their effect is over) makes the
// outgoing scene exit and, when the switch into the transition was a replace, cleans it up; then
// it asks the Director to replace the transition with the incoming scene, which at the next frame
// becomes the running scene without entering again and gets onEnterTransitionDidFinish.
class TransitionScene : public Scene {
    friend struct engine::CreateAccess;

public:
    // Fails (null) without an incoming scene.
    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;

    bool initWithDuration(float duration, Scene* scene);

    float getDuration() const { return duration_; }
    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    // Whether the incoming scene is drawn over the outgoing one (true by default).
    bool isInSceneOnTop() const { return inSceneOnTop_; }
    void setInSceneOnTop(bool onTop) { inSceneOnTop_ = onTop; }

    // Ends the transition (once; later calls do nothing).
    virtual void finish();
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // The draw hook: draws the outgoing and incoming scenes (the visible ones) in stacking order.
    // Subclasses override it to draw something else, e.g. only their own children.
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    TransitionScene() = default;

    float duration_ = 0.0f;
    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    bool inSceneOnTop_ = true;
    bool cleanupOutScene_ = true;
    bool finished_ = false;
};

} // namespace engine
