/*
 * Installs a sink that stores a copy of each log line under the capture's own mutex, and puts the
 * previous sink back on destruction. Nested captures must end in reverse order, or a sink pointing
 * at a dead capture is reinstalled.
 */
#include "engine/base/LogCapture.h"

namespace engine {

LogCapture::LogCapture() {
    previous_ = Log::setSink([this](LogPriority priority, std::string_view tag, std::string_view message) {
        std::lock_guard lock(mutex_);
        // The views are copied into strings because they need not outlive the call.
        lines_.push_back({priority, std::string(tag), std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::setSink(std::move(previous_));
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int LogCapture::count(std::string_view text, std::string_view tag) const {
    std::lock_guard lock(mutex_);
    int found = 0;
    for (const Line& line : lines_) {
        // An empty text is found in every message, so count("") gives the number of stored lines.
        if (line.message.find(text) != std::string::npos && (tag.empty() || line.tag == tag)) {
            ++found;
        }
    }
    return found;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
