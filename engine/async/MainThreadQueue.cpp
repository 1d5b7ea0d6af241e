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
    queued_.store(queue_.size(), std::memory_order_release);
}

int MainThreadQueue::Drain() {
    // A callback posted before this call was counted (under the lock, released) before it
    // posted returned, so the acquiring read sees it; one posted meanwhile waits for the next
    // drain, as it would behind the lock.
    if (queued_.load(std::memory_order_acquire) == 0) {
        return 0;
    }
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
        queued_.store(0, std::memory_order_release);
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
    return queued_.load(std::memory_order_acquire);
}

}  // namespace Engine
