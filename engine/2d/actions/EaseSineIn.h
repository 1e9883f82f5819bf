#pragma once

#include "engine/2d/actions/ActionEase.h"

namespace engine {

// Starts slowly along a quarter sine wave.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

} // namespace engine
