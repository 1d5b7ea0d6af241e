/*
 * Checks when a component's lifecycle hooks run and in which order, from creation to destruction.
 * Recorder components write entries such as "a:create" to a shared journal and count their
 * updates, and the tests compare both before and after a frame. Create, enable and disable are
 * seen inside the call that causes them, whereas start waits for a frame and destruction for the
 * end of one. Because of that, tests call RunFrames before they look for a start or a removal.
 */
#include <gtest/gtest.h>

#include <string>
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
    // Members are built in the order of their declaration, so the driver has to come after the
    // world it is given.
    Engine::HeadlessDriver driver{world, 1.0f / 60.0f};

    // Makes an object with one Recorder on it. Create and enable are already in the journal when
    // this returns, so a test that only cares for later hooks clears it first.
    Engine::SceneObject& Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& object = world.CreateObject(name, parent);
        object.AddComponent<Recorder>(journal);
        return object;
    }
};

TEST_F(LifecycleTest, CreateAndEnableRunInsideAddComponentStartWaitsForTheFrame) {
    Engine::SceneObject& object = world.CreateObject("a");
    object.AddComponent<Recorder>(journal);
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable"}));
    driver.RunFrames(1);
    EXPECT_EQ(journal, (Journal{"a:create", "a:enable", "a:start"}));
    // The frame that starts the component also gives it its first update.
    EXPECT_EQ(object.GetComponent<Recorder>()->updates, 1);
}

TEST_F(LifecycleTest, StartRunsChildrenFirstAndExitRunsChildrenFirst) {
    Engine::SceneObject& parent = Make("parent");
    Make("child", &parent);
    driver.RunFrames(1);
    // Create and enable follow the order in which the components were added, parent first. Only
    // the start in the frame goes from the child up.
    EXPECT_EQ(journal, (Journal{"parent:create", "parent:enable", "child:create", "child:enable",
                                "child:start", "parent:start"}));
    journal.clear();
    parent.SetActive(false);
    // Switching off runs from the child up and switching on from the parent down, so a child is
    // never enabled while its parent's component is still disabled.
    EXPECT_EQ(journal, (Journal{"child:disable", "parent:disable"}));
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"parent:enable", "child:enable"}));
    journal.clear();
    parent.Destroy();
    driver.RunFrames(1);
    // The child is disabled and destroyed completely before the parent's component is disabled.
    EXPECT_EQ(journal,
              (Journal{"child:disable", "child:destroy", "parent:disable", "parent:destroy"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedAtFirstActivation) {
    Engine::SceneObject& object = world.CreateObject("sleeper");
    // Has to come before AddComponent: on an active object create and enable would run at once.
    object.SetActive(false);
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
    // Create and enable have already run here, but no frame has, so start is still due and waits
    // until the component is enabled again.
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
    explicit Reaper(std::vector<Engine::SceneObject*>& victims) : victims_(victims) {}
    void OnUpdate() override {
        for (Engine::SceneObject* victim : victims_) {
            victim->Destroy();
        }
        GetSceneObject().Destroy();
    }

private:
    // Kept as a reference, since the test fills the list only after this component has been made.
    std::vector<Engine::SceneObject*>& victims_;
};

TEST_F(LifecycleTest, DestroyingDuringUpdateIsDeferredToEndOfFrame) {
    std::vector<Engine::SceneObject*> victims;
    Engine::SceneObject& reaper = world.CreateObject("reaper");
    reaper.AddComponent<Reaper>(victims);
    std::vector<Engine::Ref<Recorder>> refs;
    for (int i = 0; i < 5; ++i) {
        Engine::SceneObject& v = Make("v" + std::to_string(i));
        victims.push_back(&v);
        refs.emplace_back(v.GetComponent<Recorder>());
    }
    Engine::Ref<Engine::SceneObject> reaperRef(reaper);
    // Taken before the frame: once it has run, the raw pointers in victims no longer lead to
    // living objects.
    const Engine::CancellationToken token = victims[0]->DestroyToken();
    driver.RunFrames(1);
    for (const auto& ref : refs) {
        EXPECT_FALSE(ref) << "a destroyed component must read null";
    }
    EXPECT_FALSE(reaperRef);
    EXPECT_TRUE(token.IsCancelled());
    // Objects later in the walk still got their update in the frame they were destroyed.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "v4:destroy"), 1);
    // The reaper destroyed its own object too, so no root is left in the scene.
    EXPECT_EQ(world.GetSceneManager().ActiveScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, RefStaysValidUntilEndOfFrameAndIsDestroyedReportsTheRequest) {
    Engine::SceneObject& parent = Make("p");
    Engine::SceneObject& child = Make("c", &parent);
    Engine::Ref<Engine::SceneObject> childRef(child);
    parent.Destroy();
    // The request on the parent marks the child at once, while the ref still leads to it until the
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
        // Spawns only once, so the later frames act on the same component.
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
    // The component was added in the middle of the update walk and is not picked up by that same
    // walk.
    EXPECT_EQ(spawner.spawned->updates, 0);
    EXPECT_FALSE(spawner.spawned->HasStarted());
    driver.RunFrames(1);
    EXPECT_TRUE(spawner.spawned->HasStarted());
    // Start and the first update both come in the second frame.
    EXPECT_EQ(spawner.spawned->updates, 1);
}

TEST_F(LifecycleTest, ComponentDestroyRemovesOnlyThatComponent) {
    Engine::SceneObject& object = Make("a");
    Recorder* recorder = object.GetComponent<Recorder>();
    Engine::Ref<Recorder> ref(recorder);
    // Asks for the removal of the component alone; as with objects, it is carried out by the next
    // frame.
    recorder->Destroy();
    driver.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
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
    // Switched off after the component was added, so this listener has been created and is passed
    // over only for being inactive.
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
    // One error for each of the two frames: a component that throws is not switched off and gets
    // its next update as usual.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "boom"));
}

}  // namespace

namespace {

// Reads the object's name while it is being constructed, which works only if the component is tied
// to its object before its constructor runs. It overrides no hook, so the update walk has no
// reason to visit it.
struct NamedAtConstruction : Engine::Component {
    NamedAtConstruction() : ownerName(GetSceneObject().Name()) {}
    std::string ownerName;
};

TEST(ComponentTest, ObjectIsKnownInTheConstructorAndOnlyUpdatingTypesAreWalked) {
    // Declared before the world, so that hooks run during teardown still have a journal to write
    // to.
    std::vector<std::string> journal;
    Engine::World world;
    Engine::SceneObject& object = world.CreateObject("host");
    EXPECT_EQ(object.AddComponent<NamedAtConstruction>().ownerName, "host");
    object.AddComponent<EngineTest::Recorder>(journal);
    world.Step(0.016f);
    EXPECT_EQ(world.UpdatingComponentCount(), 1u);  // the Recorder, not the passive one
    object.SetActive(false);
    world.Step(0.016f);
    // Deactivating the object takes its Recorder out of the walk, as the count shows after the
    // next step.
    EXPECT_EQ(world.UpdatingComponentCount(), 0u);
}

}  // namespace
