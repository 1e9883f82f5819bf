#include "engine/2d/actions/EaseBounceInOut.h"

#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    auto* created = new EaseBounceInOut;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseBounceInOut* EaseBounceInOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBounceInOut::reverse() const {
    return EaseBounceInOut::create(inner_->reverse());
}

float EaseBounceInOut::ease(float t) const {
    return easing::bounceInOut(t);
}

} // namespace engine
