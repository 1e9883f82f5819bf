#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Runs an action faster or slower: each step advances it by dt times the speed. The speed may be
// changed while it runs.
class Speed : public Action {
    friend struct engine::CreateAccess;

public:
    // Null, with a log line, when the action is null.
    static Speed* create(Action* action, float speed);

    Speed* clone() const override;
    // The action reversed at the same speed; null when it has no reverse.
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    Action* getInnerAction() const { return inner_.get(); }

protected:
    Speed() = default;
    bool init(Action* action, float speed);

private:
    RefPtr<Action> inner_;
    float speed_ = 1.0f;
    bool innerRunning_ = false;
};

} // namespace engine
