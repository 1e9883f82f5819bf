#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

// Scales a node from its scale at the start to fixed x and y scales.
class ScaleTo : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // Null: the start is only known once running.
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    bool init(float duration, float scaleX, float scaleY);

private:
    float startX_ = 1.0f;
    float startY_ = 1.0f;
    float endX_ = 1.0f;
    float endY_ = 1.0f;
};

} // namespace engine
