/*
 * Funnels the logging calls into write, which hands the line to the installed sink or, without
 * one, formats it to stderr. One mutex guards both the sink and the output, so lines from several
 * threads do not mix.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// A local static is built on first use, so logging works even during static initialisation
// elsewhere.
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

} // namespace

const char* Log::priorityName(LogPriority priority) {
    switch (priority) {
    case LogPriority::Verbose:
        return "V";
    case LogPriority::Debug:
        return "D";
    case LogPriority::Info:
        return "I";
    case LogPriority::Warn:
        return "W";
    case LogPriority::Error:
        return "E";
    }
    return "?";
}

void Log::write(LogPriority priority, std::string_view tag, std::string_view message) {
    // Held while the sink runs, so a sink must not log or call setSink itself: the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(priority, tag, message);
        return;
    }
    // The views need not end in a null byte, hence the explicit lengths.
    std::fprintf(stderr, "%s/%.*s: %.*s\n", priorityName(priority), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

void Log::print(LogPriority priority, const char* tag, const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 4095 characters plus the terminator.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    write(priority, tag ? tag : "", buffer);
}

void Log::failed(std::string_view message, const std::source_location& where) {
    print(LogPriority::Error, "assert", "%s:%u: %.*s", where.function_name(), where.line(),
          static_cast<int>(message.size()), message.data());
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace engine
