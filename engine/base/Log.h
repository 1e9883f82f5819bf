#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace engine {

enum class LogPriority { Verbose, Debug, Info, Warn, Error };

// The one logger of the process. Every line has a priority and a tag; by default lines go to
// stderr, and a sink (a test's capture, the player's log file) can take them instead.
class Log {
public:
    using Sink = std::function<void(LogPriority, std::string_view tag, std::string_view message)>;

    static void write(LogPriority priority, std::string_view tag, std::string_view message);
    // printf-style, bounded to a few kilobytes a line.
    static void print(LogPriority priority, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    static void debug(std::string_view tag, std::string_view message) {
        write(LogPriority::Debug, tag, message);
    }
    static void info(std::string_view tag, std::string_view message) {
        write(LogPriority::Info, tag, message);
    }
    static void warn(std::string_view tag, std::string_view message) {
        write(LogPriority::Warn, tag, message);
    }
    static void error(std::string_view tag, std::string_view message) {
        write(LogPriority::Error, tag, message);
    }

    // A failed precondition: logs the message with the caller's function and line and returns the
    // condition, so the caller can return safely instead of crashing.
    static bool check(bool condition, std::string_view message,
                      std::source_location where = std::source_location::current()) {
        // Inline, so a check that holds costs a branch on the hot paths that make them.
        if (!condition) [[unlikely]] {
            failed(message, where);
        }
        return condition;
    }

    // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
    static Sink setSink(Sink sink);

    static const char* priorityName(LogPriority priority);

private:
    static void failed(std::string_view message, const std::source_location& where);
};

} // namespace engine
