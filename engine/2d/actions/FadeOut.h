#pragma once

#include "engine/2d/actions/FadeTo.h"
#include "engine/base/Create.h"

namespace engine {

// Fades a node from its current opacity to fully transparent.
class FadeOut : public FadeTo {
    friend struct engine::CreateAccess;

public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    ActionInterval* reverse() const override;

protected:
    FadeOut() = default;
};

} // namespace engine
