// WorkerPool: a few threads that run blocking jobs (network transfers, socket exchanges).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

/// A fixed set of worker threads that run blocking jobs in the order they were posted. A job gets
/// the pool's stopping flag so a long transfer can give up when the pool shuts down.
///
/// Shutdown (or the destructor) raises the flag, lets every job already queued run (each sees the
/// flag and should fail fast, so every waiting caller still gets an answer) and joins all threads:
/// no thread outlives the pool. Jobs hand their results to the main thread themselves, through the
/// main-thread queue.
class WorkerPool {
public:
    /// A job: runs on a worker thread; stopping turns true when the pool shuts down.
    using Job = std::function<void(const std::atomic<bool>& stopping)>;

    /// Starts threadCount threads (at least one).
    explicit WorkerPool(std::size_t threadCount);
    /// Shuts down (see `Shutdown`).
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Queues a job; false (the job is dropped) once the pool is shutting down.
    bool Post(Job job);
    /// Raises the stopping flag, runs the queued jobs, joins every thread. Idempotent.
    void Shutdown();
    /// Whether shutdown has begun.
    bool Stopping() const { return stopping_.load(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

}  // namespace Engine
