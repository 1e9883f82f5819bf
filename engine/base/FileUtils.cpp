#include "engine/base/FileUtils.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace engine {

std::string FileUtils::getFileExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

namespace {

constexpr const char* kTag = "FileUtils";

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

std::string join(const std::string& base, const std::string& name) {
    if (base.empty()) {
        return name;
    }
    if (base.back() == '/') {
        return base + name;
    }
    return base + "/" + name;
}

// "content" and "content/" name the same search path.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string withTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') {
        path.push_back('/');
    }
    return path;
}

std::string defaultWritablePath() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string("./") : withTrailingSlash(current.string());
}

void removeSame(std::vector<std::string>& paths, const std::string& path) {
    const std::string key = withoutTrailingSlash(path);
    std::erase_if(paths, [&](const std::string& existing) { return withoutTrailingSlash(existing) == key; });
}

// Reads a whole file into any contiguous byte buffer; false when it cannot be opened or read.
template <class Buffer> bool readInto(const std::string& path, Buffer& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace

FileUtils::FileUtils() : writablePath_(defaultWritablePath()) {}

void FileUtils::reset() {
    std::string writable = defaultWritablePath();
    std::unique_lock lock(mutex_);
    root_.clear();
    searchPaths_.clear();
    writablePath_ = std::move(writable);
}

void FileUtils::setAssetRoot(const std::string& root) {
    std::unique_lock lock(mutex_);
    root_ = root;
}

std::string FileUtils::getAssetRoot() const {
    std::shared_lock lock(mutex_);
    return root_;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> unique;
    for (const std::string& path : paths) {
        removeSame(unique, path);
        unique.push_back(path);
    }
    std::unique_lock lock(mutex_);
    searchPaths_ = std::move(unique);
}

void FileUtils::addSearchPath(const std::string& path, bool atFront) {
    std::unique_lock lock(mutex_);
    removeSame(searchPaths_, path);
    if (atFront) {
        searchPaths_.insert(searchPaths_.begin(), path);
    } else {
        searchPaths_.push_back(path);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::shared_lock lock(mutex_);
    return searchPaths_;
}

std::vector<std::string> FileUtils::candidates(const std::string& name) const {
    if (isAbsolute(name)) {
        return {name};
    }
    std::shared_lock lock(mutex_);
    std::vector<std::string> result;
    result.reserve(searchPaths_.size() + 1);
    result.push_back(join(root_, name));
    for (const std::string& path : searchPaths_) {
        result.push_back(join(isAbsolute(path) ? path : join(root_, path), name));
    }
    return result;
}

std::string FileUtils::resolve(const std::string& name, Kind kind) const {
    if (name.empty()) {
        return {};
    }
    for (const std::string& candidate : candidates(name)) {
        std::error_code error;
        const bool found = kind == Kind::File ? std::filesystem::is_regular_file(candidate, error)
                                              : std::filesystem::is_directory(candidate, error);
        if (found) {
            return candidate;
        }
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    std::string path = resolve(name, Kind::File);
    if (path.empty()) {
        Log::print(LogPriority::Error, kTag, "file not found: \"%s\"", name.c_str());
    }
    return path;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !resolve(name, Kind::File).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name) const {
    return !resolve(name, Kind::Directory).empty();
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<std::uint8_t> data;
    const std::string path = fullPathForFilename(name);
    if (!path.empty() && !readInto(path, data)) {
        Log::print(LogPriority::Error, kTag, "cannot read file: \"%s\"", path.c_str());
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    const std::string path = fullPathForFilename(name);
    if (!path.empty() && !readInto(path, text)) {
        Log::print(LogPriority::Error, kTag, "cannot read file: \"%s\"", path.c_str());
    }
    return text;
}

std::vector<std::string> FileUtils::listFiles(const std::string& folder) const {
    std::vector<std::string> names;
    const std::string path = resolve(folder, Kind::Directory);
    if (path.empty()) {
        Log::print(LogPriority::Error, kTag, "folder not found: \"%s\"", folder.c_str());
        return names;
    }
    std::error_code error;
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) {
            names.push_back(it->path().filename().string());
        }
    }
    if (error) {
        Log::print(LogPriority::Error, kTag, "cannot list folder: \"%s\": %s", path.c_str(),
                   error.message().c_str());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void FileUtils::setWritablePath(const std::string& path) {
    if (!Log::check(!path.empty(), "writable path is empty")) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        Log::print(LogPriority::Error, kTag, "cannot create writable folder: \"%s\": %s", path.c_str(),
                   error.message().c_str());
    }
    std::unique_lock lock(mutex_);
    writablePath_ = withTrailingSlash(path);
}

std::string FileUtils::getWritablePath() const {
    std::shared_lock lock(mutex_);
    return writablePath_;
}

} // namespace engine
