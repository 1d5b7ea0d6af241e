// What the frame loop makes and drops again and again (registrations, token states, coroutine
// frames, sequences) takes the memory an earlier one left: the new one must never hear, resume
// or fire for the old one's owner.
#include <gtest/gtest.h>

#include <coroutine>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/Tweens.h"
#include "engine/core/BlockPool.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

std::string Named(std::string name) {
    for (char& ch : name) {
        if (ch == ' ' || ch == ',' || ch == '\'') {
            ch = '_';
        }
    }
    return name;
}

TEST(BlockPoolTest, ABlockGivenBackIsTheNextOfItsSizeClassOnlyAndLargeOnesGoToTheHeap) {
    struct Sizes {
        std::size_t first;
        std::size_t next;
        bool same;  // whether `next` is of the first one's class
    };
    const Sizes table[] = {
        {1, BlockPool::kStep, true},
        {BlockPool::kStep, BlockPool::kStep + 1, false},
        {100, 65, true},
        {100, 64, false},
        {BlockPool::kLargest, 2017, true},
        {BlockPool::kLargest, BlockPool::kLargest - 32, false},
    };
    for (const Sizes& sizes : table) {
        void* first = BlockPool::Allocate(sizes.first);
        const std::size_t spares = BlockPool::SpareCount();
        BlockPool::Free(first, sizes.first);
        EXPECT_EQ(BlockPool::SpareCount(), spares + 1);
        void* next = BlockPool::Allocate(sizes.next);
        EXPECT_EQ(next == first, sizes.same) << sizes.first << " then " << sizes.next;
        BlockPool::Free(next, sizes.next);
        if (!sizes.same) {
            // The first block still waits in its own class.
            EXPECT_EQ(BlockPool::Allocate(sizes.first), first);
            BlockPool::Free(first, sizes.first);
        }
    }
    const std::size_t spares = BlockPool::SpareCount();
    void* large = BlockPool::Allocate(BlockPool::kLargest + 1);
    BlockPool::Free(large, BlockPool::kLargest + 1);
    EXPECT_EQ(BlockPool::SpareCount(), spares);
}

// An old registration's entry (and, where its token state went, the state) goes back to the
// pool; a new registration on another token takes it; then whatever the old holder still does
// must reach nothing of the new one's.
struct RegistrationReuseCase {
    std::string name;
    // Lets the old registration's memory go: returns whether the old callback ran (once).
    std::function<bool(std::optional<CancellationSource>& oldSource,
                       std::optional<CancellationRegistration>& old)>
        release;
    // What the old holder does after the new registration took the memory.
    std::function<void(std::optional<CancellationSource>& oldSource,
                       std::optional<CancellationRegistration>& old)>
        afterwards;

    friend void PrintTo(const RegistrationReuseCase& c, std::ostream* os) { *os << c.name; }
};

class RegistrationReuseTest : public ::testing::TestWithParam<RegistrationReuseCase> {};

TEST_P(RegistrationReuseTest, ANewRegistrationInAnOldOnesMemoryHearsOnlyItsOwnToken) {
    const RegistrationReuseCase& c = GetParam();
    int oldCalls = 0;
    int newCalls = 0;
    std::optional<CancellationSource> oldSource(std::in_place);
    std::optional<CancellationRegistration> old =
        oldSource->Token().Register([&oldCalls] { ++oldCalls; });
    const bool oldRan = c.release(oldSource, old);
    EXPECT_EQ(oldCalls, oldRan ? 1 : 0);

    CancellationSource newSource;
    const std::size_t spares = BlockPool::SpareCount();
    CancellationRegistration fresh = newSource.Token().Register([&newCalls] { ++newCalls; });
    EXPECT_LT(BlockPool::SpareCount(), spares) << "the new registration took a spare block";

    c.afterwards(oldSource, old);
    EXPECT_TRUE(fresh.Active());
    EXPECT_EQ(newCalls, 0) << "nothing the old holder did reaches the new registration";
    newSource.Cancel();
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, oldRan ? 1 : 0) << "the old callback never runs again";
}

RegistrationReuseCase Reuse(std::string name,
                            std::function<bool(std::optional<CancellationSource>&,
                                               std::optional<CancellationRegistration>&)>
                                release,
                            std::function<void(std::optional<CancellationSource>&,
                                               std::optional<CancellationRegistration>&)>
                                afterwards) {
    return RegistrationReuseCase{std::move(name), std::move(release), std::move(afterwards)};
}

bool Unregistered(std::optional<CancellationSource>&,
                  std::optional<CancellationRegistration>& old) {
    old->Unregister();
    return false;
}
bool Fired(std::optional<CancellationSource>& source, std::optional<CancellationRegistration>&) {
    source->Cancel();
    return true;
}
bool StateGone(std::optional<CancellationSource>& source,
               std::optional<CancellationRegistration>&) {
    source.reset();  // the last source and token: the state and its entries go
    return false;
}
bool FiredThenGone(std::optional<CancellationSource>& source,
                   std::optional<CancellationRegistration>&) {
    source->Cancel();
    source.reset();
    return true;
}

