#pragma once

#include <source_location>
#include <string_view>

namespace engine {

// Drains glGetError and logs each pending error as "OpenGL error 0x%04X in <where> <function> <line>";
// where defaults to the caller's file. Returns true when there was an error.
bool checkGLError(std::string_view where = {},
                  std::source_location location = std::source_location::current());

} // namespace engine
