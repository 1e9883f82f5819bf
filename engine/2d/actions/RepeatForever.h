#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <cstdint>

namespace engine {

// Runs an action again and again until stopped; each run starts from the node's state where the
// one before ended. Time left over at the end of a run carries into the next, so the runs keep in
// step with frame time. A zero-length action runs once per action update.
class RepeatForever : public Action {
    friend struct engine::CreateAccess;

public:
    // Null, with a log line, when the action is null.
    static RepeatForever* create(FiniteTimeAction* action);

    RepeatForever* clone() const override;
    // The action reversed, for ever; null when it has no reverse.
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    // Runs finished since the start.
    uint64_t getCompletedRuns() const { return completed_; }

protected:
    RepeatForever() = default;
    bool init(FiniteTimeAction* action);

private:
    // Ends the current run and starts the next; false when that stopped this action.
    bool finishRun();

    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0.0;
    bool firstTick_ = true;
    bool innerRunning_ = false;
    uint64_t completed_ = 0;
};

} // namespace engine
