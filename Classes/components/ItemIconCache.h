#pragma once

#include "engine/base/RefPtr.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Node;
}

// The grid icons of each item category, loaded once and kept for as long as the owner: the
// pictures "<folder>/1.png", "<folder>/2.png", ... up to the folder's picture count.
class ItemIconCache {
public:
    ItemIconCache() : icons_(10) {}

    bool isLoaded(const std::string& category) const { return icons_.contains(category); }
    // A copy of the cached list; empty for a category not loaded.
    std::vector<engine::Node*> cached(const std::string& category) const;
    // Counts the folder's pictures (logged as "icon count = %d" under the tag), creates them and
    // caches those that load under the category.
    std::vector<engine::Node*> load(const std::string& category, const std::string& folder,
                                    const char* logTag);

private:
    std::unordered_map<std::string, std::vector<engine::RefPtr<engine::Node>>> icons_;
};
