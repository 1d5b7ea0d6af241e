/*
 * Checks which coroutine tasks end with the component that owns them and which keep running. The
 * tests start coroutines that suspend on a wait, then destroy or cancel something, mostly from
 * inside a frame through StepWith, and compare a shared journal with the expected entries. The
 * coroutines write to it from their catch blocks or after a quiet wait, so the order of entries is
 * the order of unwinding, and a Ref read at that moment tells whether the component still lived.
 * Further frames then show that nothing resumes a second time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/async/EndCancelled.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace {

using Engine::Task;
using Journal = std::vector<std::string>;

enum class WaitKind { Delay, NextFrame, EndOfFrame, Condition, CompletionSource, OtherTask };

// Holds the source by reference across the suspension, so the source has to outlive the returned
// task. No parameter is a component, so the task gets no owner from its arguments.
Task<int> AwaitSource(Engine::TaskCompletionSource<int>& source) {
    co_return co_await source.GetTask();
}

// The name is taken by value so that the coroutine keeps its own copy while suspended. Callers
// pass literals, and a reference would point at a temporary string that is gone by then.
Task<void> ChildWait(Journal& journal, std::string name, float seconds) {
    try {
        co_await Engine::Delay(seconds);
        journal.push_back(name + ":finished");
    } catch (const Engine::OperationCancelled&) {
        journal.push_back(name + ":cancelled");
        // Passed on after the journal entry, so this task itself ends as cancelled and a coroutine
        // awaiting it gets the exception too.
        throw;
    }
}

// A component whose member coroutines clean up in their catch blocks. The label lives on the
// heap, so a catch block running after the component was freed shows up under ASan.
class Waiter : public Engine::Component {
public:
    Waiter(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    // The other task is taken by value and so lives in this coroutine's frame; a caller with
    // nothing to await passes an empty one. The source is only referenced and must outlive the
    // wait. Cancellation is caught below, so the task then ends by returning.
    Task<void> Wait(WaitKind kind, Engine::TaskCompletionSource<int>& source, Task<int> other) {
        try {
            journal_.push_back(label_ + ":waiting");
            switch (kind) {
                case WaitKind::Delay:
                    co_await Engine::Delay(100.0f);
                    break;
                case WaitKind::NextFrame:
                    // Two waits in a row keep the task suspended through the frame in which
                    // StepWith destroys the object, where a single one might already have ended.
                    co_await Engine::NextFrame();
                    co_await Engine::NextFrame();
                    break;
                case WaitKind::EndOfFrame:
                    co_await Engine::EndOfFrame();
                    break;
                case WaitKind::Condition: {
                    auto never = Engine::WaitUntil([] { return false; });
                    co_await never;
                    break;
                }
                case WaitKind::CompletionSource:
                    co_await source.GetTask();
                    break;
                case WaitKind::OtherTask:
                    co_await std::move(other);
                    break;
            }
            journal_.push_back(label_ + ":resumed");
        } catch (const Engine::OperationCancelled&) {
            Clean();
        }
    }

    Task<void> Sleep(float seconds) {
        try {
            co_await Engine::Delay(seconds);
            journal_.push_back(label_ + ":finished");
        } catch (const Engine::OperationCancelled&) {
            Clean();
        }
    }

    // Starts an unowned-looking child it waits for, one it leaves running, and a member
    // coroutine of another component, which that component owns.
    Task<void> StartChildren(Waiter& other) {
        try {
            // Owned through the coroutine it is started in, not through a parameter, as its first
            // parameter is the journal. Detaching gives up the handle, yet the child is still
            // cancelled along with this task.
            ChildWait(journal_, "detached child", 100.0f).Detach();
            // Started inside this task too, but as a member coroutine of another component it
            // belongs to that one, and sleeps out its 0.5 seconds after this object is gone.
            other.Sleep(0.5f).Detach();
            co_await ChildWait(journal_, "awaited child", 100.0f);
        } catch (const Engine::OperationCancelled&) {
            Clean();
        }
    }

    Task<void> AwaitLoad(Engine::SceneManager& scenes) {
        try {
            Engine::SceneLoadOperation load = scenes.LoadSceneAsync("second");
            // Loading the second scene takes away the scene this component is in, so the wait ends
            // in the catch block and the resumed entry is not written.
            co_await load;
            journal_.push_back(label_ + ":resumed");
        } catch (const Engine::OperationCancelled&) {
            Clean();
        }
    }

    // The same waits told their end as a result: the task stops by returning, and its locals go
    // as it does.
    Task<void> WaitQuietly(WaitKind kind) {
        // Its destructor writes when the coroutine's locals are destroyed. Clean runs before the
        // coroutine returns, so the cancelled entry must come first and the released one after it.
        struct Held {
            Journal& journal;
            ~Held() { journal.push_back("held:released"); }
        } held{journal_};
        journal_.push_back(label_ + ":waiting");
        bool ran = false;
        switch (kind) {
            case WaitKind::Delay: {
                // A quiet wait gives true when it ran to its end and false when it was cancelled,
                // where the plain one throws. That is why this coroutine has no catch block.
                auto wait = Engine::Delay(100.0f).Quietly();
                ran = co_await wait;
                break;
            }
            case WaitKind::NextFrame: {
                auto first = Engine::NextFrame().Quietly();
                auto second = Engine::NextFrame().Quietly();
                ran = co_await first && co_await second;
                break;
            }
            case WaitKind::EndOfFrame: {
                auto wait = Engine::EndOfFrame().Quietly();
                ran = co_await wait;
                break;
            }
            // Condition arrives here. CompletionSource and OtherTask would land here as well, but
            // the test does not pass them.
            default: {
                auto never = Engine::WaitUntil([] { return false; }).Quietly();
                ran = co_await never;
                break;
            }
        }
        if (ran) {
            journal_.push_back(label_ + ":resumed");
            co_return;
        }
        Clean();
    }

private:
    void Clean() {
        // A Ref converts to false once its component is gone, so making one at this point records
        // whether the cleanup ran before or after the destruction.
        const bool alive = static_cast<bool>(Engine::Ref<Waiter>(this));
        journal_.push_back(label_ + (alive ? ":cancelled while alive" : ":cancelled when dead"));
    }

    Journal& journal_;
    std::string label_;
};

enum class Inner { Finishes, StopsQuietly, Throws, Fails, NeverEnds };

// What a component's task awaits quietly: a task that finishes, gives false when its wait is
// cancelled, lets its wait's OperationCancelled out, fails, or waits for ever.
Task<bool> InnerTask(Inner kind) {
    switch (kind) {
        case Inner::Finishes: {
            auto wait = Engine::NextFrame().Quietly();
            co_return co_await wait;
        }
        case Inner::StopsQuietly: {
            auto wait = Engine::Delay(0.1f).Quietly();
            // The result of the wait is dropped: it ends normally after 0.1 seconds, yet the task
            // gives false, so the caller is told to stop by a plain value.
            co_await wait;
            co_return false;
        }
        case Inner::Throws:
            co_await Engine::NextFrame();
            throw Engine::OperationCancelled();
        case Inner::Fails:
            co_await Engine::NextFrame();
            throw std::runtime_error("the inner task failed");
        default: {
            auto never = Engine::WaitUntil([] { return false; }).Quietly();
            co_return co_await never;
        }
    }
}

// Awaits another task quietly and ends cancelled, without a throw, when told so.
class QuietCaller : public Engine::Component {
public:
    explicit QuietCaller(Journal& journal) : journal_(journal) {}

    Task<void> Call(Inner kind) {
        auto inner = InnerTask(kind);
        auto done = inner.Quietly();
        // False covers two endings of the inner task: it returned false itself, or it ended with a
        // cancellation. Another exception comes out of this await uncaught and fails this task
        // before it writes to the journal.
        if (co_await done) {
            journal_.push_back("went on");
            co_return;
        }
        journal_.push_back("told quietly");
        // Ends this task as cancelled, so that IsCancelled is true for it; a plain return would
        // leave it looking finished, like the branch above.
        co_await Engine::EndCancelled();
        co_return;
    }

private:
    Journal& journal_;
};

class OwnedTaskTest : public ::testing::Test {
protected:
    OwnedTaskTest() {
        scenes().RegisterScene("first", [](Engine::Scene&) {});
        scenes().RegisterScene("second", [](Engine::Scene&) {});
        scenes().RegisterScene("extra", [](Engine::Scene&) {});
        scenes().LoadScene("first");
        scenes().LoadScene("extra", Engine::LoadMode::Additive);
    }

    Engine::SceneManager& scenes() { return world.GetSceneManager(); }
    // Dereferences the lookup, so the extra scene must be loaded. The test that takes it away
    // checks for null and loads it again first.
    Engine::Scene& Extra() { return *scenes().GetSceneByName("extra"); }

    // Runs one frame in which the action is taken from inside the frame (a render step).
    void StepWith(std::function<void()> action) {
        // The hook captures the action by reference, which holds because it is removed again
        // before this returns. A single step of 0.1 seconds is run, so the action is confined to
        // one frame.
        const Engine::StepHookId hook = world.AddRenderStep([&](float) { action(); });
        world.Step(0.1f);
        world.RemoveStep(hook);
    }

    Journal journal;  // outlives the world: its teardown may still write to it
    Engine::World world;
    Engine::HeadlessDriver driver{world, 0.1f};
    Engine::TaskCompletionSource<int> source;
};

struct DestroyCase {
    const char* name;
    std::function<void(Engine::SceneManager&, Engine::SceneObject& parent, Engine::SceneObject&,
                       Waiter&)>
        destroy;
    bool objectSurvives;
};

TEST_F(OwnedTaskTest, EveryWayOfDestroyingUnwindsTheTaskWhileTheComponentLives) {
    const DestroyCase cases[] = {
        {"object destroyed", [](auto&, auto&, auto& object, auto&) { object.Destroy(); }, false},
        {"parent destroyed", [](auto&, auto& parent, auto&, auto&) { parent.Destroy(); }, false},
        {"component destroyed alone", [](auto&, auto&, auto&, auto& w) { w.Destroy(); }, true},
        {"single load replaces the scene",
         [](auto& scenes, auto&, auto&, auto&) { scenes.LoadScene("second"); }, false},
        {"additive scene unloaded",
         [](auto& scenes, auto&, auto&, auto&) { scenes.UnloadScene("extra"); }, false},
    };
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The single load drops the extra scene, and the case after it unloads that scene by name,
        // so the first and extra scenes have to be back before its objects are created.
        if (scenes().GetSceneByName("extra") == nullptr) {
            scenes().LoadScene("first");
            scenes().LoadScene("extra", Engine::LoadMode::Additive);
        }
        Engine::SceneObject& parent = Extra().CreateObject("parent");
        Engine::SceneObject& object = Extra().CreateObject("object", &parent);
        Waiter& waiter = object.AddComponent<Waiter>(journal, "waiter");
        const Engine::Ref<Waiter> ref(waiter);
        const Engine::Ref<Engine::SceneObject> objectRef(object);
        waiter.Wait(WaitKind::Delay, source, {}).Detach();
        driver.RunFrames(1);

        StepWith([&] { c.destroy(scenes(), parent, object, waiter); });
        // Compared right after the one step: the cancellation has to arrive within the frame that
        // destroyed the object, before the component is freed.
        EXPECT_EQ(journal, (Journal{"waiter:waiting", "waiter:cancelled while alive"}));
        EXPECT_FALSE(ref);
        EXPECT_EQ(static_cast<bool>(objectRef), c.objectSurvives);
        driver.RunFrames(3);
        EXPECT_EQ(journal.size(), 2u);
        if (Engine::SceneObject* survivor = objectRef.Get()) {
            survivor->Destroy();
        }
        driver.RunFrames(1);
    }
}

TEST_F(OwnedTaskTest, EveryKindOfWaitOfAnOwnedTaskEndsWithItsObject) {
    const WaitKind kinds[] = {WaitKind::Delay,     WaitKind::NextFrame,        WaitKind::EndOfFrame,
                              WaitKind::Condition, WaitKind::CompletionSource, WaitKind::OtherTask};
    for (WaitKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        journal.clear();
        Engine::TaskCompletionSource<int> later;
        Engine::SceneObject& object = world.CreateObject("object");
        Waiter& waiter = object.AddComponent<Waiter>(journal, "waiter");
        waiter.Wait(kind, later, AwaitSource(later)).Detach();

        StepWith([&] { object.Destroy(); });
        EXPECT_EQ(journal, (Journal{"waiter:waiting", "waiter:cancelled while alive"}));
        // What the task waited on finishes later: nothing resumes into the freed component.
        later.SetResult(1);
        driver.RunFrames(3);
        EXPECT_EQ(journal.size(), 2u);
    }
}

TEST_F(OwnedTaskTest, AQuietWaitOfAnOwnedTaskEndsWithItsObjectAndLetsItsLocalsGo) {
    const WaitKind kinds[] = {WaitKind::Delay, WaitKind::NextFrame, WaitKind::EndOfFrame,
                              WaitKind::Condition};
    for (WaitKind kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        journal.clear();
        Engine::SceneObject& object = world.CreateObject("object");
        Waiter& waiter = object.AddComponent<Waiter>(journal, "waiter");
        Task<void> task = waiter.WaitQuietly(kind);

        StepWith([&] { object.Destroy(); });
        EXPECT_EQ(journal,
                  (Journal{"waiter:waiting", "waiter:cancelled while alive", "held:released"}));
        EXPECT_TRUE(task.IsDone());
        EXPECT_FALSE(task.IsFaulted()) << "the task ended by returning";
        driver.RunFrames(3);
        EXPECT_EQ(journal.size(), 3u);
    }
}

// The token comes first: a Ref to a component as the first parameter would make it the owner.
Task<void> WaitOnToken(Engine::CancellationToken token, Engine::Ref<Waiter> waiter,
                       Journal& journal) {
    try {
        // The wait is tied to the token passed in. The task has no owning component, so cancelling
        // a component's owned tasks passes it by.
        co_await Engine::Delay(100.0f, token);
    } catch (const Engine::OperationCancelled&) {
        journal.push_back(waiter ? "token:cancelled while alive" : "token:cancelled when dead");
    }
}

// The Ref is the first parameter, so its component owns the task and the wait needs no token to be
// cancelled. The parameter order is what sets this apart from WaitOnToken.
Task<void> WaitOnRef(Engine::Ref<Waiter> waiter, Journal& journal) {
    try {
        co_await Engine::Delay(100.0f);
    } catch (const Engine::OperationCancelled&) {
        journal.push_back(waiter ? "ref:cancelled while alive" : "ref:cancelled when dead");
    }
}

TEST_F(OwnedTaskTest, AWaitOnADestroyTokenResumesBeforeTheObjectIsFreed) {
    Engine::SceneObject& object = world.CreateObject("object");
    Waiter& waiter = object.AddComponent<Waiter>(journal, "waiter");
    WaitOnToken(object.DestroyToken(), Engine::Ref<Waiter>(waiter), journal).Detach();
    StepWith([&] { object.Destroy(); });
    EXPECT_EQ(journal, (Journal{"token:cancelled while alive"}));
}

TEST_F(OwnedTaskTest, TasksStartedInsideAnOwnedTaskAreCancelledWithIt) {
    Engine::SceneObject& object = world.CreateObject("object");
    Waiter& waiter = object.AddComponent<Waiter>(journal, "parent");
    Waiter& other = world.CreateObject("other").AddComponent<Waiter>(journal, "other");
    waiter.StartChildren(other).Detach();
    // Started outside any owned task: not owned, not cancelled.
    ChildWait(journal, "bystander", 0.5f).Detach();

    StepWith([&] { object.Destroy(); });
    // Children unwind before the task that started them, in the order they were started, and the
    // parent writes last.
    EXPECT_EQ(journal, (Journal{"detached child:cancelled", "awaited child:cancelled",
                                "parent:cancelled while alive"}));
    journal.clear();
    driver.RunFrames(10);
    EXPECT_EQ(journal, (Journal{"other:finished", "bystander:finished"}));
}

// This coroutine and the next differ only in how the first parameter names its component; it is
// unnamed because just its type and place matter. The journal entry comes from ChildWait, which is
// started inside the owned task and so cancelled with it.
Task<void> SleepOnReference(Waiter& /*owner*/, Journal& journal) {
    co_await ChildWait(journal, "reference", 100.0f);
}

