#include "engine/2d/actions/FadeIn.h"

#include "engine/2d/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn;
    if (!action->init(duration, 255)) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

ActionInterval* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

} // namespace engine
