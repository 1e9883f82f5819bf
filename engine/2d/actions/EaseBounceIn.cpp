#include "engine/2d/actions/EaseBounceIn.h"

#include "engine/2d/actions/EaseBounceOut.h"
#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    auto* created = new EaseBounceIn;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseBounceIn* EaseBounceIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBounceIn::reverse() const {
    return EaseBounceOut::create(inner_->reverse());
}

float EaseBounceIn::ease(float t) const {
    return easing::bounceIn(t);
}

} // namespace engine
