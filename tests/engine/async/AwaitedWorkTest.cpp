// The results worker threads owe the frame loop: what a headless game waits for.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/async/AwaitedWork.h"
#include "engine/async/MainThreadQueue.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;

TEST(AwaitedWorkTest, AWaitEndsWithEveryResultInTheQueue) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        workers.emplace_back([ticket = AwaitedWork::Ticket(), &queue, &ran, i]() mutable {
            queue.Post([&ran, i] { ran.push_back(i); });
            ticket.Settle();
        });
    }
    EXPECT_TRUE(AwaitedWork::WaitForAll(1h)) << "every result came";
    EXPECT_EQ(AwaitedWork::Outstanding(), 0u);
    EXPECT_EQ(queue.Pending(), 3u) << "each was queued before its ticket settled";
    EXPECT_EQ(queue.Drain(), 3);
    for (std::thread& worker : workers) {
        worker.join();
    }
}

TEST(AwaitedWorkTest, DroppedWorkEndsItsWaitAndAMoveIsOneResult) {
    {
        AwaitedWork::Ticket dropped;
        AwaitedWork::Ticket moved = std::move(dropped);
        EXPECT_EQ(AwaitedWork::Outstanding(), 1u);
        moved.Settle();
        moved.Settle();
        EXPECT_EQ(AwaitedWork::Outstanding(), 0u);
        AwaitedWork::Ticket unsettled;
    }
    EXPECT_EQ(AwaitedWork::Outstanding(), 0u);
    EXPECT_TRUE(AwaitedWork::WaitForAll(1h));
}

TEST(AwaitedWorkTest, AResultOverItsPatienceIsNoLongerWaitedFor) {
    AwaitedWork::Ticket hung;
    EXPECT_FALSE(AwaitedWork::WaitForAll(0ms)) << "under way longer than no patience at all";
    EXPECT_EQ(AwaitedWork::Outstanding(), 1u);
    hung.Settle();
    EXPECT_TRUE(AwaitedWork::WaitForAll(0ms));
}

}  // namespace
}  // namespace Engine
