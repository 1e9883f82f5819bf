/*
 * Loads a category's numbered pictures into reference-counted lists and hands out raw pointers to
 * them, which callers must retain if they need them beyond the cache's own references.
 */
#include "Classes/components/ItemIconCache.h"

#include "Classes/codebase_mine/core/utils/FileUtility.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"

using namespace engine;

std::vector<Node*> ItemIconCache::cached(const std::string& category) const {
    std::vector<Node*> icons;
    const auto found = icons_.find(category);
    if (found != icons_.end()) {
        for (const RefPtr<Node>& icon : found->second) {
            icons.push_back(icon.get());
        }
    }
    return icons;
}

std::vector<Node*> ItemIconCache::load(const std::string& category, const std::string& folder,
                                       const char* logTag) {
    const int count = FileUtility::getImgFileCount(folder);
    Log::print(LogPriority::Debug, logTag, "icon count = %d", count);
    // The entry is created even for a folder with no pictures, so isLoaded is true afterwards;
    // loading again replaces the old list.
    std::vector<RefPtr<Node>>& list = icons_[category];
    list.clear();
    for (int i = 1; i <= count; ++i) {
        if (Sprite* icon = Sprite::create(folder + "/" + std::to_string(i) + ".png")) {
            list.emplace_back(icon);
        }
    }
    return cached(category);
}
