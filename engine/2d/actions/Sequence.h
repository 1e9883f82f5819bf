#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <vector>

namespace engine {

// Runs actions one after another. Each step starts when the one before it ends, in the same
// action update, so zero-length steps (a zero delay, a call) all happen at the first action
// update that reaches them. A step that stops the sequence (a call removing the node, say) ends
// it there.
//
// Progress is taken as moving forward: a time beyond the end (an overshooting ease) counts as
// the end, and steps already finished are not run again. The steps' durations are read when the
// sequence is created.
class Sequence : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    // Null, with a log line, when an entry is null. An empty sequence ends at its first update.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    // The steps reversed, in reverse order; null when a step has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    std::size_t getActionCount() const { return actions_.size(); }

protected:
    Sequence() = default;
    bool init(const std::vector<FiniteTimeAction*>& actions);

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Seconds from the sequence's start at which each step ends.
    std::vector<double> ends_;
    // The step running now (started and not stopped); actions_.size() when none.
    std::size_t current_ = 0;
};

} // namespace engine
