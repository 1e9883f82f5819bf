#include "engine/base/Clock.h"

#include <cmath>

namespace engine {

Clock::~Clock() = default;

std::tm Clock::localTime() const {
    const std::time_t seconds = static_cast<std::time_t>(now().seconds);
    std::tm result{};
    localtime_r(&seconds, &result);
    return result;
}

ManualClock::ManualClock(WallTime start) : start_(start) {}

WallTime ManualClock::now() const {
    const int64_t totalMicros = start_.seconds * 1000000 + start_.microseconds +
                                static_cast<int64_t>(std::floor(elapsed_ * 1e6 + 1e-3));
    return {totalMicros / 1000000, totalMicros % 1000000};
}

float ManualClock::beginFrame(float animationInterval) {
    advance(animationInterval);
    return animationInterval;
}

void ManualClock::advance(double seconds) {
    if (seconds > 0.0) {
        elapsed_ += seconds;
    }
}

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

WallTime SystemClock::now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count();
    return {micros / 1000000, micros % 1000000};
}

double SystemClock::monotonicSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

float SystemClock::beginFrame(float animationInterval) {
    const auto current = std::chrono::steady_clock::now();
    float dt = animationInterval;
    if (hasLastFrame_) {
        dt = std::chrono::duration<float>(current - lastFrame_).count();
    }
    lastFrame_ = current;
    hasLastFrame_ = true;
    return dt;
}

} // namespace engine
