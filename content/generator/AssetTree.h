#pragma once

#include <array>
#include <string_view>

namespace content {

// The folders at the top of the asset root; every generated path lies in one of them.
struct AssetTree {
    static constexpr std::array<std::string_view, 7> kTopFolders = {"content",  "studio", "bg",       "ui",
                                                                    "particle", "sound",  "moregames"};
};

} // namespace content
