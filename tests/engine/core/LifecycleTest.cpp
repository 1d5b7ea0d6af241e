/*
 * Drives small worlds frame by frame and checks when component hooks run, by comparing a journal
 * of "object:hook" strings or by reading counters and Refs afterwards. The components append to a
 * journal owned by the test, so one vector shows the order across several objects. Helper
 * components destroy, spawn or throw from inside their own hooks to exercise changes made while a
 * frame is running. Entry hooks can fire inside the call that triggers them, but starts, updates
 * and destruction need a frame, so the tests check the journal both before and after running one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

namespace {

using EngineTest::Recorder;
using Journal = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the world: teardown still writes exit hooks to it
    Engine::World world;
    // Built from world, so it has to stay declared after it: members are initialised in
    // declaration order and destroyed in reverse.
    Engine::HeadlessDriver driver{world, 1.0f / 60.0f};

    // On an active object the Recorder has already journalled its create and enable entries when
    // this returns, so tests using it begin with two entries per object. Without a parent the
    // object becomes a root of the scene.
    Engine::SceneObject& Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject(name, parent);
        object.AddComponent<Recorder>(journal);
        return object;
    }
};

TEST_F(LifecycleTest, CreateAndEnableRunInsideAddComponentStartWaitsForTheFrame) {
    Engine::SceneObject& object = world.CreateObject("a");
    object.AddComponent<Recorder>(journal);
    // Checked before any frame has run: both hooks must have finished by the time AddComponent
    // returns.
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable"}));
    driver.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:start"}));
    // The start and the first update fall in the same frame. The update shows only in the counter,
    // because a Recorder journals updates only when logUpdates is set.
    EXPECT_EQ(object.GetComponent<Recorder>()->updates, 1);
}

TEST_F(LifecycleTest, StartRunsChildrenFirstAndExitRunsChildrenFirst) {
    Engine::SceneObject& parent = Make("parent");
    Make("child", &parent);
    driver.RunFrames(1);
    // Create and enable follow the order of the Make calls, parent then child, while the start
    // order is reversed within the frame.
    EXPECT_EQ(journal, (Journal{"parent:create", "parent:enable", "child:create", "child:enable",
                                "child:start", "parent:start"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (Journal{"child:disable", "parent:disable"}));
    journal.clear();
    parent.SetActive(true);
    // Reactivation goes parent first, the opposite of deactivation, and repeats neither create nor
    // start.
    EXPECT_EQ(journal, (Journal{"parent:enable", "child:enable"}));
    journal.clear();
    parent.Destroy();
    // Destroy only requests the removal; the exit hooks checked below need the end of a frame.
    driver.RunFrames(1);
    // Each object finishes both exit hooks before the next begins: the child is disabled and
    // destroyed before its parent is disabled.
    EXPECT_EQ(journal,
              (Journal{"child:disable", "child:destroy", "parent:disable", "parent:destroy"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedAtFirstActivation) {
    Engine::SceneObject& object = world.CreateObject("sleeper");
    object.SetActive(false);
    // The component is constructed and usable at once, but its create hook is held back, so the
    // journal stays empty through two whole frames.
    auto& recorder = object.AddComponent<Recorder>(journal);
    driver.RunFrames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(recorder.updates, 0);
    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"sleeper:create", "sleeper:enable"}));
    driver.RunFrames(1);
    EXPECT_EQ(recorder.updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartWaitsForEnable) {
    Engine::SceneObject& object = world.CreateObject("a");
    auto& recorder = object.AddComponent<Recorder>(journal);
    // The object is active, so create and enable have already run inside AddComponent. What
    // disabling holds back here is the start and the updates.
    recorder.SetEnabled(false);
    driver.RunFrames(3);
    EXPECT_EQ(recorder.updates, 0);
    EXPECT_FALSE(recorder.HasStarted());
    recorder.SetEnabled(true);
    driver.RunFrames(1);
    EXPECT_TRUE(recorder.HasStarted());
    EXPECT_EQ(recorder.updates, 1);
}

// Destroys every object in a list from its own OnUpdate, including ones not yet visited.
class Reaper : public Engine::Component {
public:
    // Keeps a reference to the caller's list, not a copy, so the list may be filled after the
    // component is added but must outlive the frames that run.
    explicit Reaper(std::vector<Engine::SceneObject*>& victims) : victims_(victims) {}
    void OnUpdate() override {
        for (Engine::SceneObject* victim : victims_) {
            victim->Destroy();
        }
        // Destroys its own object while its update is still running, which relies on destruction
        // waiting until the end of the frame.
        GetSceneObject().Destroy();
    }

private:
    std::vector<Engine::SceneObject*>& victims_;
};

TEST_F(LifecycleTest, DestroyingDuringUpdateIsDeferredToEndOfFrame) {
    std::vector<Engine::SceneObject*> victims;
    Engine::SceneObject& reaper = world.CreateObject("reaper");
    // The list is still empty here; the victims added below are seen because the Reaper refers to
    // the same vector.
    reaper.AddComponent<Reaper>(victims);
    std::vector<Engine::Ref<Recorder>> refs;
    for (int i = 0; i < 5; ++i) {
        Engine::SceneObject& v = Make("v" + std::to_string(i));
        victims.push_back(&v);
        refs.emplace_back(v.GetComponent<Recorder>());
    }
    Engine::Ref<Engine::SceneObject> reaperRef(reaper);
    // Taken before the frame because the victim is gone afterwards; the token can still be asked
    // once its object no longer exists.
    const Engine::CancellationToken token = victims[0]->DestroyToken();
    driver.RunFrames(1);
    for (const auto& ref : refs) {
        EXPECT_FALSE(ref) << "a destroyed component must read null";
    }
    EXPECT_FALSE(reaperRef);
    EXPECT_TRUE(token.IsCancelled());
    // Objects later in the walk still got their update in the frame they were destroyed.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v4:destroy"), 1);
    // The reaper and its five victims were all roots, so none may remain.
    EXPECT_EQ(world.GetSceneManager().ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, RefStaysValidUntilEndOfFrameAndIsDestroyedReportsTheRequest) {
    Engine::SceneObject& parent = Make("p");
    Engine::SceneObject& child = Make("c", &parent);
    Engine::Ref<Engine::SceneObject> childRef(child);
    parent.Destroy();
    // The request on the parent marks the child immediately, yet the Ref still resolves until the
    // frame ends.
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_TRUE(childRef);
    driver.RunFrames(1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(childRef.Get(), nullptr);
}

// Adds a Recorder to a new object the first time it updates.
class Spawner : public Engine::Component {
public:
    explicit Spawner(Journal& journal) : journal_(journal) {}
    void OnUpdate() override {
        // The guard limits it to one object, so the second frame updates the existing Recorder
        // instead of making another.
        if (spawned == nullptr) {
            spawned = &GetWorld().CreateObject("spawned").AddComponent<Recorder>(journal_);
        }
    }
    Recorder* spawned = nullptr;

private:
    Journal& journal_;
};

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
    auto& spawner = world.CreateObject("spawner").AddComponent<Spawner>(journal);
    driver.RunFrames(1);
    ASSERT_NE(spawner.spawned, nullptr);
    // The Recorder was created in the middle of the first frame's updates and must not join them,
    // nor start, until the next frame.
    EXPECT_EQ(spawner.spawned->updates, 0);
    EXPECT_FALSE(spawner.spawned->HasStarted());
    driver.RunFrames(1);
    EXPECT_TRUE(spawner.spawned->HasStarted());
    EXPECT_EQ(spawner.spawned->updates, 1);
}

TEST_F(LifecycleTest, ComponentDestroyRemovesOnlyThatComponent) {
    Engine::SceneObject& object = Make("a");
    Recorder* recorder = object.GetComponent<Recorder>();
    Engine::Ref<Recorder> ref(recorder);
    recorder->Destroy();
    driver.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // Destroying a component must leave its owner alive, which is why the object can still be
    // queried after the frame.
    EXPECT_FALSE(object.IsDestroyed());
}

TEST_F(LifecycleTest, ApplicationHooksReachActiveComponents) {
    struct AppListener : Engine::Component {
        void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
        void OnApplicationFocus(bool) override { ++focus; }
        void OnApplicationQuit() override { ++quits; }
        std::vector<bool> pauses;
        int focus = 0;
        int quits = 0;
    };
    auto& active = world.CreateObject("a").AddComponent<AppListener>();
    Engine::SceneObject& hidden = world.CreateObject("b");
    auto& inactive = hidden.AddComponent<AppListener>();
    // Deactivated only after the component was added, so this listener has been active once and
    // must still be skipped.
    hidden.SetActive(false);
    world.SendApplicationPause(true);
    world.SendApplicationFocus(false);
    world.SendApplicationQuit();
    EXPECT_EQ(active.pauses, std::vector<bool>{true});
    EXPECT_EQ(active.focus, 1);
    EXPECT_EQ(active.quits, 1);
    EXPECT_TRUE(inactive.pauses.empty());
}

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndOthersStillRun) {
    struct Thrower : Engine::Component {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    Engine::LogCapture capture;
    world.CreateObject("t").AddComponent<Thrower>();
    auto& recorder = world.CreateObject("r").AddComponent<Recorder>(journal);
    driver.RunFrames(2);
    EXPECT_EQ(recorder.updates, 2);
    // One throw per frame over two frames gives two errors, so a component that throws keeps being
    // updated.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "boom"));
}

// A component that journals its hooks like a Recorder and throws from one of them: a
// standard exception or something else.
enum class Hook { Create, Enable, Start, FixedUpdate, Update, LateUpdate, Disable, Destroy };

// Each hook goes through Note, so the component journals all eight and throws from the one chosen
// at construction.
class ThrowsFrom : public Engine::Component {
public:
    ThrowsFrom(Journal& journal, Hook hook, bool standard)
        : journal_(journal), hook_(hook), standard_(standard) {}
    void OnCreate() override { Note(Hook::Create, "create"); }
    void OnEnable() override { Note(Hook::Enable, "enable"); }
    void OnStart() override { Note(Hook::Start, "start"); }
    void OnFixedUpdate() override { Note(Hook::FixedUpdate, "fixed"); }
    void OnUpdate() override { Note(Hook::Update, "update"); }
    void OnLateUpdate() override { Note(Hook::LateUpdate, "late"); }
    void OnDisable() override { Note(Hook::Disable, "disable"); }
    void OnDestroy() override { Note(Hook::Destroy, "destroy"); }

private:
    void Note(Hook hook, const char* name) {
        // The entry is written before the throw, so a throwing run leaves the same journal as a
        // calm one and the two can be compared whole.
        journal_.push_back(GetSceneObject().Name() + ":" + name);
        if (hook != hook_) {
            return;
        }
        if (standard_) {
            throw std::runtime_error("boom");
        }
        // An int does not derive from std::exception, so only a handler that catches everything
        // can stop it.
        throw 7;
    }
    Journal& journal_;
    Hook hook_;
    bool standard_;
};

// Two frames with components before and after the thrower, then its destruction: every call
// of every hook happens as if nothing had thrown, and each throw leaves exactly one error
// naming the hook, the component's type and its object.
TEST(HookThrowTest, EachThrowIsLoggedOnceAndEveryOtherHookRunsInItsOrder) {
    // Ties a hook to the name its error message uses and to the journal entry that counts its
    // calls.
    struct Case {
        Hook hook;
        const char* name;
        const char* entry;
    };
    const Case kCases[] = {
        {Hook::Create, "OnCreate", "thrower:create"},
        {Hook::Enable, "OnEnable", "thrower:enable"},
        {Hook::Start, "OnStart", "thrower:start"},
        {Hook::FixedUpdate, "OnFixedUpdate", "thrower:fixed"},
        {Hook::Update, "OnUpdate", "thrower:update"},
        {Hook::LateUpdate, "OnLateUpdate", "thrower:late"},
        {Hook::Disable, "OnDisable", "thrower:disable"},
        {Hook::Destroy, "OnDestroy", "thrower:destroy"},
    };
    // What the run journals when no hook throws.
    const auto play = [](Hook hook, bool standard, Journal& journal) {
        Engine::World world;
        // Half the driver's frame step, so a frame has room for about two fixed steps and the
        // fixed hook is reached.
        world.GetTime().fixedDeltaTime = 1.0f / 120.0f;
        Engine::HeadlessDriver driver{world, 1.0f / 60.0f};
        world.CreateObject("before").AddComponent<Recorder>(journal).logUpdates = true;
        Engine::SceneObject& thrower = world.CreateObject("thrower");
        thrower.AddComponent<ThrowsFrom>(journal, hook, standard);
        world.CreateObject("after").AddComponent<Recorder>(journal).logUpdates = true;
        driver.RunFrames(2);
        thrower.Destroy();
        driver.RunFrames(1);
        // Separates the entries of the frames from those written when the local world is torn down
        // on return. The journal belongs to the caller, so the comparison covers that teardown
        // too.
        journal.push_back("end");
    };
    Journal calm;
    // The value -1 matches no enumerator, so Note never throws and this run becomes the reference
    // for all the others.
    play(static_cast<Hook>(-1), true, calm);
    // Makes sure the reference run really took fixed steps.
    ASSERT_GE(std::count(calm.begin(), calm.end(), "thrower:fixed"), 2);
    for (const Case& c : kCases) {
        for (const bool standard : {true, false}) {
            const std::string what = std::string(c.name) + (standard ? ", standard" : ", other");
            // A new capture for each run keeps errors of earlier cases out of the count.
            Engine::LogCapture capture;
            Journal journal;
            play(c.hook, standard, journal);
            EXPECT_EQ(journal, calm) << what;
            // The type's name comes from typeid because its spelling depends on the compiler. For
            // the start hook with a standard exception the text begins with "OnStart of " and ends
            // with " on 'thrower' threw: boom".
            const std::string expected = std::string(c.name) + " of " + typeid(ThrowsFrom).name() +
                                         " on 'thrower' threw" +
                                         (standard ? ": boom" : " an unknown exception");
            const std::vector<Engine::LogCapture::Entry> entries = capture.Entries();
            // The journal says how often the hook ran, so hooks called once and hooks called every
            // frame share the same check.
            const auto throws = std::count(journal.begin(), journal.end(), c.entry);
            // Without this, a hook that never ran would pass with zero throws and zero errors.
            ASSERT_GT(throws, 0) << what;
            ASSERT_EQ(static_cast<long>(entries.size()), throws) << what;
            for (const Engine::LogCapture::Entry& entry : entries) {
                EXPECT_EQ(entry.level, Engine::LogLevel::Error) << what;
                EXPECT_EQ(entry.message, expected) << what;
            }
        }
    }
}

// Journals its start, fixed updates and updates.
class StepMarker : public Engine::Component {
public:
    explicit StepMarker(Journal& journal) : journal_(journal) {}
    void OnStart() override { journal_.push_back("start"); }
    void OnFixedUpdate() override { journal_.push_back("fixed"); }
    void OnUpdate() override { journal_.push_back("update"); }

private:
    Journal& journal_;
};

// A lone component made before a frame or in its input step starts before the frame's fixed
// steps and takes them; one made in a fixed step starts before the frame's update and takes it.
TEST(StartTimingTest, ALoneNewComponentStartsAtTheFrameLoopsNextStartPoint) {
    enum class Where { BetweenFrames, InputStep, PhysicsStep };
    struct Case {
        const char* name;
        Where where;
        Journal expected;
    };
    const Case kCases[] = {
        {"between frames", Where::BetweenFrames, {"start", "fixed", "fixed", "update"}},
        {"in the input step", Where::InputStep, {"start", "fixed", "fixed", "update"}},
        {"in a fixed step", Where::PhysicsStep, {"start", "update"}},
    };
    for (const Case& c : kCases) {
        Journal journal;
        Engine::World world;
        world.GetTime().fixedDeltaTime = 1.0f / 120.0f;
        Engine::HeadlessDriver driver{world, 1.0f / 60.0f};
        // Input steps can run every frame and fixed steps several times in one, so the flag keeps
        // it to a single component.
        bool made = false;
        const auto make = [&] {
            if (!made) {
                made = true;
                world.CreateObject("new").AddComponent<StepMarker>(journal);
            }
        };
        if (c.where == Where::BetweenFrames) {
            make();
        } else if (c.where == Where::InputStep) {
            world.AddInputStep([&](float) { make(); });
        } else {
            // The component is made during the first of the frame's two fixed steps. It has not
            // started when the second runs, so it journals no "fixed" entry and goes straight to
            // "start", "update".
            world.AddPhysicsStep([&](float) { make(); });
        }
        driver.RunFrames(1);
        EXPECT_EQ(journal, c.expected) << c.name;
    }
}

}  // namespace

namespace {

// Reads its owner while still being constructed, which works only if the component is tied to its
// object before its constructor body runs, not after AddComponent has built it.
struct NamedAtConstruction : Engine::Component {
    NamedAtConstruction() : ownerName(GetSceneObject().Name()) {}
    std::string ownerName;
};

TEST(ComponentTest, ObjectIsKnownInTheConstructorAndOnlyUpdatingTypesAreWalked) {
    std::vector<std::string> journal;
    Engine::World world;
    Engine::SceneObject& object = world.CreateObject("host");
    EXPECT_EQ(object.AddComponent<NamedAtConstruction>().ownerName, "host");
    object.AddComponent<EngineTest::Recorder>(journal);
    // Steps the world directly, without a driver; the count below is read after this step.
    world.Step(0.016f);
    EXPECT_EQ(world.UpdatingComponentCount(), 1u);  // the Recorder, not the passive one
    object.SetActive(false);
    // The count is read again after another step, when the inactive object's Recorder must have
    // left the walk.
    world.Step(0.016f);
    EXPECT_EQ(world.UpdatingComponentCount(), 0u);
}

}  // namespace