Task<void> SleepOnPointer(Waiter* /*owner*/, Journal& journal) {
    co_await ChildWait(journal, "pointer", 100.0f);
}

Task<void> SleepOnNothing(Journal& journal) {
    co_await ChildWait(journal, "nothing", 100.0f);
}

TEST_F(OwnedTaskTest, TheOwnerIsTheFirstParameterWhenItIsAComponentOrPointsAtOne) {
    struct OwnerCase {
        const char* name;
        std::function<void(Waiter&)> start;
        bool cancelled;
    };
    const OwnerCase cases[] = {
        {"reference", [&](Waiter& w) { SleepOnReference(w, journal).Detach(); }, true},
        {"pointer", [&](Waiter& w) { SleepOnPointer(&w, journal).Detach(); }, true},
        {"nothing", [&](Waiter&) { SleepOnNothing(journal).Detach(); }, false},
    };
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Engine::SceneObject& object = world.CreateObject("object");
        c.start(object.AddComponent<Waiter>(journal, "waiter"));
        StepWith([&] { object.Destroy(); });
        EXPECT_EQ(journal, c.cancelled ? Journal{std::string(c.name) + ":cancelled"} : Journal{});
    }
    // The unowned one still runs after its would-be owner is gone.
    driver.RunFrames(1000);
    // The wait is 100 seconds and a step 0.1, so 1000 frames plus the one from StepWith make 100.1
    // seconds, one frame more than needed.
    EXPECT_EQ(journal, (Journal{"nothing:finished"}));
}

