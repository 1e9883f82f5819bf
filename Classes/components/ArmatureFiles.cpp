/*
 * Keeps a list of the paths registered with the shared armature cache, so that removeAll can take
 * back just those.
 */
#include "Classes/components/ArmatureFiles.h"

#include "engine/armature/ArmatureDataManager.h"

#include <algorithm>

ArmatureFiles::~ArmatureFiles() {
    removeAll();
}

bool ArmatureFiles::add(const std::string& path) {
    if (std::find(files_.begin(), files_.end(), path) != files_.end()) {
        return true;
    }
    // The path is recorded only after the cache accepted it, so a failed file can be tried again.
    if (!engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(path)) {
        return false;
    }
    files_.push_back(path);
    return true;
}

void ArmatureFiles::removeAll() {
    engine::ArmatureDataManager* cache = engine::ArmatureDataManager::getInstance();
    for (const std::string& path : files_) {
        cache->removeArmatureFileInfo(path);
    }
    files_.clear();
}
