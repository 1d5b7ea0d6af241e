// The results worker threads owe the frame loop: what a headless game waits for.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/async/AwaitedWork.h"
#include "engine/async/MainThreadQueue.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;

// Checks the tickets that stand for results still owed by worker threads, and how those results
// reach a MainThreadQueue. A ticket counts as outstanding from its construction until it is
// posted, settled or destroyed, and WaitForAll blocks until none is left or one exceeds the given
// patience. With a headless patience set, posted results are held and handed over by ReleaseHeld
// in the order of their tickets; without one they are queued at once. The count and the patience
// are shared by the whole process, so each test settles its tickets and turns the patience off
// again.
TEST(AwaitedWorkTest, AWaitEndsWithEveryResultInTheQueue) {
    MainThreadQueue queue;
    std::vector<int> ran;
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) {
        // The ticket is made in the capture, on this thread, so it is counted before the worker
        // starts. Made inside the worker, it could be missed by a wait that began first.
        workers.emplace_back([ticket = AwaitedWork::Ticket(), &queue, &ran, i]() mutable {
            ticket.Post(queue, [&ran, i] { ran.push_back(i); });
        });
    }
    EXPECT_TRUE(AwaitedWork::WaitForAll(1h)) << "every result came";
    EXPECT_EQ(AwaitedWork::Outstanding(), 0u);
    EXPECT_EQ(queue.Pending(), 3u) << "each was queued before its ticket settled";
    EXPECT_EQ(queue.Drain(), 3);
    // The joins come after the checks, so it is the wait alone that guarantees the results. The
    // order they ran in is not checked, since the workers race.
    for (std::thread& worker : workers) {
        worker.join();
    }
}

TEST(AwaitedWorkTest, TheHeadlessGameTakesResultsInBetweenFramesInTheOrderTheyWereAskedFor) {
    AwaitedWork::SetHeadlessPatience(1h);
    MainThreadQueue queue;
    std::vector<int> ran;
    // The order of these two constructions decides the order of the results, not which worker
    // posts first.
    AwaitedWork::Ticket first;
    AwaitedWork::Ticket second;
    // The second worker is quicker: its result still comes after the first one's.
    std::thread quick([&] { second.Post(queue, [&ran] { ran.push_back(2); }); });
    // Joined before the check, so an empty queue means the result is held and not merely late.
    quick.join();
    EXPECT_EQ(queue.Pending(), 0u) << "held back until the frame loop takes it in";
    std::thread slow([&] { first.Post(queue, [&ran] { ran.push_back(1); }); });
    EXPECT_TRUE(AwaitedWork::WaitForAll(1h));
    slow.join();
    AwaitedWork::ReleaseHeld();
    EXPECT_EQ(queue.Drain(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    AwaitedWork::Ticket late;
    late.Post(queue, [&ran] { ran.push_back(3); });
    AwaitedWork::SetHeadlessPatience(std::nullopt);
    EXPECT_EQ(queue.Drain(), 1) << "turning the wait off hands over what was held";
    AwaitedWork::Ticket direct;
    direct.Post(queue, [] {});
    EXPECT_EQ(queue.Pending(), 1u) << "outside the headless game a result is queued at once";
}

TEST(AwaitedWorkTest, ResultsLeftHeldForAnotherQueueReachItAtTheNextRelease) {
    EXPECT_EQ(AwaitedWork::HeadlessPatience(), std::nullopt);
    // A patience of zero is still a patience, distinct from nullopt, which turns the holding off.
    AwaitedWork::SetHeadlessPatience(0ms);
    EXPECT_EQ(AwaitedWork::HeadlessPatience(), std::optional<AwaitedWork::Clock::duration>(0ms));
    AwaitedWork::SetHeadlessPatience(1h);
    EXPECT_EQ(AwaitedWork::HeadlessPatience(), std::optional<AwaitedWork::Clock::duration>(1h));
    MainThreadQueue going;
    MainThreadQueue staying;
    std::vector<int> ran;
    AwaitedWork::Ticket first;
    AwaitedWork::Ticket second;
    AwaitedWork::Ticket third;
    first.Post(going, [&ran] { ran.push_back(1); });
    second.Post(staying, [&ran] { ran.push_back(2); });
    third.Post(going, [&ran] { ran.push_back(3); });
    EXPECT_EQ(going.Pending() + staying.Pending(), 0u) << "all three held back";
    // The world of one queue goes away and drains it a last time.
    AwaitedWork::ReleaseHeld(going);
    // Only the results meant for this queue move, the first and the third, even though the second
    // was asked for between them.
    EXPECT_EQ(going.Pending(), 2u);
    EXPECT_EQ(staying.Pending(), 0u);
    EXPECT_EQ(going.Drain(), 2);
    AwaitedWork::ReleaseHeld();
    EXPECT_EQ(staying.Pending(), 1u) << "the result left held is handed over at the next release";
    EXPECT_EQ(staying.Drain(), 1);
    // Ticket order holds within one release. The second result comes last because its queue was
    // released and drained later.
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 2}));
    AwaitedWork::SetHeadlessPatience(std::nullopt);
    EXPECT_EQ(AwaitedWork::HeadlessPatience(), std::nullopt);
}

TEST(AwaitedWorkTest, DroppedWorkEndsItsWaitAndAMoveIsOneResult) {
    {
        AwaitedWork::Ticket dropped;
        AwaitedWork::Ticket moved = std::move(dropped);
        // The move passes the one debt on: the emptied ticket counts for nothing.
        EXPECT_EQ(AwaitedWork::Outstanding(), 1u);
        moved.Settle();
        // Settling again changes nothing, so the count cannot fall below zero.
        moved.Settle();
        EXPECT_EQ(AwaitedWork::Outstanding(), 0u);
        // Never settled by hand: leaving the scope is what ends its wait.
        AwaitedWork::Ticket unsettled;
    }
    EXPECT_EQ(AwaitedWork::Outstanding(), 0u);
    EXPECT_TRUE(AwaitedWork::WaitForAll(1h));
}

TEST(AwaitedWorkTest, AResultOverItsPatienceIsNoLongerWaitedFor) {
    AwaitedWork::Ticket hung;
    EXPECT_FALSE(AwaitedWork::WaitForAll(0ms)) << "under way longer than no patience at all";
    // Giving up does not drop the ticket. It stays outstanding until it is settled.
    EXPECT_EQ(AwaitedWork::Outstanding(), 1u);
    hung.Settle();
    EXPECT_TRUE(AwaitedWork::WaitForAll(0ms));
}

TEST(AwaitedWorkTest, OnlyAWaitForWorkUnderWayCountsAsTimeWaited) {
    // The total keeps growing across the process, so the test compares against a starting value
    // and not zero.
    const auto before = AwaitedWork::TimeWaited();
    EXPECT_TRUE(AwaitedWork::WaitForAll(1h));
    EXPECT_EQ(AwaitedWork::TimeWaited(), before) << "a frame owed nothing reports no wait";

    AwaitedWork::Ticket owed;
    // The worker uses the ticket by reference, so it must be joined before the ticket goes out of
    // scope.
    std::thread worker([&owed] { owed.Settle(); });
    EXPECT_TRUE(AwaitedWork::WaitForAll(1h));
    worker.join();
    // Not strictly greater, because the worker may settle before the wait begins and leave nothing
    // to add.
    EXPECT_GE(AwaitedWork::TimeWaited(), before);
}

}  // namespace
}  // namespace Engine