TEST_F(OwnedTaskTest, ATaskWaitingForTheLoadThatReplacesItsSceneIsCancelledNotResumed) {
    Waiter& waiter = world.CreateObject("object").AddComponent<Waiter>(journal, "waiter");
    waiter.AwaitLoad(scenes()).Detach();
    driver.RunFrames(2);
    EXPECT_EQ(scenes().ActiveSceneName(), "second");
    EXPECT_EQ(journal, (Journal{"waiter:cancelled while alive"}));
}

Task<int> GuardedChild(Engine::TaskCompletionSource<int>& source, int& freed) {
    // Counts how often the coroutine's locals were destroyed, which happens when the child ends or
    // its frame is dropped. A count of 0 means the child is still waiting.
    struct Guard {
        int& count;
        ~Guard() { ++count; }
    } guard{freed};
    co_return co_await source.GetTask();
}

TEST_F(OwnedTaskTest, AParentCancelledWhileAwaitingAChildResumesOnceAndTheChildEndsFreely) {
    int freed = 0;
    Engine::SceneObject& object = world.CreateObject("object");
    Waiter& waiter = object.AddComponent<Waiter>(journal, "parent");
    waiter.Wait(WaitKind::OtherTask, source, GuardedChild(source, freed)).Detach();
    StepWith([&] { object.Destroy(); });
    EXPECT_EQ(journal, (Journal{"parent:waiting", "parent:cancelled while alive"}));
    EXPECT_EQ(freed, 0);  // the child was not owned: it waits on
    // The child finishes inside this call, as the count is 1 with no frame run in between. Its
    // parent has already ended and must not be resumed by it.
    source.SetResult(3);
    EXPECT_EQ(freed, 1);
    driver.RunFrames(2);
    EXPECT_EQ(journal.size(), 2u);
}

