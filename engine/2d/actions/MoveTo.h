#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

namespace engine {

// Moves a node from wherever it is when the action starts to a fixed position.
class MoveTo : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    bool init(float duration, const Vec2& position);

private:
    Vec2 start_;
    Vec2 end_;
};

} // namespace engine
