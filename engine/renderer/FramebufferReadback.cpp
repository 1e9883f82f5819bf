/*
 * Reads a rectangle of the bound framebuffer into a scratch buffer, then copies it to the caller's
 * vector in reverse row order.
 */
#include "engine/renderer/FramebufferReadback.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <cstring>

namespace engine {

bool readCurrentFramebuffer(int x, int y, int width, int height, std::vector<uint8_t>& rgba) {
    if (!Log::check(width > 0 && height > 0, "read-back size must be positive")) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        Log::error("GL", "glReadPixels failed");
        return false;
    }
    // The output is touched only after a successful read, so a failure leaves it as it was. With
    // height 3, row 0 comes from source row 2.
    rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(rgba.data() + static_cast<size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    return true;
}

} // namespace engine