// The token ends this await, not the source behind the task. A result of -1 marks the cancelled
// outcome, and the counter shows how often the catch block ran.
Task<int> AwaitTaskWithToken(Task<int> task, Engine::CancellationToken token, int& cancelled) {
    try {
        co_return co_await std::move(task).WithCancellation(token);
    } catch (const Engine::OperationCancelled&) {
        ++cancelled;
        co_return -1;
    }
}

Task<int> AwaitSourceWithToken(Engine::TaskCompletionSource<int>& source,
                               Engine::CancellationToken token, int& cancelled) {
    try {
        co_return co_await source.GetTask(token);
    } catch (const Engine::OperationCancelled&) {
        ++cancelled;
        co_return -1;
    }
}

TEST_F(OwnedTaskTest, AnExplicitTokenEndsTheAwaitOfATaskOrACompletionSource) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "task" : "completion source");
        Engine::TaskCompletionSource<int> result;
        Engine::CancellationSource cancel;
        int cancelled = 0;
        // Awaits the same source without a token, to show that cancelling one waiter leaves the
        // source and its other waiters working: this task still gets 9 after the cancelled one
        // ended with -1.
        Task<int> bystander = AwaitSource(result);
        Task<int> waiting = variant == 0
                                ? AwaitTaskWithToken(AwaitSource(result), cancel.Token(), cancelled)
                                : AwaitSourceWithToken(result, cancel.Token(), cancelled);
        cancel.Cancel();
        driver.RunFrames(1);
        ASSERT_TRUE(waiting.IsDone());
        EXPECT_EQ(waiting.Result(), -1);
        result.SetResult(9);
        EXPECT_EQ(bystander.Result(), 9);
        EXPECT_EQ(cancelled, 1);
    }
}

