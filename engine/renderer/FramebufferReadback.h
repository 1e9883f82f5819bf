#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Reads RGBA pixels of the framebuffer bound in the current GL context into rows top-down (GL's
// own first row is the bottom one). False, with a log line, when GL refuses.
bool readCurrentFramebuffer(int x, int y, int width, int height, std::vector<uint8_t>& rgba);

} // namespace engine
