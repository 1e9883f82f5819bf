#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

namespace engine {

// Puts a node at a position at once.
class Place : public ActionInstant {
    friend struct engine::CreateAccess;

public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    // Null: the previous position is not known.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Place() = default;

private:
    Vec2 position_;
};

} // namespace engine
