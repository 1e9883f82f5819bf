#include "engine/2d/actions/EaseBounceOut.h"

#include "engine/2d/actions/EaseBounceIn.h"
#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* created = new EaseBounceOut;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBounceOut::reverse() const {
    return EaseBounceIn::create(inner_->reverse());
}

float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

} // namespace engine
