#include "engine/2d/actions/EaseSineIn.h"

#include "engine/2d/actions/EaseCurves.h"
#include "engine/2d/actions/EaseSineOut.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* created = new EaseSineIn;
    if (!created->initWithAction(action)) {
        delete created;
        return nullptr;
    }
    created->autorelease();
    return created;
}

EaseSineIn* EaseSineIn::clone() const {
    return create(inner_->clone());
}

ActionEase* EaseSineIn::reverse() const {
    return EaseSineOut::create(inner_->reverse());
}

float EaseSineIn::ease(float t) const {
    return easing::sineIn(t);
}

} // namespace engine
