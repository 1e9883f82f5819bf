#include "engine/2d/actions/EaseBackIn.h"

#include "engine/2d/actions/EaseBackOut.h"
#include "engine/2d/actions/EaseCurves.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* created = new EaseBackIn;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseBackIn* EaseBackIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseBackIn::reverse() const {
    return EaseBackOut::create(inner_->reverse());
}

float EaseBackIn::ease(float t) const {
    return easing::backIn(t);
}

} // namespace engine
