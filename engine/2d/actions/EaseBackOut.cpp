#include "engine/2d/actions/EaseBackOut.h"

#include "engine/2d/actions/EaseBackIn.h"
#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* created = new EaseBackOut;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackOut::reverse() const {
    return EaseBackIn::create(inner_->reverse());
}

float EaseBackOut::ease(float t) const {
    return easing::backOut(t);
}

} // namespace engine
