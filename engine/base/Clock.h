#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace engine {

// A wall-clock reading, gettimeofday style: whole seconds since the Unix epoch plus microseconds
// (0..999999).
struct WallTime {
    int64_t seconds = 0;
    int64_t microseconds = 0;

    constexpr bool operator==(const WallTime& o) const = default;
    constexpr int64_t totalMilliseconds() const { return seconds * 1000 + microseconds / 1000; }
    constexpr double totalSeconds() const { return static_cast<double>(seconds) + microseconds / 1e6; }
};

// The one source of time: the frame dt and every wall-clock reading come from the Director's
// clock (Director::getInstance()->getClock()). Nothing else reads the system time.
class Clock {
public:
    virtual ~Clock();

    // Wall-clock time now.
    virtual WallTime now() const = 0;
    // Seconds from an arbitrary fixed start; never goes back.
    virtual double monotonicSeconds() const = 0;
    // Called once at the start of each frame by the Director; returns that frame's dt in seconds.
    // A manual clock advances itself by the interval and returns it; the system clock returns the
    // time elapsed since the previous frame.
    virtual float beginFrame(float animationInterval) = 0;

    int64_t nowMilliseconds() const { return now().totalMilliseconds(); }
    double nowSeconds() const { return now().totalSeconds(); }
    // Local calendar time of now() (for file names and the like).
    std::tm localTime() const;
};

// A clock that moves only when told to. Starts at MANUAL_EPOCH_SECONDS (2021-01-01 00:00:00 UTC)
// with 0 microseconds; every Director frame advances it by exactly the animation interval.
class ManualClock : public Clock {
public:
    static constexpr int64_t MANUAL_EPOCH_SECONDS = 1609459200;

    ManualClock() = default;
    explicit ManualClock(WallTime start);

    WallTime now() const override;
    double monotonicSeconds() const override { return elapsed_; }
    float beginFrame(float animationInterval) override;

    // Moves time forward (negative values are ignored).
    void advance(double seconds);
    // Seconds advanced since the start.
    double elapsed() const { return elapsed_; }

private:
    WallTime start_{MANUAL_EPOCH_SECONDS, 0};
    // Kept in double so that thousands of 1/60 s steps add up without visible drift.
    double elapsed_ = 0.0;
};

// The system's clocks: wall time from the system clock, dt from the steady clock.
class SystemClock : public Clock {
public:
    SystemClock();

    WallTime now() const override;
    double monotonicSeconds() const override;
    // The first frame gets the animation interval; later ones the steady time since the previous.
    float beginFrame(float animationInterval) override;

private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastFrame_;
    bool hasLastFrame_ = false;
};

} // namespace engine
