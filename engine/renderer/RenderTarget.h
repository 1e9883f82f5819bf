#pragma once

#include "engine/base/Mat4.h"
#include "engine/base/Vec2.h"

#include <GLES2/gl2.h>

namespace engine {

// Where a group of commands draws: a framebuffer, its viewport in pixels and the projection of
// world points onto it. pixelOrigin and pixelsPerPoint map points to the target's pixels (for
// the scissor helpers); a render texture of w x h points has origin (0, 0) and 1 pixel per point.
struct RenderTarget {
    GLuint framebuffer = 0;
    GLint viewportX = 0;
    GLint viewportY = 0;
    GLsizei viewportWidth = 0;
    GLsizei viewportHeight = 0;
    Mat4 projection;
    Vec2 pixelOrigin;
    float pixelsPerPointX = 1.0f;
    float pixelsPerPointY = 1.0f;
};

} // namespace engine
