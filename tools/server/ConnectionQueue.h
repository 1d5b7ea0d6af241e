// ConnectionQueue: serves each HTTP connection on a thread of its own, up to a cap.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Quarn::Tools {

/// The HTTP server's task queue. The library's pool has a fixed number of threads and gives each
/// connection one of them until the connection closes, so a few clients that send their headers
/// a byte at a time (each byte inside the read time-out) hold every thread and stall everyone
/// else. Here a connection gets a new thread while fewer than `maxThreads` run (idle threads are
/// kept for the next connection); only beyond the cap do connections wait their turn.
class ConnectionQueue final : public httplib::TaskQueue {
public:
    explicit ConnectionQueue(std::size_t maxThreads);
    ~ConnectionQueue() override;
    ConnectionQueue(const ConnectionQueue&) = delete;
    ConnectionQueue& operator=(const ConnectionQueue&) = delete;

    void enqueue(std::function<void()> task) override;
    /// Runs what is queued, then joins every thread.
    void shutdown() override;

private:
    void Work();

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace Quarn::Tools
