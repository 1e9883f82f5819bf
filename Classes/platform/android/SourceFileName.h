#pragma once

#include <source_location>
#include <string_view>

// The base name of the calling source file, for the bridge lines that name their file (the full
// path the compiler saw depends on the machine).
class SourceFileName {
public:
    static std::string_view of(std::source_location where = std::source_location::current()) {
        std::string_view path = where.file_name();
        const auto slash = path.find_last_of("/\\");
        return slash == std::string_view::npos ? path : path.substr(slash + 1);
    }
};
