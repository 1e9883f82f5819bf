/*
 * Keeps typed key-value settings in memory and saves them as a checked text file. Loading parses
 * into a separate map and swaps it in only when the whole file is valid, so a damaged file yields
 * defaults rather than half the settings. Setters change memory alone; flush() takes a snapshot
 * and replaces the file through a temporary one. One mutex guards the values and the path, a
 * second one keeps flushes in sequence, and flush() takes the second before the first. The private
 * helpers report failure as text, with an empty string for success, which reload() and flush()
 * then log.
 */
#include "engine/base/UserDefault.h"

#include "engine/base/ExclusiveFileWriter.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

constexpr const char* kTag = "UserDefault";
constexpr std::string_view kHeader = "engine-kv 1";
constexpr std::string_view kEndPrefix = "end ";
constexpr const char* kDefaultFileName = "UserDefault.kv";

// Covers control characters, space and DEL, which could break the line format, and "%" itself, so
// that decoding is unambiguous.
bool needsEscape(unsigned char c) {
    return c <= 0x20 || c == 0x7F || c == '%';
}

// Percent-encoding keeps every field free of spaces and line ends; UTF-8 passes through.
std::string escape(std::string_view text) {
    // Each escaped byte becomes "%" and two upper-case digits: "a b" is written as "a%20b" and
    // "5%" as "5%25".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reverses escape(), accepting lower-case digits too. On false, `out` may hold a partly decoded
// text and must not be used.
bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            // escape() never leaves such a byte bare, so finding one means the file was damaged or
            // edited by hand.
            if (needsEscape(c)) {
                return false;
            }
            out.push_back(text[i]);
            continue;
        }
        // Both digits must exist: "%4" is refused here, while "%41" has size 3 and passes.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

template <class Number> bool parseNumber(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    // The number must fill the whole text, so "12x" fails although from_chars reads the 12.
    // Out-of-range values fail through the error code.
    return !text.empty() && error == std::errc() && ptr == end;
}

template <class Number> std::string formatNumber(Number value) {
    char buffer[64];
    // to_chars ignores the locale and writes the shortest float text that reads back to the same
    // value, so saving and loading do not drift.
    const auto [ptr, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

char typeLetter(std::size_t index) {
    // The order must follow the alternatives of the Value variant, whose index selects the letter;
    // read() switches on the same letters.
    static constexpr char kLetters[] = {'b', 'i', 'f', 's'};
    return kLetters[index];
}

std::string errorText(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// After a rename, syncing the folder makes the new name itself durable.
void syncFolder(const std::filesystem::path& folder) {
    // A target without a folder part lives in the current directory. This step is best effort: a
    // folder that cannot be opened is passed over.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

UserDefault::UserDefault() : UserDefault(FileUtils::getInstance()->getWritablePath() + kDefaultFileName) {}

// Loads at once, so a new store already holds what the file contains.
UserDefault::UserDefault(std::string filePath) : filePath_(std::move(filePath)) {
    reload();
}

// Copies the value out under the lock. The inner scope ends before the warning is printed, so the
// mutex is free while the log runs. Types must match exactly: a key stored by setInt() and asked
// for through getFloat() gives the default.
template <class T> T UserDefault::get(const std::string& key, const T& defaultValue) const {
    {
        std::lock_guard lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) {
            return defaultValue;
        }
        if (const T* value = std::get_if<T>(&it->second)) {
            return *value;
        }
    }
    Log::print(LogPriority::Warn, kTag, "key \"%s\" holds a value of another type; using the default",
               key.c_str());
    return defaultValue;
}

bool UserDefault::getBool(const std::string& key, bool defaultValue) const {
    return get<bool>(key, defaultValue);
}

int UserDefault::getInt(const std::string& key, int defaultValue) const {
    return get<int>(key, defaultValue);
}

float UserDefault::getFloat(const std::string& key, float defaultValue) const {
    return get<float>(key, defaultValue);
}

std::string UserDefault::getString(const std::string& key, const std::string& defaultValue) const {
    return get<std::string>(key, defaultValue);
}

void UserDefault::set(const std::string& key, Value value) {
    if (!Log::check(!key.empty(), "key-value store key is empty")) {
        return;
    }
    std::lock_guard lock(mutex_);
    // Overwrites an earlier value even when its type differs. Nothing reaches the disk until
    // flush().
    values_[key] = std::move(value);
}

// Naming the variant alternative outright keeps the stored type independent of conversion rules;
// the getters match on that exact type.
void UserDefault::setBool(const std::string& key, bool value) {
    set(key, Value(std::in_place_type<bool>, value));
}

void UserDefault::setInt(const std::string& key, int value) {
    set(key, Value(std::in_place_type<int>, value));
}

void UserDefault::setFloat(const std::string& key, float value) {
    set(key, Value(std::in_place_type<float>, value));
}

void UserDefault::setString(const std::string& key, const std::string& value) {
    set(key, Value(std::in_place_type<std::string>, value));
}

bool UserDefault::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) > 0;
}

void UserDefault::removeKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
}

