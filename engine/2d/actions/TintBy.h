#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"

#include <cstdint>

namespace engine {

// Shifts a node's colour channels by signed amounts from their values at the start; each channel
// stops at 0 and 255.
class TintBy : public ActionInterval {
    friend struct engine::CreateAccess;

public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

private:
    int16_t deltaRed_ = 0;
    int16_t deltaGreen_ = 0;
    int16_t deltaBlue_ = 0;
    Color3B start_;
    Color3B end_;
};

} // namespace engine
