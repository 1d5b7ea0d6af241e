// WorkerPool: a few threads that run blocking jobs (network transfers, socket exchanges).
#include "engine/services/WorkerPool.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

// Zero becomes one, since jobs posted to a pool with no threads would never run.
WorkerPool::WorkerPool(std::size_t threadCount) {
    if (threadCount == 0) {
        threadCount = 1;
    }
    threads_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

WorkerPool::~WorkerPool() {
    Shutdown();
}

// The flag is tested under the mutex Shutdown raises it under, so a job is either queued in time
// to be run or refused, never stranded.
bool WorkerPool::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_.load()) {
            return false;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::Shutdown() {
    {
        // Without the lock, a worker that had just tested its wait condition could miss the
        // wake-up and sleep on, hanging the join. A job must not call this, as its thread would
        // join itself.
        std::lock_guard lock(mutex_);
        stopping_.store(true);
    }
    wake_.notify_all();
    for (auto& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    threads_.clear();
}

void WorkerPool::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_.load() || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;  // stopping, and nothing left to answer
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // An exception leaving a thread's function would terminate the process.
        try {
            job(stopping_);
        } catch (const std::exception& exception) {
            Log::Error("Worker: a job failed: {}", exception.what());
        } catch (...) {
            Log::Error("Worker: a job failed");
        }
    }
}

}  // namespace Engine
