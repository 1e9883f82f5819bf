#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

// Removes its node from the parent, by default with cleanup (which stops the node's actions,
// this one and any sequence holding it included). The node may be destroyed by its removal; the
// action manager keeps it alive until the running step returns.
class RemoveSelf : public ActionInstant {
    friend struct engine::CreateAccess;

public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    // Null: a removal cannot be undone.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

private:
    bool cleanup_ = true;
};

} // namespace engine
