/*
 * Runs coroutine tasks in a world stepped in 0.1 s frames and checks when each one ends and with
 * what value or exception. Calling one of the small coroutines runs it at once up to its first
 * unfinished wait; after that it moves when a frame or a completion source resumes it. So the
 * tests compare a task's state before and after a counted number of frames. What a coroutine takes
 * by reference must outlive its task.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace {

using Engine::Task;

class TaskTest : public ::testing::Test {
protected:
    Engine::World world;
    Engine::HeadlessDriver driver{world, 0.1f};
};

Task<int> Immediate(int value) {
    co_return value;
}

Task<void> StepsThrough(std::vector<std::string>& log) {
    log.push_back("before");
    co_await Engine::NextFrame();
    log.push_back("after");
}

TEST_F(TaskTest, StartsEagerlyAndRunsUntilItsFirstWait) {
    std::vector<std::string> log;
    Task<void> task = StepsThrough(log);
    EXPECT_EQ(log, std::vector<std::string>{"before"});
    EXPECT_FALSE(task.IsDone());
    driver.RunFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(Immediate(7).Result(), 7);
}

// Stamps the unscaled clock in both modes, so the two end times can be compared on one clock that
// keeps running at time scale zero.
Task<double> DelayAndStamp(Engine::World& world, float seconds, Engine::TimeMode mode) {
    co_await Engine::Delay(seconds, mode);
    co_return world.GetTime().unscaledTime;
}

TEST_F(TaskTest, ScaledDelaysPauseAtTimeScaleZeroUnscaledOnesDoNot) {
    world.GetTime().timeScale = 0.0f;
    Task<double> scaled = DelayAndStamp(world, 0.5f, Engine::TimeMode::Scaled);
    Task<double> unscaled = DelayAndStamp(world, 0.5f, Engine::TimeMode::Unscaled);
    // Ten frames add 1.0 s of unscaled time and no game time. Back at scale 1 the scaled delay
    // still has its whole 0.5 s to go, so it ends at 1.0 + 0.5 = 1.5 on the unscaled clock.
    driver.RunFrames(10);
    EXPECT_FALSE(scaled.IsDone());
    ASSERT_TRUE(unscaled.IsDone());
    EXPECT_NEAR(unscaled.Result(), 0.5, 1e-6);
    world.GetTime().timeScale = 1.0f;
    driver.RunFrames(5);
    ASSERT_TRUE(scaled.IsDone());
    EXPECT_NEAR(scaled.Result(), 1.5, 1e-6);
}

Task<int> WaitForFlag(bool& flag) {
    auto wait = Engine::WaitUntil([&flag] { return flag; });
    co_await wait;
    co_return 1;
}

TEST_F(TaskTest, WaitUntilContinuesAtOnceOrWhenTheConditionHolds) {
    bool flag = true;
    // A condition that already holds doesn't suspend the task, so no frame is needed here.
    EXPECT_TRUE(WaitForFlag(flag).IsDone());
    flag = false;
    Task<int> task = WaitForFlag(flag);
    driver.RunFrames(3);
    EXPECT_FALSE(task.IsDone());
    flag = true;
    driver.RunFrames(1);
    EXPECT_TRUE(task.IsDone());
}

Task<int> Fails() {
    co_await Engine::NextFrame();
    throw std::runtime_error("task failed");
}

Task<std::string> Catches() {
    try {
        co_await Fails();
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "not caught";
}

TEST_F(TaskTest, ExceptionReachesTheAwaiterAndEndsOnlyItsTask) {
    Engine::LogCapture capture;
    std::vector<std::string> log;
    Task<std::string> catcher = Catches();
    Task<void> bystander = StepsThrough(log);
    driver.RunFrames(1);
    EXPECT_EQ(catcher.Result(), "caught task failed");
    EXPECT_TRUE(bystander.IsDone());
    // The failure was rethrown at the co_await in Catches, which counts as observed, so nothing is
    // logged.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

Task<void> WaitLong(Engine::CancellationToken token) {
    co_await Engine::Delay(10.0f, token);
}

TEST_F(TaskTest, UnobservedExceptionIsLoggedButCancellationIsNot) {
    Engine::LogCapture capture;
    Fails().Detach();
    driver.RunFrames(1);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "task failed"));
    capture.Clear();
    {
        Task<int> kept = Fails();
        driver.RunFrames(1);
        // IsFaulted() tells that the task failed without counting as reading the error, so it is
        // still logged when the task is dropped.
        EXPECT_TRUE(kept.IsFaulted());
    }  // dropped without being read
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "task failed"));
    capture.Clear();

    Engine::CancellationSource source;
    WaitLong(source.Token()).Detach();
    source.Cancel();
    driver.RunFrames(1);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

Task<std::string> CancellableWait(Engine::CancellationToken token) {
    try {
        co_await Engine::Delay(100.0f, Engine::TimeMode::Scaled, token);
    } catch (const Engine::OperationCancelled&) {
        co_return "cancelled";
    }
    co_return "finished";
}

TEST_F(TaskTest, CancellationEndsWaitsAtTheNextUpdateOrAtOnce) {
    Engine::CancellationSource source;
    Task<std::string> task = CancellableWait(source.Token());
    driver.RunFrames(1);
    source.Cancel();
    EXPECT_FALSE(task.IsDone());
    driver.RunFrames(1);
    EXPECT_EQ(task.Result(), "cancelled");
    // Already cancelled: no suspension at all.
    EXPECT_EQ(CancellableWait(source.Token()).Result(), "cancelled");
}

TEST_F(TaskTest, DestroyingAnObjectCancelsItsTasks) {
    Engine::SceneObject& owner = world.CreateObject("owner");
    Task<std::string> task = CancellableWait(owner.DestroyToken());
    owner.Destroy();
    driver.RunFrames(2);
    EXPECT_EQ(task.Result(), "cancelled");
}

TEST_F(TaskTest, LinkedSourceFollowsEitherToken) {
    Engine::CancellationSource a;
    Engine::CancellationSource b;
    Engine::CancellationSource linked = Engine::CancellationSource::Linked({a.Token(), b.Token()});
    int calls = 0;
    // Counts over both cancels: b's fires the linked token, and a's finds it already cancelled, so
    // the callback runs once.
    auto registration = linked.Token().Register([&] { ++calls; });
    b.Cancel();
    EXPECT_TRUE(linked.IsCancelled());
    a.Cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Engine::CancellationToken().IsCancelled());
}

Task<int> DelayedValue(float seconds, int value) {
    co_await Engine::Delay(seconds);
    co_return value;
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndWhenAnyForTheFirst) {
    std::vector<Task<int>> tasks;
    // The two delays end in frames 4 and 2, and the third task is done already, yet the results
    // come in argument order: {1, 2, 3}. For WhenAny, the 0.25 s delay ends first, in frame 3, and
    // the result is its position, 1.
    tasks.push_back(DelayedValue(0.35f, 1));
    tasks.push_back(DelayedValue(0.15f, 2));
    tasks.push_back(Immediate(3));
    Task<std::vector<int>> all = Engine::WhenAll(std::move(tasks));
    Task<size_t> any = Engine::WhenAny(DelayedValue(0.55f, 0), DelayedValue(0.25f, 0));
    driver.RunFrames(2);
    EXPECT_FALSE(all.IsDone());
    EXPECT_FALSE(any.IsDone());
    driver.RunFrames(1);
    EXPECT_EQ(any.Result(), 1u);
    driver.RunFrames(1);
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));
}

TEST_F(TaskTest, WhenAllRethrowsTheFirstFailureAfterAllFinished) {
    std::vector<std::string> log;
    Task<void> all = Engine::WhenAll(Fails(), StepsThrough(log), DelayedValue(0.3f, 1));
    // Fails() ends in this frame, but the 0.3 s delay holds the whole back; the exception is kept
    // until Result().
    driver.RunFrames(1);
    EXPECT_FALSE(all.IsDone());
    driver.RunFrames(3);
    ASSERT_TRUE(all.IsDone());
    EXPECT_THROW(all.Result(), std::runtime_error);
}

// Each level adds one to the level below, so Chain(2) gives 1 + 1 + 0 = 2. Tasks start eagerly, so
// the calls nest on the stack down to depth 0; the wait there leaves all levels suspended, and one
// frame then finishes them from the bottom up.
Task<int> Chain(int depth) {
    if (depth == 0) {
        co_await Engine::NextFrame();
        co_return 0;
    }
    co_return 1 + co_await Chain(depth - 1);
}

Task<long> ManyImmediateAwaits(int count) {
    long sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += co_await Immediate(1);
    }
    co_return sum;
}

TEST_F(TaskTest, LongAwaitChainsDoNotExhaustTheStack) {
    // The awaited tasks are finished already, so the loop needs no frame; stack use that grew with
    // each await would overflow here.
    EXPECT_EQ(ManyImmediateAwaits(1'000'000).Result(), 1'000'000);
    Task<int> deep = Chain(5000);
    driver.RunFrames(1);
    EXPECT_EQ(deep.Result(), 5000);
}

Task<int> AwaitSource(Engine::TaskCompletionSource<int>& source) {
    co_return 2 * co_await source.GetTask();
}

TEST_F(TaskTest, CompletionSourceFinishesItsTasksOnce) {
    Engine::TaskCompletionSource<int> source;
    Task<int> a = AwaitSource(source);
    Task<int> b = AwaitSource(source);
    // Resumes both waiting tasks at once, with no frame run, each giving 2 * 21 = 42. The second
    // SetResult is refused and changes nothing.
    EXPECT_TRUE(source.SetResult(21));
    EXPECT_FALSE(source.SetResult(5));
    EXPECT_EQ(a.Result(), 42);
    EXPECT_EQ(b.Result(), 42);

    Task<int> broken;
    {
        // Goes out of scope without a result, so its task has nothing left to wait for and reports
        // BrokenPromise, as an empty task does.
        Engine::TaskCompletionSource<int> abandoned;
        broken = abandoned.GetTask();
    }
    EXPECT_THROW(broken.Result(), Engine::BrokenPromise);
    EXPECT_THROW(Task<int>().Result(), Engine::BrokenPromise);
}

TEST_F(TaskTest, WorkerThreadsHandResultsBackThroughTheQueue) {
    Engine::TaskCompletionSource<int> source;
    Task<int> task = AwaitSource(source);
    Engine::MainThreadQueue& queue = world.GetMainThreadQueue();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    // The posted closure sets the result, not the worker itself, so the waiting coroutine resumes
    // on the thread that runs the frame. Joining first makes sure the closure is queued; the task
    // stays pending until the frame runs it and then gives 2 * 4 = 8.
    std::thread worker([&] {
        queue.Post([&] {
            ranOn = std::this_thread::get_id();
            source.SetResult(4);
        });
    });
    worker.join();
    EXPECT_FALSE(task.IsDone());
    driver.RunFrames(1);
    EXPECT_EQ(task.Result(), 8);
    EXPECT_EQ(ranOn, mainThread);
}

Task<void> WaitForever(int& unwound) {
    // Destroyed with the coroutine's frame, so the count shows that a task which never got past
    // its wait still released its locals.
    struct Guard {
        int& count;
        ~Guard() { ++count; }
    } guard{unwound};
    co_await Engine::Delay(1e9f);
}

TEST(TaskTeardownTest, DestroyingTheWorldUnwindsPendingTasks) {
    int unwound = 0;
    {
        // The world has its own scope, without the fixture, so that it is destroyed before the
        // check. One task is detached and one held by a handle; both must be unwound.
        Engine::World world;
        WaitForever(unwound).Detach();
        Task<void> held = WaitForever(unwound);
        world.Step(0.1f);
    }
    EXPECT_EQ(unwound, 2);
}

}  // namespace
