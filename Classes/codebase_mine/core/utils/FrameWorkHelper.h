#pragma once

#include <string>
#include <vector>

// String splitting for content configuration: by a separator, and braced lists such as {a,b,c}.
class FrameWorkHelper {
public:
    // Appends the pieces between separators, empty ones included, and the rest after the last.
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
    // Appends the comma-separated items inside the first {...}; false, appending nothing, when the
    // text holds no well-formed non-empty braces.
    static bool splitWithForm(const std::string& text, std::vector<std::string>& out);
};
