#pragma once

#include "engine/base/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Collects every log line while it lives (tests read them back); restores the previous sink after.
class LogCapture {
public:
    struct Line {
        LogPriority priority;
        std::string tag;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // Number of lines whose message contains the text (and whose tag matches, when one is given).
    int count(std::string_view text, std::string_view tag = {}) const;
    bool contains(std::string_view text, std::string_view tag = {}) const { return count(text, tag) > 0; }
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    Log::Sink previous_;
};

} // namespace engine
