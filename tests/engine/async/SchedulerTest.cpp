// The order in which the scheduler resumes waits that many tasks share a token for: finished
// ones leave the token in any order, cancelled ones resume in the order they began waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/World.h"

namespace {

using Engine::Task;
using Journal = std::vector<std::string>;

// The journal is declared first so that it is destroyed last: coroutines still suspended when the
// world goes hold a reference to it. The driver's 0.1 s frame is the step that the lengths below
// are chosen against.
class SchedulerTest : public ::testing::Test {
protected:
    Journal journal;
    Engine::World world;
    Engine::HeadlessDriver driver{world, 0.1f};
};

// Name and token are taken by value, so they live in the coroutine's frame after the caller's
// temporaries are gone; the journal is a reference and has to outlive the task. Each entry is
// pushed on resumption, which makes the journal a record of the order.
Task<void> Sleep(Journal& journal, std::string name, float seconds,
                 Engine::CancellationToken token) {
    try {
        co_await Engine::Delay(seconds, token);
        journal.push_back(name + ":finished");
    } catch (const Engine::OperationCancelled&) {
        journal.push_back(name + ":cancelled");
    }
}

// Waits, then cancels the source the others wait on.
Task<void> SleepThenCancel(Journal& journal, float seconds, Engine::CancellationSource& source) {
    co_await Engine::Delay(seconds);
    journal.push_back("canceller:cancels");
    source.Cancel();
}

TEST_F(SchedulerTest, WaitsThatEndInAnyOrderLeaveTheRestToBeCancelledInTheOrderTheyBegan) {
    Engine::CancellationSource source;
    std::vector<Task<void>> tasks;
    // Forty sleepers on one token; every third one (in a scattered order of lengths) finishes
    // before the cancel, so their registrations leave the token from all over its list.
    for (int i = 0; i < 40; ++i) {
        // The extra 0.05 s puts the short deadlines midway between two frames, where rounding
        // can't move them to another one. For i = 3, 21 % 11 = 10 gives 1.05 s, which the twelve
        // frames cover; i = 0 and i = 33 both give 0.05 s, a tie.
        const float seconds = i % 3 == 0 ? 0.05f + 0.1f * static_cast<float>((i * 7) % 11) : 50.0f;
        tasks.push_back(Sleep(journal, "s" + std::to_string(i), seconds, source.Token()));
    }
    driver.RunFrames(12);
    Journal finished;
    // Orders by length outside and by start inside, so the tied s0 and s33 are expected in the
    // order they began.
    for (int length = 0; length < 11; ++length) {
        for (int i = 0; i < 40; i += 3) {
            if ((i * 7) % 11 == length) {
                finished.push_back("s" + std::to_string(i) + ":finished");
            }
        }
    }
    EXPECT_EQ(journal, finished) << "shorter first, the earlier one first on a tie";

    journal.clear();
    source.Cancel();
    EXPECT_TRUE(journal.empty()) << "cancelled waits resume at the next update step";
    driver.RunFrames(1);
    Journal cancelled;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 0) {
            cancelled.push_back("s" + std::to_string(i) + ":cancelled");
        }
    }
    EXPECT_EQ(journal, cancelled);
    for (const Task<void>& task : tasks) {
        EXPECT_TRUE(task.IsDone());
    }
}

// With 0.1 s frames, 0.25 s falls due in the third. There a is resumed first, then the canceller;
// its Cancel() reaches b, due in the same step but not yet resumed, so b ends as cancelled one
// frame later, along with c.
TEST_F(SchedulerTest, ACancelDuringTheDueStepTakesTheWaitsDueLaterInItToTheNextStep) {
    Engine::CancellationSource source;
    // All due at the same update step; the canceller began waiting between a and b.
    Task<void> a = Sleep(journal, "a", 0.25f, source.Token());
    Task<void> canceller = SleepThenCancel(journal, 0.25f, source);
    Task<void> b = Sleep(journal, "b", 0.25f, source.Token());
    Task<void> c = Sleep(journal, "c", 9.0f, source.Token());
    driver.RunFrames(3);
    EXPECT_EQ(journal, (Journal{"a:finished", "canceller:cancels"}));
    driver.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a:finished", "canceller:cancels", "b:cancelled", "c:cancelled"}));
}

