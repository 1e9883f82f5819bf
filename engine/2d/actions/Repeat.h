#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action a number of times in a row; each run starts again from the node's state where
// the one before ended. A zero-length action runs all its times at the first action update.
class Repeat : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    // Null, with a log line, when the action is null. Zero times ends at the first update.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    // The action reversed, the same number of times; null when it has no reverse.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    unsigned int getTimes() const { return times_; }
    // Runs finished since the start.
    unsigned int getCompletedRuns() const { return completed_; }

protected:
    Repeat() = default;
    bool init(FiniteTimeAction* action, unsigned int times);

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 0;
    unsigned int completed_ = 0;
    bool innerRunning_ = false;
};

} // namespace engine
