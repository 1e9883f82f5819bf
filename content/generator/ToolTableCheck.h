#pragma once

#include "content/generator/Manifest.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace content {

// The tool tables of the care scenes, checked while the pack is generated: the header carries
// exactly the columns the tool loader reads (with or without "tag"), every picture and particle
// a row names is in the pack (bare names through the "content/" search path), and every effect
// and logic name is one the game registers. Each fault names the file, the row and the column.
class ToolTableCheck {
public:
    // The names the game's runtime factory holds, by kind.
    struct RuntimeNames {
        std::set<std::string> effects;
        std::set<std::string> logics;
    };
    // Lines "effect NAME" and "logic NAME"; null when the text holds anything else.
    static std::optional<RuntimeNames> parseNames(const std::string& text);

    // Without names, effect and logic cells are not checked.
    static std::vector<std::string> check(const Manifest::Table& table, const Manifest& manifest,
                                          const std::optional<RuntimeNames>& names);
};

} // namespace content