Task<void> AwaitOnce(Journal& journal, Engine::WaitAwaiter wait) {
    try {
        co_await wait;
        journal.push_back("finished");
    } catch (const Engine::OperationCancelled&) {
        journal.push_back("cancelled");
    }
}

TEST_F(SchedulerTest, AWaitOnTwoTokensResumesOnceWhicheverFiresFirst) {
    Engine::CancellationSource first;
    Engine::CancellationSource second;
    auto wait = Engine::Delay(0.5f, first.Token()).WithCancellation(second.Token());
    Task<void> task = AwaitOnce(journal, std::move(wait));
    // The cancel comes through the token added by WithCancellation, and the next frame resumes the
    // task. The first token's cancel and ten more frames, which pass the 0.5 s deadline, must not
    // resume it again: that would add a second entry.
    second.Cancel();
    driver.RunFrames(1);
    first.Cancel();
    driver.RunFrames(10);
    EXPECT_EQ(journal, (Journal{"cancelled"}));
    EXPECT_TRUE(task.IsDone());
}

// A quiet wait turns cancellation into a false result, so what the catch is here for is an error
// from the wait's condition.
Task<void> AwaitQuietly(Journal& journal, Engine::WaitAwaiter wait) {
    try {
        const bool ran = co_await wait;
        journal.push_back(ran ? "ran its course" : "cancelled");
    } catch (const std::exception& error) {
        journal.push_back(std::string("threw ") + error.what());
    }
}

struct QuietCase {
    const char* name;
    // A factory rather than a ready awaiter, because each case has its own cancellation source,
    // made inside the loop.
    std::function<Engine::WaitAwaiter(Engine::CancellationToken)> wait;
    bool cancelBefore;
    int cancelAfterFrames;  // -1: never
    Journal afterOneFrame;
    Journal atTheEnd;
};

TEST_F(SchedulerTest, AQuietWaitGivesItsCancellationAsItsResultAndThrowsOnlyAConditionsError) {
    const QuietCase cases[] = {
        {"a delay that runs its course",
         [](auto token) { return Engine::Delay(0.25f, token); },
         false,
         -1,
         {},
         {"ran its course"}},
        {"a delay cancelled while it waits",
         [](auto token) { return Engine::Delay(5.0f, token); },
         false,
         1,
         {},
         {"cancelled"}},
        {"a delay whose token was cancelled before",
         [](auto token) { return Engine::Delay(5.0f, token); },
         true,
         -1,
         {"cancelled"},
         {"cancelled"}},
        {"a next frame",
         [](auto token) { return Engine::NextFrame(token); },
         false,
         -1,
         {},
         {"ran its course"}},
        {"a condition cancelled while it waits",
         [](auto token) { return Engine::WaitUntil([] { return false; }, token); },
         false,
         2,
         {},
         {"cancelled"}},
        {"a condition that fails",
         [](auto token) {
             return Engine::WaitUntil([]() -> bool { throw std::runtime_error("no answer"); },
                                      token);
         },
         false,
         -1,
         {"threw no answer"},
         {"threw no answer"}},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Engine::CancellationSource source;
        if (c.cancelBefore) {
            source.Cancel();
        }
        // The wait begins inside a frame, as a game task's would (a failing condition throws
        // there, at its first check).
        Task<void> task;
        // The validity check lets the hook start one wait, however many frames it sees. It
        // captures this iteration's locals by reference, so it has to be removed before they go
        // out of scope.
        const Engine::StepHookId hook = world.AddRenderStep([&](float) {
            if (!task.IsValid()) {
                task = AwaitQuietly(journal, c.wait(source.Token()).Quietly());
            }
        });
        // Started outside a frame. The task is valid by the time the hook runs, so the hook leaves
        // it alone and the journal keeps its single entry.
        if (c.cancelBefore) {
            task = AwaitQuietly(journal, c.wait(source.Token()).Quietly());
            EXPECT_EQ(journal, c.afterOneFrame) << "ends at once, without waiting for a frame";
        }
        driver.RunFrames(1);
        world.RemoveStep(hook);
        EXPECT_EQ(journal, c.afterOneFrame);
        // Counting starts at 1 because one frame has already run: cancelAfterFrames = 2 cancels
        // before the third frame, and -1 matches none.
        for (int frame = 1; frame < 5; ++frame) {
            if (frame == c.cancelAfterFrames) {
                source.Cancel();
            }
            driver.RunFrames(1);
        }
        EXPECT_EQ(journal, c.atTheEnd);
        EXPECT_TRUE(task.IsDone());
        EXPECT_FALSE(task.IsFaulted());
    }
}

