// Engine::MainThreadQueue: how worker threads hand work back to the frame loop.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

/// A thread-safe queue of callbacks that the frame loop runs on the main thread at its task
/// resumption step. Worker threads (HTTP, sockets, resolvers) Post their results here instead
/// of touching game state. A callback that throws is logged and the others still run.
class MainThreadQueue {
public:
    /// Queues a callback; any thread.
    void Post(std::function<void()> callback);
    /// Runs every callback queued before this call, in order; main thread (the frame loop).
    /// Returns how many ran. Callbacks posted meanwhile wait for the next drain.
    int Drain();
    /// How many callbacks are waiting; any thread.
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    // The queue's length, written under the lock: a drain that finds nothing queued (most
    // frames) reads it alone instead of taking the lock.
    std::atomic<std::size_t> queued_{0};
};

}  // namespace Engine
