/*
 * Declares a stateless instant action that shows its target; with no fields to copy, a clone is a
 * new instance.
 */
#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

// Makes a node visible.
class Show : public ActionInstant {
    friend struct engine::CreateAccess;

public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

} // namespace engine
