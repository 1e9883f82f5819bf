#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace engine {

// Turns the text of an armature export file into armature data (the format is described in
// docs/armature-format.md). Strict: a file with any fault gives no armature at all, so a broken
// export never half-loads.
class ArmatureFileReader {
public:
    struct Result {
        std::vector<RefPtr<ArmatureData>> armatures;
        // Empty on success; otherwise what is wrong and where.
        std::string error;
        bool ok() const { return error.empty(); }
    };

    // More armatures than any export holds; a file above it is refused whole.
    static constexpr std::size_t MAX_ARMATURES_PER_FILE = 256;

    static Result read(const std::string& text);
};

} // namespace engine
