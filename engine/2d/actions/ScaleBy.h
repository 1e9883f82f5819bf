#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

// Multiplies a node's x and y scales, from their values at the start, by fixed factors.
class ScaleBy : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Scales by the inverse factors; null when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleBy() = default;
    bool init(float duration, float factorX, float factorY);

private:
    float factorX_ = 1.0f;
    float factorY_ = 1.0f;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
    float endX_ = 1.0f;
    float endY_ = 1.0f;
};

} // namespace engine
