#include "engine/2d/actions/FadeOut.h"

#include "engine/2d/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut;
    if (!action->init(duration, 0)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

} // namespace engine