void UnregistersAgain(std::optional<CancellationSource>&,
                      std::optional<CancellationRegistration>& old) {
    old->Unregister();
}
void IsDestroyed(std::optional<CancellationSource>&, std::optional<CancellationRegistration>& old) {
    old.reset();
}
void IsMovedAndUnregistered(std::optional<CancellationSource>&,
                            std::optional<CancellationRegistration>& old) {
    CancellationRegistration moved = std::move(*old);
    moved.Unregister();
    old->Unregister();
}
void ItsSourceCancels(std::optional<CancellationSource>& source,
                      std::optional<CancellationRegistration>& old) {
    if (source) {
        source->Cancel();
    }
    old->Unregister();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationReuseTest,
    ::testing::Values(
        Reuse("unregistered, then unregistered again", Unregistered, UnregistersAgain),
        Reuse("unregistered, then destroyed", Unregistered, IsDestroyed),
        Reuse("unregistered, then its source cancels", Unregistered, ItsSourceCancels),
        Reuse("fired, then unregistered", Fired, UnregistersAgain),
        Reuse("fired, then moved and unregistered", Fired, IsMovedAndUnregistered),
        Reuse("fired, then destroyed", Fired, IsDestroyed),
        Reuse("its state gone, then unregistered", StateGone, UnregistersAgain),
        Reuse("its state gone, then moved", StateGone, IsMovedAndUnregistered),
        Reuse("its state gone, then destroyed", StateGone, IsDestroyed),
        Reuse("fired and its state gone, then unregistered", FiredThenGone, UnregistersAgain)),
    [](const ::testing::TestParamInfo<RegistrationReuseCase>& info) {
        return Named(info.param.name);
    });

TEST(RegistrationReuseTest, ARegistrationMadeWhileAnotherTokenFiresIsNotOneItLetGo) {
    CancellationSource firing;
    CancellationSource other;
    std::vector<std::string> calls;
    CancellationRegistration later;
    CancellationRegistration made;
    CancellationRegistration first = firing.Token().Register([&] {
        calls.push_back("first");
        later.Unregister();  // let go while its token fires: its entry is freed after the fire
        made = other.Token().Register([&calls] { calls.push_back("made"); });
    });
    later = firing.Token().Register([&calls] { calls.push_back("later"); });
    firing.Cancel();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // The fired entries are free now; registrations taking them belong to their new tokens.
    CancellationSource third;
    CancellationRegistration reused =
        third.Token().Register([&calls] { calls.push_back("third"); });
    first.Unregister();
    later.Unregister();
    other.Cancel();
    third.Cancel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "made", "third"}));
}

// Where the coroutine that awaits it keeps its frame.
struct FrameAddress {
    void*& address;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle) const noexcept {
        address = handle.address();
        return false;  // goes on at once
    }
    void await_resume() const noexcept {}
};

class RecycledTaskTest : public ::testing::Test {
protected:
    World world;
    HeadlessDriver driver{world, 0.1f};
    std::vector<std::string> journal;
};

Task<void> WaitForValue(std::vector<std::string>& journal, std::string name,
                        TaskCompletionSource<int>& source, CancellationToken token, void*& frame) {
    co_await FrameAddress{frame};
    try {
        const int value = co_await source.GetTask(token);
        journal.push_back(name + " got " + std::to_string(value));
    } catch (const OperationCancelled&) {
        journal.push_back(name + " cancelled");
    }
}

Task<void> WaitForDelay(std::vector<std::string>& journal, std::string name, float seconds,
                        CancellationToken token, void*& frame) {
    co_await FrameAddress{frame};
    auto wait = Delay(seconds, TimeMode::Scaled, token);
    if (co_await wait.Quietly()) {
        journal.push_back(name + " waited");
    } else {
        journal.push_back(name + " cancelled");
    }
}

// How the old task ends, so that its frame goes back to the pool.
enum class OldEnd { Completed, TokenCancelled, OwnerDestroyed };

struct FrameReuseCase {
    std::string name;
    OldEnd end;
    bool delay;  // the old task waits on a delay (else on a completion source)
    std::string oldLine;

    friend void PrintTo(const FrameReuseCase& c, std::ostream* os) { *os << c.name; }
};

class FrameReuseTest : public RecycledTaskTest,
                       public ::testing::WithParamInterface<FrameReuseCase> {};

