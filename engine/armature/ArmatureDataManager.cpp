/*
 * Keeps parsed armature files in a list ordered by when they were last added, and that order alone
 * decides which file wins a name. Adding a file runs through existence check, read and parse, and
 * the list changes only once all three succeed. Lookups walk the list from its end.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kTag = "Armature";

} // namespace

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    auto cached =
        std::find_if(files_.begin(), files_.end(), [&](const CachedFile& file) { return file.path == path; });
    if (cached != files_.end()) {
        // Moves the entry to the back without disturbing the others' order: with files A, B, C
        // cached, adding A again gives B, C, A, so A's names now win.
        std::rotate(cached, cached + 1, files_.end());
        return true;
    }
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        Log::error(kTag, "armature file \"" + path + "\" not found");
        return false;
    }
    const std::vector<std::uint8_t> bytes = files->getDataFromFile(path);
    if (bytes.empty()) {
        Log::error(kTag, "armature file \"" + path + "\" is empty or unreadable");
        return false;
    }
    ArmatureFileReader::Result result = ArmatureFileReader::read(std::string(bytes.begin(), bytes.end()));
    if (!result.ok()) {
        Log::error(kTag, "armature file \"" + path + "\" rejected: " + result.error);
        return false;
    }
    files_.push_back(CachedFile{path, std::move(result.armatures)});
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    std::erase_if(files_, [&](const CachedFile& file) { return file.path == path; });
}

bool ArmatureDataManager::isArmatureFileCached(const std::string& path) const {
    return std::any_of(files_.begin(), files_.end(),
                       [&](const CachedFile& file) { return file.path == path; });
}

ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    // Reverse order makes the newest file answer first; the inner loop stops at the first match.
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
        for (const RefPtr<ArmatureData>& armature : file->armatures) {
            if (armature->name == name) {
                return armature.get();
            }
        }
    }
    return nullptr;
}

void ArmatureDataManager::reset() {
    files_.clear();
}

} // namespace engine