// Switches files without saving: values not yet flushed are dropped when reload() clears the map.
void UserDefault::setFilePath(const std::string& filePath) {
    {
        std::lock_guard lock(mutex_);
        filePath_ = filePath;
    }
    reload();
}

std::string UserDefault::getFilePath() const {
    std::lock_guard lock(mutex_);
    return filePath_;
}

// Problems are logged once the lock is released, so a log sink may use the store.
void UserDefault::reload() {
    std::string problem;
    {
        std::lock_guard lock(mutex_);
        // Cleared before reading, so a missing or damaged file leaves an empty store and the
        // getters fall back to their defaults.
        values_.clear();
        problem = read(filePath_, values_);
    }
    if (!problem.empty()) {
        Log::error(kTag, problem);
    }
}

// Parses the file into `values`, which stays untouched unless the whole text is valid. Returns an
// empty string on success or when the file does not exist, otherwise a message for the log.
std::string UserDefault::read(const std::string& filePath, std::map<std::string, Value>& values) {
    std::error_code error;
    const auto status = std::filesystem::status(filePath, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {}; // first run: nothing saved yet
    }
    std::string text;
    // A folder or device under this name is reported as unreadable rather than opened.
    bool readable = status.type() == std::filesystem::file_type::regular;
    if (readable) {
        std::ifstream in(filePath, std::ios::binary);
        std::ostringstream buffer;
        // Only the input's bad state counts as failure. An empty file sets the fail state of
        // `buffer`, yet goes on and is rejected below for its missing end line.
        readable = in && (buffer << in.rdbuf(), !in.bad());
        text = std::move(buffer).str();
    }
    if (!readable) {
        return "cannot read key-value store \"" + filePath + "\"; using defaults";
    }

    std::map<std::string, Value> parsed;
    int lineNumber = 0;
    std::string reason;
    bool ended = false;
    std::size_t start = 0;
    while (reason.empty() && start < text.size()) {
        std::size_t stop = text.find('\n', start);
        // serialise() ends each line with a newline, so a last line without one points to a
        // cut-off file.
        if (stop == std::string::npos) {
            reason = "missing line end";
            break;
        }
        std::string_view line(text.data() + start, stop - start);
        start = stop + 1;
        ++lineNumber;
        if (ended) {
            reason = "text after the end line";
        } else if (lineNumber == 1) {
            if (line != kHeader) {
                reason = "unknown header";
            }
        } else if (line.starts_with(kEndPrefix)) {
            std::size_t count = 0;
            // The count catches lost lines and also repeated keys: two entries for one key leave
            // parsed.size() at 1, so "end 2" does not match. An entry cannot be mistaken for this
            // line, as its second character is a space.
            if (!parseNumber(line.substr(kEndPrefix.size()), count) || count != parsed.size()) {
                reason = "entry count does not match";
            }
            ended = true;
        } else {
            // "<type> <key> <value>", the value possibly empty.
            const std::size_t keyEnd = line.find(' ', 2);
            // The size is tested first, so line[1] is not read on a shorter line. The search for
            // the second space starts at index 2, where the key begins; in "i coins 5" it finds
            // index 7.
            if (line.size() < 3 || line[1] != ' ' || keyEnd == std::string_view::npos) {
                reason = "malformed entry";
                break;
            }
            std::string key;
            std::string value;
            // Splitting at plain spaces works because spaces inside a key or value are stored as
            // "%20".
            if (!unescape(line.substr(2, keyEnd - 2), key) || key.empty() ||
                !unescape(line.substr(keyEnd + 1), value)) {
                reason = "bad escape";
                break;
            }
            bool ok = true;
            switch (line[0]) {
            case 'b':
                ok = value == "true" || value == "false";
                // Stored before `ok` is checked; a bad value does no harm, since `parsed` is
                // thrown away on any error.
                parsed[key] = Value(std::in_place_type<bool>, value == "true");
                break;
            case 'i': {
                int number = 0;
                ok = parseNumber(value, number);
                parsed[key] = Value(std::in_place_type<int>, number);
                break;
            }
            case 'f': {
                float number = 0.0f;
                // Infinities and NaN are no stored value: the game would carry them into casts.
                ok = parseNumber(value, number) && std::isfinite(number);
                parsed[key] = Value(std::in_place_type<float>, number);
                break;
            }
            case 's':
                parsed[key] = Value(std::in_place_type<std::string>, std::move(value));
                break;
            default:
                ok = false;
            }
            if (!ok) {
                reason = "bad value";
            }
        }
    }
    if (reason.empty() && !ended) {
        // Catches a file cut exactly between two lines, where each remaining line still looks
        // right.
        reason = "missing end line";
    }
    if (!reason.empty()) {
        return "key-value store \"" + filePath + "\" is corrupt (line " + std::to_string(lineNumber) + ": " +
               reason + "); using defaults";
    }
    values = std::move(parsed);
    return {};
}

