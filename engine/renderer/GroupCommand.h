#pragma once

#include "engine/renderer/RenderTarget.h"

#include <optional>

namespace engine {

// Opens a nested command queue at its place in draw order (Renderer::pushGroup / popGroup). The
// commands inside are sorted among themselves and drawn together when the group's turn comes,
// into the target when one is given (render textures), else where the enclosing commands draw
// (clipping). The previous target is restored after the group.
struct GroupCommand {
    float globalZ = 0.0f;
    std::optional<RenderTarget> target;
};

} // namespace engine
