/*
 * Fixes the target opacity of a fade at 255, leaving the duration as all that clone and reverse
 * pass on.
 */
#include "engine/2d/actions/FadeIn.h"

#include "engine/2d/actions/FadeOut.h"
#include "engine/base/Create.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return engine::create<FadeIn>(duration, 255);
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

ActionInterval* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

} // namespace engine
