#pragma once

#include "engine/2d/Action.h"
#include "engine/2d/Animation.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sprite;
class SpriteFrame;

// Plays an Animation on a sprite (armature skins are sprites too): at each step the sprite shows
// the frame due at that time. The duration is one loop times the loop count; an animation that
// loops for ever never ends (its duration is one loop). When the animation says so, the sprite
// gets back the frame it showed at the start when the action stops.
class Animate : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    // Null (logged) for a null animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last, -1 before the first step.
    int getCurrentFrameIndex() const { return currentFrame_; }

    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

protected:
    Animate() = default;
    bool init(Animation* animation);

private:
    bool loopsForever() const { return animation_->getLoops() < 0; }
    int loopCount() const;
    // Shows the frame due at this fraction (0..1) of one loop.
    void showFrameAt(float loopFraction);

    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<SpriteFrame> originalFrame_;
    int currentFrame_ = -1;
};

} // namespace engine
