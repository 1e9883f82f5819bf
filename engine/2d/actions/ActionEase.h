#pragma once

#include "engine/2d/Action.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Base of the eases: runs an inner interval action over the same duration with its progress
// passed through a curve. Curves map 0 to 0 and 1 to 1 exactly, so final values stay exact.
// Reversing an ease reverses the inner action under the mirrored curve (In and Out swap; InOut
// stays InOut).
class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return inner_.get(); }
    // The eased progress for a linear one.
    virtual float ease(float t) const = 0;

protected:
    ActionEase() = default;
    // False, with a log line, when the action is null.
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> inner_;

private:
    bool innerRunning_ = false;
};

} // namespace engine
