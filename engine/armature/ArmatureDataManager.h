#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"

#include <string>
#include <vector>

namespace engine {

// The cache of armature export files. Each file adds the armatures it defines; a name defined by
// several cached files resolves to the one added most recently. Armatures hold their data by
// reference, so removing a file never breaks an armature built from it.
class ArmatureDataManager : public Singleton<ArmatureDataManager> {
    friend class Singleton<ArmatureDataManager>;

public:
    ArmatureDataManager() = default;
    ArmatureDataManager(const ArmatureDataManager&) = delete;
    ArmatureDataManager& operator=(const ArmatureDataManager&) = delete;

    // Reads the file (found through FileUtils) and caches its armatures. A file already cached is
    // not read again, but its armatures become the current ones for their names again. A file
    // that cannot be found, read or parsed logs one line naming it and adds nothing.
    // True when the file is in the cache afterwards.
    bool addArmatureFileInfo(const std::string& path);
    // Forgets the file's armatures; an absent file is harmless. Built armatures keep working.
    void removeArmatureFileInfo(const std::string& path);
    bool isArmatureFileCached(const std::string& path) const;

    // Null when no cached file defines the name.
    ArmatureData* getArmatureData(const std::string& name) const;

    // Forgets every file (tests start from here).
    void reset();

private:
    struct CachedFile {
        std::string path;
        std::vector<RefPtr<ArmatureData>> armatures;
    };

    // Oldest first; lookups search from the back.
    std::vector<CachedFile> files_;
};

} // namespace engine