struct QuietCallCase {
    const char* name;
    Inner inner;
    bool destroyAfterAFrame;
    const char* told;  // what the caller wrote, or null when it did not go on
    bool endsCancelled;
    bool fails;
};

TEST_F(OwnedTaskTest, AwaitingATaskQuietlyTellsItsCancellationAsFalseAndEndCancelledMarksTheTask) {
    const QuietCallCase cases[] = {
        {"the inner task finishes", Inner::Finishes, false, "went on", false, false},
        {"the inner task stops quietly", Inner::StopsQuietly, false, "told quietly", true, false},
        {"the inner task ends with a cancellation", Inner::Throws, false, "told quietly", true,
         false},
        {"the caller's object is destroyed", Inner::NeverEnds, true, "told quietly", true, false},
        {"the inner task fails", Inner::Fails, false, nullptr, false, true},
    };
    for (const QuietCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Engine::SceneObject& object = world.CreateObject("caller");
        const Engine::Ref<Engine::SceneObject> kept(object);
        QuietCaller& caller = object.AddComponent<QuietCaller>(journal);
        Task<void> call = caller.Call(c.inner);
        driver.RunFrames(1);
        if (c.destroyAfterAFrame) {
            StepWith([&] { object.Destroy(); });
        }
        driver.RunFrames(3);
        ASSERT_TRUE(call.IsDone());
        EXPECT_EQ(journal, c.told != nullptr ? Journal{c.told} : Journal{});
        EXPECT_EQ(call.IsCancelled(), c.endsCancelled);
        // A cancelled task counts as faulted too, so IsFaulted alone cannot tell a cancellation
        // from a failure; IsCancelled does.
        EXPECT_EQ(call.IsFaulted(), c.endsCancelled || c.fails);
        if (c.fails) {
            EXPECT_THROW(call.Result(), std::runtime_error);
        }
        if (Engine::SceneObject* left = kept.Get()) {
            left->Destroy();
        }
        driver.RunFrames(1);
    }
}

