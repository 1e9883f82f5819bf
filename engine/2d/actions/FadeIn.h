#pragma once

#include "engine/2d/actions/FadeTo.h"
#include "engine/base/Create.h"

namespace engine {

// Fades a node from its current opacity to fully opaque.
class FadeIn : public FadeTo {
    friend struct engine::CreateAccess;

public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    ActionInterval* reverse() const override;

protected:
    FadeIn() = default;
};

} // namespace engine
