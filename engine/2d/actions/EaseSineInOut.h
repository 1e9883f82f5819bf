#pragma once

#include "engine/2d/actions/ActionEase.h"

namespace engine {

// Starts and ends slowly along a half sine wave.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);

    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

} // namespace engine
