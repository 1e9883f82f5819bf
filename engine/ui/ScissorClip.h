#pragma once

#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"

namespace engine {

class Renderer;

// Clips drawing to a node's rectangle with the scissor test, through custom commands queued
// before and after the node's children at the node's global z. The rectangle is the world box of
// the node's rectangle (a mirrored node flips it back to a positive size), intersected with any
// scissor already on; the enclosing scissor state comes back afterwards.
class ScissorClip {
public:
    // Queues the start of the clip; every begin needs its end.
    static void begin(Renderer* renderer, const Mat4& nodeToWorld, const Rect& localRect, float globalZ);
    static void end(Renderer* renderer, float globalZ);
};

} // namespace engine
