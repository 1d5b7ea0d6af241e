// QueueDriver: runs the main-thread queue until a task has finished, as the frame loop would.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/async/MainThreadQueue.h"
#include "engine/async/Task.h"

namespace Engine::Testing {

/// Drains queue (the frame loop's task step) until task has finished, waiting for real network
/// peers in between; fails the test instead of hanging when nothing arrives for a long time.
template <class T>
decltype(auto) RunUntilDone(MainThreadQueue& queue, Task<T>& task) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task.IsDone()) {
        if (queue.Drain() == 0) {
            if (std::chrono::steady_clock::now() > giveUp) {
                ADD_FAILURE() << "the task did not finish";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return task.Result();
}

}  // namespace Engine::Testing
