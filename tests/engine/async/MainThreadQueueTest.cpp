// The queue worker threads hand results to the frame loop through: every callback posted runs
// once, at the first drain after it was posted, however the posts and drains interleave.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/async/MainThreadQueue.h"

namespace Engine {
namespace {

TEST(MainThreadQueueTest, ACallbackPostedDuringADrainWaitsForTheNextOneAndIsNotLost) {
    MainThreadQueue queue;
    std::vector<int> ran;
    EXPECT_EQ(queue.Drain(), 0) << "an empty queue";
    queue.Post([&] {
        ran.push_back(1);
        // Posted from inside a running callback, so it waits for the second drain, and the
        // callback that appends 3 waits for the third. The drains therefore return 2, 1, 1 and 0,
        // and 4 lands ahead of 2 because it was already queued when the first drain began.
        queue.Post([&] {
            ran.push_back(2);
            queue.Post([&] { ran.push_back(3); });
        });
    });
    queue.Post([&] { ran.push_back(4); });
    EXPECT_EQ(queue.Pending(), 2u);
    EXPECT_EQ(queue.Drain(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    EXPECT_EQ(queue.Pending(), 1u) << "posted by a callback of the drain";
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(queue.Drain(), 0);
    EXPECT_EQ(ran, (std::vector<int>{1, 4, 2, 3}));
    queue.Post(nullptr);
    EXPECT_EQ(queue.Pending(), 0u) << "an empty callback is not queued";
}

TEST(MainThreadQueueTest, ACallbackThatThrowsLeavesTheOthersToRun) {
    MainThreadQueue queue;
    std::vector<int> ran;
    queue.Post([&] { ran.push_back(1); });
    // The exception must stay inside Drain, which still counts this callback among the three it
    // reports and goes on to the one behind it.
    queue.Post([] { throw std::runtime_error("a failing result"); });
    queue.Post([&] { ran.push_back(3); });
    EXPECT_EQ(queue.Drain(), 3);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(MainThreadQueueTest, PostsFromWorkersRunOnceEachInEachWorkersOrder) {
    MainThreadQueue queue;
    constexpr int kWorkers = 4;
    constexpr int kPosts = 500;
    // Callbacks run on the test thread, the sole caller of Drain, so these vectors need no lock
    // even though four workers post at once.
    std::vector<std::vector<int>> ran(kWorkers);
    std::atomic<int> working{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&queue, &ran, &working, w] {
            for (int i = 0; i < kPosts; ++i) {
                queue.Post([&ran, w, i] { ran[static_cast<size_t>(w)].push_back(i); });
            }
            // Counted down after the worker's last post: once the count reads 0, every post has
            // been made, and the drain after the joins finds whatever the loop missed. 4 workers
            // with 500 posts each must add up to 2000 callbacks.
            --working;
        });
    }
    // The frame loop drains while the workers post, then once more after they are done.
    int drained = 0;
    while (working.load() > 0) {
        drained += queue.Drain();
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    drained += queue.Drain();
    EXPECT_EQ(drained, kWorkers * kPosts);
    EXPECT_EQ(queue.Pending(), 0u);
    for (int w = 0; w < kWorkers; ++w) {
        ASSERT_EQ(ran[static_cast<size_t>(w)].size(), static_cast<size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i) {
            EXPECT_EQ(ran[static_cast<size_t>(w)][static_cast<size_t>(i)], i);
        }
    }
}

}  // namespace
}  // namespace Engine
