#include "engine/base/MainThreadQueue.h"

#include <utility>

namespace engine {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) {
        return;
    }
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // Run outside the lock: a task may post again.
    for (auto& task : batch) {
        task();
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

void MainThreadQueue::clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
}

} // namespace engine
