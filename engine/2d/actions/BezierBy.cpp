/*
 * Moves a node along a relative curve, shifting the curve's start at each update by whatever the
 * node moved since this action last placed it.
 */
#include "engine/2d/actions/BezierBy.h"

#include "engine/2d/Node.h"
#include "engine/base/Create.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierPath& path) {
    return engine::create<BezierBy>(duration, path);
}

bool BezierBy::init(float duration, const BezierPath& path) {
    path_ = path;
    return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const {
    return create(duration_, path_);
}

BezierBy* BezierBy::reverse() const {
    // Relative to the end point, the same curve with its control points swapped.
    return create(duration_, {path_.control2 - path_.end, path_.control1 - path_.end, -path_.end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void BezierBy::update(float t) {
    if (target_ == nullptr) {
        return;
    }
    // If the node was left at x = 5 and is now at 7, the start shifts by 2. This needs the old
    // previous_, so it comes before the next assignment.
    start_ += target_->getPosition() - previous_;
    previous_ = start_ + path_.pointAt(Vec2::ZERO, t);
    target_->setPosition(previous_);
}

} // namespace engine
