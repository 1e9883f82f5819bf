/*
 * Makes the target visible at each update, whatever time is passed, and does nothing without a
 * target; reverse() hands back a Hide.
 */
#include "engine/2d/actions/Show.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/Hide.h"
#include "engine/base/Create.h"

namespace engine {

Show* Show::create() {
    return engine::createPlain<Show>();
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(true);
    }
}

} // namespace engine