TEST_F(SchedulerTest, ACancelledDelayLeftInItsQueueResumesNoWaitThatBeganAfterIt) {
    Engine::CancellationSource source;
    Task<void> cancelled = Sleep(journal, "cancelled", 0.35f, source.Token());
    source.Cancel();
    driver.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"cancelled:cancelled"}));
    // The cancelled delay is still in the queue until it falls due; the waits begun since
    // take the nodes of waits that ended, and each resumes once, at its own time.
    std::vector<Task<void>> later;
    // These begin at 0.1 s, so later2 (0.25 s) falls due at 0.35 s, the very time of the cancelled
    // delay still queued. The empty token has no source, which leaves time as the one way for them
    // to end.
    for (int i = 0; i < 6; ++i) {
        later.push_back(
            Sleep(journal, "later" + std::to_string(i), 0.05f + 0.1f * static_cast<float>(i), {}));
    }
    // Eight more frames reach 0.9 s, beyond the cancelled delay's 0.35 s and later5's 0.65 s.
    driver.RunFrames(8);
    EXPECT_EQ(journal, (Journal{"cancelled:cancelled", "later0:finished", "later1:finished",
                                "later2:finished", "later3:finished", "later4:finished",
                                "later5:finished"}));
}

// Sleeps, then waits on (long past the test) so that its wait is pushed while the step that
// resumed it is still taking due waits off the same queue.
Task<void> SleepThenWaitOn(Journal& journal, std::string name, float seconds,
                           Engine::CancellationToken token) {
    try {
        co_await Engine::Delay(seconds, token);
        journal.push_back(name);
        co_await Engine::Delay(1000.0f, token);
        journal.push_back(name + ":woke again");
    } catch (const Engine::OperationCancelled&) {
        journal.push_back(name + ":cancelled");
    }
}

TEST_F(SchedulerTest, DueWaitsResumeByDueTimeThenByWhenTheyBeganWhateverTheQueueHoldsBesideThem) {
    // Eighty sleepers over thirteen lengths, begun in a scattered order: many fall due in the
    // same step and many share a due time. Every fifth one is cancelled at once: it resumes
    // cancelled at the first step, but its entry stays in the queue until it falls due. Each
    // one that wakes pushes a new wait while the step goes on taking due ones off.
    Engine::CancellationSource source;
    std::vector<Task<void>> tasks;
    struct Sleeper {
        float seconds;
        int index;
    };
    std::vector<Sleeper> wakers;
    Journal expected;
    for (int i = 0; i < 80; ++i) {
        const float seconds = 0.05f + 0.1f * static_cast<float>((i * 37) % 13);
        const bool cancelled = i % 5 == 0;
        tasks.push_back(SleepThenWaitOn(journal, "s" + std::to_string(i), seconds,
                                        cancelled ? source.Token() : Engine::CancellationToken()));
        if (cancelled) {
            expected.push_back("s" + std::to_string(i) + ":cancelled");
        } else {
            wakers.push_back({seconds, i});
        }
    }
    source.Cancel();
    std::stable_sort(wakers.begin(), wakers.end(),
                     [](const Sleeper& a, const Sleeper& b) { return a.seconds < b.seconds; });
    for (const Sleeper& sleeper : wakers) {
        expected.push_back("s" + std::to_string(sleeper.index));
    }
    driver.RunFrames(21);
    EXPECT_EQ(journal, expected) << "the cancelled ones first, in the order they began";
    // The waits pushed during the steps are still pending, one each, and none was woken by
    // an entry of a wait that had ended (their nodes are the ended waits' nodes, reused).
    EXPECT_EQ(world.GetScheduler().PendingCount(), wakers.size());
}

}  // namespace
