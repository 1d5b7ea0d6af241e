// ConnectionQueue: serves each HTTP connection on a thread of its own, up to a cap.
#include "tools/server/ConnectionQueue.h"

#include <algorithm>
#include <utility>

namespace Quarn::Tools {

ConnectionQueue::ConnectionQueue(std::size_t maxThreads)
    : maxThreads_(std::max<std::size_t>(1, maxThreads)) {}

ConnectionQueue::~ConnectionQueue() {
    shutdown();
}

void ConnectionQueue::enqueue(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return;
    }
    tasks_.push_back(std::move(task));
    // A new thread only when no idle one can take the task at once.
    if (idle_ < tasks_.size() && threads_.size() < maxThreads_) {
        threads_.emplace_back([this] { Work(); });
    } else {
        wake_.notify_one();
    }
}

void ConnectionQueue::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

void ConnectionQueue::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (tasks_.empty()) {
            return;  // stopping, nothing left to run
        }
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace Quarn::Tools
