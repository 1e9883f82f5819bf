/*
 * Inverts the target's visibility at each update, so the result depends on the state found then
 * and a second update undoes the first.
 */
#include "engine/2d/actions/ToggleVisibility.h"

#include "engine/2d/Node.h"
#include "engine/base/Create.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() {
    return engine::createPlain<ToggleVisibility>();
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
