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
        {100, 97, true},
        {100, 96, false},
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

// A source's state goes back to its thread's spares once its last source and token go, and the
// next source takes it: a registration, link or token of the old one must reach nothing of the
// new one's, and the new one starts as new (not cancelled, no callbacks).
struct StateReuseCase {
    std::string name;
    bool firedFirst;  // the old source was cancelled before it went
    bool linked;      // the old source followed another token
    // What the old registration's holder does once the new source took the state.
    std::function<void(std::optional<CancellationRegistration>& old)> afterwards;

    friend void PrintTo(const StateReuseCase& c, std::ostream* os) { *os << c.name; }
};

class StateReuseTest : public ::testing::TestWithParam<StateReuseCase> {};

TEST_P(StateReuseTest, ASourceInAGoneSourcesStateStartsAsNewAndHearsOnlyItsOwnCancel) {
    const StateReuseCase& c = GetParam();
    int oldCalls = 0;
    int newCalls = 0;
    CancellationSource followed;
    std::optional<CancellationRegistration> old;
    {
        CancellationSource oldSource =
            c.linked ? CancellationSource::Linked({followed.Token()}) : CancellationSource();
        old = oldSource.Token().Register([&oldCalls] { ++oldCalls; });
        if (c.firedFirst) {
            oldSource.Cancel();
        }
    }
    const int oldRan = c.firedFirst ? 1 : 0;
    EXPECT_EQ(oldCalls, oldRan);

    CancellationSource newSource;
    EXPECT_FALSE(newSource.IsCancelled());
    EXPECT_FALSE(newSource.Token().IsCancelled());
    CancellationRegistration fresh = newSource.Token().Register([&newCalls] { ++newCalls; });
    EXPECT_TRUE(fresh.Active());
    EXPECT_EQ(newCalls, 0) << "a new source's token reads cancelled";

    c.afterwards(old);
    followed.Cancel();  // what the old source followed fires: the new one follows nothing
    EXPECT_EQ(newCalls, 0) << "something of the old source reached the new one";
    EXPECT_FALSE(newSource.IsCancelled());
    newSource.Cancel();
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, oldRan) << "the old callback never runs again";
}

void UnregistersAgain(std::optional<CancellationRegistration>& old) {
    EXPECT_TRUE(old->Active()) << "a registration reads active until unregistered";
    old->Unregister();
}
void IsDestroyed(std::optional<CancellationRegistration>& old) {
    old.reset();
}
void IsMovedAndUnregistered(std::optional<CancellationRegistration>& old) {
    CancellationRegistration moved = std::move(*old);
    moved.Unregister();
    old->Unregister();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateReuseTest,
    ::testing::Values(
        StateReuseCase{"gone, then unregistered", false, false, UnregistersAgain},
        StateReuseCase{"gone, then destroyed", false, false, IsDestroyed},
        StateReuseCase{"gone, then moved", false, false, IsMovedAndUnregistered},
        StateReuseCase{"fired and gone, then unregistered", true, false, UnregistersAgain},
        StateReuseCase{"fired and gone, then moved", true, false, IsMovedAndUnregistered},
        StateReuseCase{"linked and gone, then unregistered", false, true, UnregistersAgain},
        StateReuseCase{"linked, fired and gone, then destroyed", true, true, IsDestroyed}),
    [](const ::testing::TestParamInfo<StateReuseCase>& info) { return Named(info.param.name); });

TEST(StateReuseTest, ManySourcesComingAndGoingEachFireOnlyTheirOwnCallbacksInOrder) {
    // Lifetimes begun and ended in waves, some cancelled, some let go, as pooled objects do.
    std::vector<std::string> calls;
    for (int wave = 0; wave < 20; ++wave) {
        std::vector<CancellationSource> sources(5);
        std::vector<CancellationRegistration> held;
        for (int i = 0; i < 5; ++i) {
            for (int k = 0; k < 3; ++k) {
                const std::string name =
                    std::to_string(wave) + "." + std::to_string(i) + "." + std::to_string(k);
                held.push_back(sources[static_cast<size_t>(i)].Token().Register(
                    [&calls, name] { calls.push_back(name); }));
            }
        }
        held[4].Unregister();  // source 1's second
        calls.clear();
        sources[1].Cancel();
        sources[3].Cancel();
        const std::string w = std::to_string(wave);
        EXPECT_EQ(calls, (std::vector<std::string>{w + ".1.0", w + ".1.2", w + ".3.0", w + ".3.1",
                                                   w + ".3.2"}));
    }
}

TEST(StateReuseTest, ARegistrationMadeWhileAnotherTokenFiresIsNotOneItLetGo) {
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

class RecycledTaskTest : public ::testing::Test {
protected:
    World world;
    HeadlessDriver driver{world, 0.1f};
};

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
