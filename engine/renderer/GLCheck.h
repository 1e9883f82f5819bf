#pragma once

#include <source_location>
#include <string_view>

namespace engine {

// Drains glGetError and logs each pending error as "OpenGL error 0x%04X in <where> <function> <line>";
// where defaults to the caller's file. Returns true when there was an error.
bool checkGLError(std::string_view where = {},
                  std::source_location location = std::source_location::current());

// Whether a space-separated extension list (GL's or EGL's) holds the name as a whole word.
bool hasExtensionInList(const char* extensions, const char* name);

} // namespace engine