TEST_F(OwnedTaskTest, CancelOwnedTasksStopsTheSubtreesTasksAndNewOnesRunAfterwards) {
    Engine::SceneObject& parent = world.CreateObject("parent");
    Engine::SceneObject& child = world.CreateObject("child", &parent);
    Waiter& top = parent.AddComponent<Waiter>(journal, "top");
    Waiter& low = child.AddComponent<Waiter>(journal, "low");
    Waiter& outside = world.CreateObject("outside").AddComponent<Waiter>(journal, "outside");
    top.Sleep(100.0f).Detach();
    low.Sleep(100.0f).Detach();
    outside.Sleep(0.5f).Detach();
    // The token is the first parameter, so this wait has no owner, even though it is also given a
    // Ref to the parent's component.
    WaitOnToken(parent.DestroyToken(), Engine::Ref<Waiter>(top), journal).Detach();
    WaitOnRef(Engine::Ref<Waiter>(low), journal).Detach();  // owned through the Ref
    driver.RunFrames(1);

    parent.CancelOwnedTasks();
    // Checked with no frame in between, so the catch blocks ran inside the call. It reached the
    // child's component as well as the parent's, and left alone the wait on the destroy token and
    // the outside object.
    EXPECT_EQ(journal, (Journal{"top:cancelled while alive", "low:cancelled while alive",
                                "ref:cancelled while alive"}));
    EXPECT_FALSE(parent.IsDestroyed());

    journal.clear();
    // The cancel is not lasting: a component whose tasks were just stopped can own new ones. These
    // 0.2 seconds end before the outside sleep, which has about 0.4 of its 0.5 left, so the low
    // entry comes first.
    low.Sleep(0.2f).Detach();
    driver.RunFrames(10);
    EXPECT_EQ(journal, (Journal{"low:finished", "outside:finished"}));
    // The explicit destroy-token wait was not an owned task: it still waits for destruction.
    journal.clear();
    parent.Destroy();
    driver.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"token:cancelled while alive"}));
}

}  // namespace
