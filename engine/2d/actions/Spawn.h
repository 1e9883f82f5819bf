#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <vector>

namespace engine {

// Runs actions together; it lasts as long as the longest. Each ends, with its final value, when
// its own duration has passed.
class Spawn : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    // Null, with a log line, when an entry is null. An empty spawn ends at its first update.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    // Each action reversed; null when one has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return actions_.size(); }

protected:
    Spawn() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Whether each action is started and not yet stopped.
    std::vector<bool> running_;
};

} // namespace engine
