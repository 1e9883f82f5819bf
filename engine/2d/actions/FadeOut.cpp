/*
 * Fixes the end opacity of a fade at 0 and pairs it with a fade-in of equal length as its reverse.
 */
#include "engine/2d/actions/FadeOut.h"

#include "engine/2d/actions/FadeIn.h"
#include "engine/base/Create.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return engine::create<FadeOut>(duration, 0);
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

} // namespace engine
