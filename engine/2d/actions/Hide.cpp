/*
 * Hides the target on update whatever the progress value, does nothing without a target, and hands
 * out a new Show as its reverse.
 */
#include "engine/2d/actions/Hide.h"

#include "engine/2d/Node.h"
#include "engine/2d/actions/Show.h"
#include "engine/base/Create.h"

namespace engine {

Hide* Hide::create() {
    return engine::createPlain<Hide>();
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (target_ != nullptr) {
        target_->setVisible(false);
    }
}

} // namespace engine
