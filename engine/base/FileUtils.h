#pragma once

#include "engine/base/Singleton.h"

#include <cstdint>
#include <shared_mutex>
#include <string>
#include <vector>

namespace engine {

// Finds and reads the game's files. A name is tried against the asset root, then against each
// search path in order (relative search paths sit under the root); a name beginning with "/" is
// absolute and used as it stands. Names are case-sensitive and may hold any characters a file
// name can. Settings are guarded, so reads may come from worker threads.
class FileUtils : public Singleton<FileUtils> {
    friend class Singleton<FileUtils>;

public:
    // The name's extension in lower case with its dot (".jpg"), or "" when it has none.
    static std::string getFileExtension(const std::string& path);

    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // Back to a fresh state: empty root (the working folder), no search paths, default writable path.
    void reset();

    void setAssetRoot(const std::string& root);
    std::string getAssetRoot() const;

    // A path given twice is kept once, at the place of the latest call.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool atFront = false);
    std::vector<std::string> getSearchPaths() const;

    // The first existing file for the name, or "" with one log line naming it.
    std::string fullPathForFilename(const std::string& name) const;
    // Quiet queries: nothing is logged when the answer is no.
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;

    // The whole file as bytes; empty with one log line when it cannot be found or read.
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;
    std::string getStringFromFile(const std::string& name) const;

    // Names of the regular files directly inside the folder, sorted byte-wise; the folder is found
    // like a file name is. Empty with one log line when there is no such folder.
    std::vector<std::string> listFiles(const std::string& folder) const;

    // Always ends with "/". Setting it creates the folder when missing.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;

private:
    enum class Kind { File, Directory };

    // The first candidate of the given kind, or "" (never logs).
    std::string resolve(const std::string& name, Kind kind) const;
    std::vector<std::string> candidates(const std::string& name) const;

    mutable std::shared_mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

} // namespace engine
