#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread (Java callbacks, loader threads). The Director
// drains it at the start of each frame.
class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    // Any thread.
    void post(std::function<void()> task);
    // Main thread. Runs the tasks posted before the call, in order; tasks posted while draining
    // wait for the next drain so a task that re-posts itself cannot stall the frame.
    void drain();
    bool empty() const;
    // Drops every pending task without running it.
    void clear();

private:
    MainThreadQueue() = default;

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace engine
