/*
 * Takes the target out of its parent on update, passing on the cleanup choice stored at creation.
 */
#include "engine/2d/actions/RemoveSelf.h"

#include "engine/2d/Node.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return engine::createWith<RemoveSelf>([&](RemoveSelf* action) {
        action->cleanup_ = cleanup;
        return true;
    });
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

ActionInstant* RemoveSelf::reverse() const {
    Log::check(false, "RemoveSelf has no reverse");
    return nullptr;
}

void RemoveSelf::update(float) {
    if (target_ != nullptr) {
        // Must stay the last statement: with cleanup, the call stops this action while update is
        // still running.
        target_->removeFromParentAndCleanup(cleanup_);
    }
}

} // namespace engine