TEST_P(FrameReuseTest, ANewTaskInAnOldTasksFrameResumesOnlyFromItsOwnWait) {
    const FrameReuseCase& c = GetParam();
    SceneObject& owner = world.CreateObject("owner");
    CancellationSource oldSource;
    const CancellationToken oldToken =
        c.end == OldEnd::OwnerDestroyed ? owner.DestroyToken() : oldSource.Token();
    TaskCompletionSource<int> oldValue;
    void* oldFrame = nullptr;
    if (c.delay) {
        WaitForDelay(journal, "old", c.end == OldEnd::Completed ? 0.1f : 5.0f, oldToken, oldFrame);
    } else {
        WaitForValue(journal, "old", oldValue, oldToken, oldFrame);
    }
    switch (c.end) {
        case OldEnd::Completed:
            if (!c.delay) {
                oldValue.SetResult(1);
            }
            break;
        case OldEnd::TokenCancelled:
            oldSource.Cancel();
            break;
        case OldEnd::OwnerDestroyed:
            owner.Destroy();
            break;
    }
    driver.RunFrames(2);
    ASSERT_EQ(journal, std::vector<std::string>{c.oldLine});

    TaskCompletionSource<int> newValue;
    CancellationSource newSource;
    void* newFrame = nullptr;
    if (c.delay) {
        WaitForDelay(journal, "new", 1.0f, newSource.Token(), newFrame);
    } else {
        WaitForValue(journal, "new", newValue, newSource.Token(), newFrame);
    }
    EXPECT_EQ(newFrame, oldFrame) << "the new task took the old one's frame";

    // Everything that could have resumed the old task happens now.
    oldValue.SetResult(2);
    oldSource.Cancel();
    driver.RunFrames(c.delay ? 5 : 60);
    EXPECT_EQ(journal, std::vector<std::string>{c.oldLine});
    if (c.delay) {
        driver.RunFrames(6);
        EXPECT_EQ(journal, (std::vector<std::string>{c.oldLine, "new waited"}));
    } else {
        newValue.SetResult(3);
        EXPECT_EQ(journal, (std::vector<std::string>{c.oldLine, "new got 3"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameReuseTest,
    ::testing::Values(
        FrameReuseCase{"a value that came", OldEnd::Completed, false, "old got 1"},
        FrameReuseCase{"a value wait cancelled", OldEnd::TokenCancelled, false, "old cancelled"},
        FrameReuseCase{"a value wait whose owner went", OldEnd::OwnerDestroyed, false,
                       "old cancelled"},
        FrameReuseCase{"a delay that ran out", OldEnd::Completed, true, "old waited"},
        FrameReuseCase{"a delay cancelled", OldEnd::TokenCancelled, true, "old cancelled"},
        FrameReuseCase{"a delay whose owner went", OldEnd::OwnerDestroyed, true, "old cancelled"}),
    [](const ::testing::TestParamInfo<FrameReuseCase>& info) { return Named(info.param.name); });

// How an old sequence ends before a new one is made in its memory.
enum class SequenceEnd { Killed, Completed, TargetDestroyed };

struct SequenceReuseCase {
    std::string name;
    SequenceEnd end;
    int oldCalls;  // how often the old callback ran before it ended

    friend void PrintTo(const SequenceReuseCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceReuseTest : public RecycledTaskTest,
                          public ::testing::WithParamInterface<SequenceReuseCase> {};

TEST_P(SequenceReuseTest, ANewSequenceInAnOldOnesMemoryFiresOnlyItsOwnCallbacks) {
    const SequenceReuseCase& c = GetParam();
    SceneObject& target = world.CreateObject("target");
    int oldCalls = 0;
    int oldCompletions = 0;
    const void* oldCore = nullptr;
    {
        Sequence old = Tweens::NewSequence(&target);
        oldCore = old.Core().get();
        old.AppendInterval(0.3f).AppendCallback([&oldCalls] { ++oldCalls; });
        old.OnComplete([&oldCompletions] { ++oldCompletions; });
        switch (c.end) {
            case SequenceEnd::Killed:
                driver.RunFrames(1);
                old.Kill();
                break;
            case SequenceEnd::Completed:
                driver.RunFrames(5);
                break;
            case SequenceEnd::TargetDestroyed:
                driver.RunFrames(1);
                target.Destroy();
                break;
        }
    }
    driver.RunFrames(2);  // the runner lets the ended sequence go
    ASSERT_EQ(oldCalls, c.oldCalls);

    int newCalls = 0;
    Sequence fresh = Tweens::NewSequence();
    EXPECT_EQ(fresh.Core().get(), oldCore) << "the new sequence took the old one's memory";
    fresh.AppendInterval(0.3f).AppendCallback([&newCalls] { ++newCalls; });
    driver.RunFrames(10);
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, c.oldCalls);
    EXPECT_EQ(oldCompletions, c.end == SequenceEnd::Completed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceReuseTest,
    ::testing::Values(SequenceReuseCase{"killed", SequenceEnd::Killed, 0},
                      SequenceReuseCase{"completed", SequenceEnd::Completed, 1},
                      SequenceReuseCase{"its target destroyed", SequenceEnd::TargetDestroyed, 0}),
    [](const ::testing::TestParamInfo<SequenceReuseCase>& info) { return Named(info.param.name); });

}  // namespace
}  // namespace Engine
