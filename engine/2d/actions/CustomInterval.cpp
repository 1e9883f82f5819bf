/*
 * Feeds the action's progress to a stored function, mirrored when the reversed flag is set. Clones
 * and reversals come from create, which starts the flag at false, so each sets it afterwards.
 */
#include "engine/2d/actions/CustomInterval.h"

#include "engine/base/Create.h"

#include <algorithm>

namespace engine {

CustomInterval* CustomInterval::create(float duration, UpdateFunction function) {
    return engine::create<CustomInterval>(duration, std::move(function), false);
}

bool CustomInterval::init(float duration, UpdateFunction function, bool reversed) {
    function_ = std::move(function);
    reversed_ = reversed;
    return initWithDuration(duration);
}

CustomInterval* CustomInterval::clone() const {
    CustomInterval* copy = create(duration_, function_);
    copy->reversed_ = reversed_;
    return copy;
}

CustomInterval* CustomInterval::reverse() const {
    CustomInterval* back = create(duration_, function_);
    back->reversed_ = !reversed_;
    return back;
}

void CustomInterval::setDuration(float duration) {
    ActionInterval::setDuration(std::max(duration, 0.0f));
}

void CustomInterval::update(float t) {
    if (function_) {
        // When reversed, t = 0.25 reaches the function as 0.75, and the final t = 1 as 0.
        function_(*this, reversed_ ? 1.0f - t : t);
    }
}

} // namespace engine
