#include "engine/base/ExclusiveFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

constexpr mode_t kFileMode = 0644;

} // namespace

bool ExclusiveFileWriter::writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool ExclusiveFileWriter::isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

ExclusiveFileWriter::Outcome ExclusiveFileWriter::write(const std::string& folder, const std::string& name,
                                                        const std::vector<uint8_t>& bytes) {
    if (!isPlainName(name)) {
        return Outcome::Failed;
    }
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) {
        return Outcome::Failed;
    }
    const int fd =
        ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        const bool taken = errno == EEXIST;
        ::close(folderFd);
        return taken ? Outcome::NameTaken : Outcome::Failed;
    }
    const bool written = writeAll(fd, bytes.data(), bytes.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlinkat(folderFd, name.c_str(), 0);
    }
    ::close(folderFd);
    return written && closed ? Outcome::Written : Outcome::Failed;
}

} // namespace engine
