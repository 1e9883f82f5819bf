/*
 * Takes the end opacity at creation and the start opacity from the node when the action starts,
 * then writes a blend of the two on update. FadeOut reuses all of this with an end of 0.
 */
#include "engine/2d/actions/FadeTo.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/ActionMath.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return engine::create<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    endOpacity_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(duration_, endOpacity_);
}

ActionInterval* FadeTo::reverse() const {
    Log::check(false, "FadeTo has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a repeated run fades from the opacity the node has then.
    startOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_ != nullptr) {
        target_->setOpacity(action_math::lerpChannel(startOpacity_, endOpacity_, t));
    }
}

} // namespace engine
