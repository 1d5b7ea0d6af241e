/*
 * Collects callbacks under a mutex and runs them in posting order on the draining thread, moving
 * the whole queue out first so no lock is held during a callback.
 */
#include "engine/async/MainThreadQueue.h"

#include <exception>

#include "engine/core/Log.h"

namespace Engine {

void MainThreadQueue::Post(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(callback));
}

int MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // A callback may therefore Post again without deadlocking; its addition lands in the
        // emptied queue_.
        batch.swap(queue_);
    }
    for (auto& callback : batch) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error("Main-thread callback failed: {}", e.what());
        } catch (...) {
            Log::Error("Main-thread callback failed with an unknown exception");
        }
    }
    return static_cast<int>(batch.size());
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace Engine
