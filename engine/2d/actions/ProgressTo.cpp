/*
 * Blends a progress timer's percentage from its value at the start to a fixed one. The timer is
 * found by a cast when the action starts, and update writes through it.
 */
#include "engine/2d/actions/ProgressTo.h"

#include "engine/2d/ProgressTimer.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return engine::create<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    to_ = percentage;
    return initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const {
    return create(duration_, to_);
}

ActionInterval* ProgressTo::reverse() const {
    Log::check(false, "ProgressTo has no reverse");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // On another kind of node this gives null, and update then changes nothing.
    timer_ = dynamic_cast<ProgressTimer*>(target);
    Log::check(timer_ != nullptr, "ProgressTo runs on progress timers only");
    from_ = timer_ != nullptr ? timer_->getPercentage() : 0.0f;
}

void ProgressTo::update(float t) {
    if (timer_ != nullptr && target_ != nullptr) {
        // From 20 to 80, t = 0.5 gives 20 + 60 * 0.5 = 50.
        timer_->setPercentage(from_ + (to_ - from_) * t);
    }
}

} // namespace engine
