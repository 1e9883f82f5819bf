#include "engine/2d/actions/EaseBackInOut.h"

#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    auto* created = new EaseBackInOut;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseBackInOut* EaseBackInOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackInOut::reverse() const {
    return EaseBackInOut::create(inner_->reverse());
}

float EaseBackInOut::ease(float t) const {
    return easing::backInOut(t);
}

} // namespace engine
