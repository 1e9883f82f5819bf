#pragma once

#include "engine/particle/ParticleDefinition.h"

#include <optional>
#include <string>

namespace engine {

// Reads particle files: XML property lists whose one dictionary holds an emitter's settings
// (docs/particle-format.md). Strict: an unknown key, a value of the wrong type or out of range,
// a missing required key or broken XML rejects the whole file.
class ParticleFileReader {
public:
    struct Result {
        ParticleDefinition definition;
        // Empty on success; otherwise what is wrong and where.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // Parses the text of a file; logs nothing.
    static Result read(const std::string& text);
    // Finds the file through FileUtils and reads it. Nothing, with one log line naming the file,
    // when it is missing, empty, unreadable or malformed.
    static std::optional<ParticleDefinition> readFile(const std::string& path);
};

} // namespace engine