bool UserDefault::flush() {
    // One flush at a time, so the last rename always carries the latest snapshot.
    std::string problem;
    {
        // Held through the disk write, while `mutex_` covers only the snapshot, so getters and
        // setters need not wait for the disk.
        std::lock_guard flushLock(flushMutex_);
        std::string filePath;
        std::string text;
        {
            std::lock_guard lock(mutex_);
            filePath = filePath_;
            text = serialise(values_);
        }
        if (!Log::check(!filePath.empty(), "key-value store has no file path")) {
            return false;
        }
        problem = write(filePath, text);
    }
    if (!problem.empty()) {
        Log::error(kTag, problem);
        return false;
    }
    return true;
}

// Writes the header, one line per entry in key order, and the count. A store with only the int
// coins = 5 becomes "engine-kv 1", "i coins 5" and "end 1", each on its own line.
std::string UserDefault::serialise(const std::map<std::string, Value>& values) {
    std::string text(kHeader);
    text.push_back('\n');
    for (const auto& [key, value] : values) {
        text.push_back(typeLetter(value.index()));
        text.push_back(' ');
        text += escape(key);
        text.push_back(' ');
        if (const bool* b = std::get_if<bool>(&value)) {
            text += *b ? "true" : "false";
        } else if (const int* i = std::get_if<int>(&value)) {
            text += formatNumber(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            text += formatNumber(*f);
        } else {
            text += escape(std::get<std::string>(value));
        }
        text.push_back('\n');
    }
    text += std::string(kEndPrefix) + std::to_string(values.size()) + "\n";
    return text;
}

// Writes a temporary file, syncs it and renames it over the target, so a reader finds either the
// old content or the new, not a mixture.
std::string UserDefault::write(const std::string& filePath, const std::string& text) {
    const std::filesystem::path target(filePath);
    const std::filesystem::path folder = target.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        // The error is not examined here: if the folder is still missing, creating the temporary
        // file fails next and reports it.
        std::filesystem::create_directories(folder, error);
    }

    // Placed beside the target because rename() cannot move a file across file systems.
    std::string tempPath = filePath + ".tmp.XXXXXX";
    std::vector<char> pattern(tempPath.begin(), tempPath.end());
    // mkstemp() fills in the X characters in place, so it needs a writable, null-terminated
    // buffer.
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return "cannot write key-value store \"" + filePath + "\" (create temp: " + errorText(errno) + ")";
    }
    tempPath = pattern.data();
    // Names the step that failed, with its errno, and leaves no temp file behind.
    auto fail = [&](const char* step, int code) {
        ::unlink(tempPath.c_str());
        return "cannot write key-value store \"" + filePath + "\" (" + step + ": " + errorText(code) + ")";
    };
    // The data is synced before the rename; otherwise a power loss could leave the final name on a
    // file whose content never reached the disk.
    if (!ExclusiveFileWriter::writeAll(fd, text.data(), text.size()) || ::fsync(fd) != 0) {
        // Saved first, because close() and unlink() may overwrite errno.
        const int code = errno;
        ::close(fd);
        return fail("write", code);
    }
    if (::close(fd) != 0) {
        return fail("close", errno);
    }
    if (::rename(tempPath.c_str(), filePath.c_str()) != 0) {
        return fail("rename", errno);
    }
    syncFolder(folder);
    return {};
}

} // namespace engine
