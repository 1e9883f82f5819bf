#pragma once

#include "engine/base/Singleton.h"

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

// A small persistent store of typed values by key. Values live in memory until flush() writes the
// whole store to its file at once (a temp file in the same folder, synced, then renamed over the
// old one), so a crash never leaves half a file. A missing file is an empty store; an unreadable or
// corrupt one is an empty store with one log line naming it. The format is in docs/engine.md.
class UserDefault : public Singleton<UserDefault> {
    friend class Singleton<UserDefault>;

public:
    // A store reading the given file now.
    explicit UserDefault(std::string filePath);
    // The shared store (getInstance): "UserDefault.kv" under the writable path as it is now, until
    // setFilePath says otherwise.
    UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // A key holds one value of one type; asking for another type gives the default (and a log line).
    bool getBool(const std::string& key, bool defaultValue = false) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    // Writes the whole store; false (with a log line) when the file could not be replaced.
    bool flush();

    // Points the store at another file and reads it, dropping values not flushed.
    void setFilePath(const std::string& filePath);
    std::string getFilePath() const;
    // Reads the file again, dropping values not flushed.
    void reload();

private:
    using Value = std::variant<bool, int, float, std::string>;

    template <class T> T get(const std::string& key, const T& defaultValue) const;
    void set(const std::string& key, Value value);
    // Each gives "" on success, otherwise the problem to log.
    static std::string read(const std::string& filePath, std::map<std::string, Value>& values);
    static std::string write(const std::string& filePath, const std::string& text);
    static std::string serialise(const std::map<std::string, Value>& values);

    std::mutex flushMutex_;
    mutable std::mutex mutex_;
    std::string filePath_;
    std::map<std::string, Value> values_;
};

} // namespace engine
