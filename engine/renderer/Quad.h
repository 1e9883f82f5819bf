#pragma once

#include "engine/base/Color.h"

namespace engine {

// One vertex as the GPU reads it: position, colour (RGBA8, premultiplied by its alpha, since
// textures are), texture coordinate. 24 bytes.
struct QuadVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Color4B color{255, 255, 255, 255};
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(QuadVertex) == 24, "the vertex layout is shared with the GL attribute pointers");

// Four corners of a rectangle (any quadrilateral) drawn as two triangles: (bottomLeft,
// bottomRight, topLeft) and (topLeft, bottomRight, topRight).
struct Quad {
    QuadVertex bottomLeft;
    QuadVertex bottomRight;
    QuadVertex topLeft;
    QuadVertex topRight;
};

} // namespace engine
