/*
 * Drains and logs pending GL errors, and looks up whole names in space-separated extension lists;
 * the two functions share nothing.
 */
#include "engine/renderer/GLCheck.h"

#include "engine/base/Log.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <string>

namespace engine {

bool checkGLError(std::string_view where, std::source_location location) {
    std::string place(where);
    // With no label given, the base name of the calling file is used: "src/gl/View.cpp" becomes
    // "View.cpp".
    if (place.empty()) {
        place = location.file_name();
        const size_t slash = place.find_last_of('/');
        if (slash != std::string::npos) {
            place.erase(0, slash + 1);
        }
    }
    bool found = false;
    // A lost context can report errors for ever; the bound keeps this from spinning.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        found = true;
        Log::print(LogPriority::Error, "GL", "OpenGL error 0x%04X in %s %s %d", static_cast<unsigned>(error),
                   place.c_str(), location.function_name(), static_cast<int>(location.line()));
    }
    return found;
}

bool hasExtensionInList(const char* extensions, const char* name) {
    if (extensions == nullptr) {
        return false;
    }
    const size_t length = std::strlen(name);
    // strstr also hits inside longer names, so both neighbours are checked. Looking for "EXT_foo"
    // in "EXT_foo_bar EXT_foo" rejects the first hit, which is followed by an underscore, and
    // accepts the second at the terminator.
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

} // namespace engine
