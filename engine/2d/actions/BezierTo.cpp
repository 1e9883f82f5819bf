/*
 * Moves a node along a curve with absolute points. Each update computes the position from the
 * recorded start alone, so moves made by others in between are overwritten.
 */
#include "engine/2d/actions/BezierTo.h"

#include "engine/2d/Node.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierPath& path) {
    return engine::create<BezierTo>(duration, path);
}

bool BezierTo::init(float duration, const BezierPath& path) {
    path_ = path;
    return initWithDuration(duration);
}

BezierTo* BezierTo::clone() const {
    return create(duration_, path_);
}

ActionInterval* BezierTo::reverse() const {
    Log::check(false, "BezierTo has no reverse");
    return nullptr;
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so running the action again begins from the node's position at that
    // time.
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (target_ != nullptr) {
        target_->setPosition(path_.pointAt(start_, t));
    }
}

} // namespace engine
