#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/Quad.h"

#include <GLES2/gl2.h>

#include <cstddef>

namespace engine {

class GLProgramState;

// Quads to draw with one texture, program state and blend function. The renderer copies the
// quads when the command is added, transformed by modelView into world (design point) space, so
// the caller's array need not outlive the call. Consecutive quad commands (in draw order) with
// the same texture, blend function and an equivalent program state share one draw call.
// The texture must stay alive until the next Renderer::render(); the state is retained.
struct QuadCommand {
    float globalZ = 0.0f;
    // Bound on unit 0 (u_texture); 0 for none.
    GLuint textureId = 0;
    GLProgramState* programState = nullptr;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    const Quad* quads = nullptr;
    size_t quadCount = 0;
    // Read while the command is added, like the quads; null when they are in world space already.
    const Mat4* modelView = nullptr;

    // The command every drawing node builds: its quads, where and how they are drawn.
    static QuadCommand of(float globalZ, GLuint textureId, GLProgramState* programState,
                          const BlendFunc& blendFunc, const Quad* quads, size_t quadCount,
                          const Mat4& modelView) {
        return {globalZ, textureId, programState, blendFunc, quads, quadCount, &modelView};
    }
};

} // namespace engine
