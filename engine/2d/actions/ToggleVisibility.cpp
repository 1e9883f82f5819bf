#include "engine/2d/actions/ToggleVisibility.h"

#include "engine/2d/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new ToggleVisibility;
    action->autorelease();
    return action;
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

ActionInstant* ToggleVisibility::reverse() const {
    return ToggleVisibility::create();
}

void ToggleVisibility::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(!target_->isVisible());
    }
}

} // namespace engine
