/*
 * Stores a position at creation and writes it to the target on update, ignoring the progress
 * value.
 */
#include "engine/2d/actions/Place.h"

#include "engine/2d/Node.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    return engine::createWith<Place>([&](Place* action) {
        action->position_ = position;
        // There is nothing to refuse: whatever position is given, setup succeeds.
        return true;
    });
}

Place* Place::clone() const {
    return create(position_);
}

ActionInstant* Place::reverse() const {
    Log::check(false, "Place has no reverse");
    return nullptr;
}

void Place::update(float) {
    if (target_ != nullptr) {
        target_->setPosition(position_);
    }
}

} // namespace engine
