#pragma once

#include "engine/2d/Action.h"

namespace engine {

// Makes a node visible.
class Show : public ActionInstant {
public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

} // namespace engine
