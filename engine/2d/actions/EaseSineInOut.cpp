#include "engine/2d/actions/EaseSineInOut.h"

#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* created = new EaseSineInOut;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineInOut::reverse() const {
    return EaseSineInOut::create(inner_->reverse());
}

float EaseSineInOut::ease(float t) const {
    return easing::sineInOut(t);
}

} // namespace engine
