// Which components of a contact's objects hear its trigger hooks, and in what order: only the
// types that override a hook are called for it, wherever in their bases the override sits,
// and the calls that remain keep the components' order, the snapshot taken before the first
// of them and the logging of a handler that throws.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

using Journal = std::vector<std::string>;

// Every listener writes "<its name> <hook> <other object>" into one journal shared by both
// objects, so the journal shows the order of all calls of a step.
class Listener : public Component {
public:
    void Bind(Journal& journal, std::string name) {
        journal_ = &journal;
        name_ = std::move(name);
    }

protected:
    void Write(const char* hook, Collider& other) {
        journal_->push_back(name_ + " " + hook + " " + other.GetSceneObject().Name());
    }

private:
    Journal* journal_ = nullptr;
    std::string name_;
};

// Hears every hook.
class HearsAll : public Listener {
public:
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
};

// The stay hook is overridden one class up; the type below adds nothing of its own.
class StayBase : public Listener {
public:
    void OnTriggerStay(Collider& other) override { Write("stay", other); }
};
class HearsStayThroughBase : public StayBase {};

// The exit hook is overridden privately: the engine still sees it.
class HearsExitPrivately : public Listener {
private:
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
};

// Overrides no trigger hook (only an update hook, so it is not an empty type).
class HearsNothing : public Listener {
public:
    void OnUpdate() override {}
};

// At its first enter adds a listener to its own object, which must not hear that enter.
class AddsListenerAtEnter : public Listener {
public:
    void OnTriggerEnter(Collider& other) override {
        Write("enter", other);
        if (!added_) {
            added_ = true;
            GetSceneObject().AddComponent<HearsAll>().Bind(*journal, "added");
        }
    }
    Journal* journal = nullptr;

private:
    bool added_ = false;
};

// Throws at every enter.
class ThrowsAtEnter : public Listener {
public:
    void OnTriggerEnter(Collider& other) override {
        Write("enter", other);
        throw std::runtime_error("broken handler");
    }
};

class TriggerHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsLayers::ResetToDefaults();
        world.GetTime().fixedDeltaTime = 0.02f;
        zone = &world.CreateObject("Zone");
        zone->GetTransform().SetPosition({0, 0, 0});
        auto& box = zone->AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        // The runner's ball sits on a child of the object that carries its body, so both the
        // ball's object and the body's object hear the runner's side.
        runner = &world.CreateObject("Runner");
        runner->GetTransform().SetPosition({0, 0, -10});
        runner->AddComponent<PhysicsBody>();
        ball = &world.CreateObject("Ball", runner);
        ball->AddComponent<SphereCollider>();
    }
    void TearDown() override { PhysicsLayers::ResetToDefaults(); }

    template <class T>
    T& Add(SceneObject& object, const std::string& name) {
        T& added = object.AddComponent<T>();
        added.Bind(journal, name);
        return added;
    }

    // One step with the runner inside the zone, one more inside, one outside.
    Journal EnterStayExit() {
        runner->GetTransform().SetPosition({0, 0, 0});
        driver.RunFrames(2);
        runner->GetTransform().SetPosition({0, 0, -10});
        driver.RunFrames(1);
        return std::exchange(journal, {});
    }

    World world;
    HeadlessDriver driver{world, 0.02f};
    Journal journal;
    SceneObject* zone = nullptr;
    SceneObject* runner = nullptr;
    SceneObject* ball = nullptr;
};

TEST_F(TriggerHookTest, EachHookReachesTheTypesThatOverrideItInTheComponentsOrder) {
    Add<HearsStayThroughBase>(*zone, "z-stay");
    Add<HearsNothing>(*zone, "z-none");
    Add<HearsAll>(*zone, "z-all");
    Add<HearsExitPrivately>(*zone, "z-exit");
    Add<HearsNothing>(*ball, "b-none");
    Add<HearsAll>(*runner, "r-all");
    Add<HearsStayThroughBase>(*runner, "r-stay");

    EXPECT_EQ(EnterStayExit(), (Journal{
                                   // enter: the zone's side, then the ball's and its body's
                                   "z-all enter Ball",
                                   "r-all enter Zone",
                                   // stay
                                   "z-stay stay Ball",
                                   "z-all stay Ball",
                                   "r-all stay Zone",
                                   "r-stay stay Zone",
                                   // exit
                                   "z-all exit Ball",
                                   "z-exit exit Ball",
                                   "r-all exit Zone",
                               }));
}

TEST_F(TriggerHookTest, ObjectsWhoseComponentsHearNothingLeaveTheOthersAsTheyWere) {
    // The ball's object and the zone have no listener of some hooks; the body's object still
    // hears every one, and a listener that is disabled is skipped as before.
    Add<HearsNothing>(*ball, "b-none");
    Add<HearsExitPrivately>(*zone, "z-exit");
    Add<HearsAll>(*runner, "r-all");
    Add<HearsAll>(*runner, "r-off").SetEnabled(false);

    EXPECT_EQ(EnterStayExit(), (Journal{"r-all enter Zone", "r-all stay Zone", "z-exit exit Ball",
                                        "r-all exit Zone"}));
}

TEST_F(TriggerHookTest, ListenersAddedByAHandlerHearFromTheNextCallOn) {
    auto& adder = Add<AddsListenerAtEnter>(*zone, "z-adder");
    adder.journal = &journal;
    Add<HearsAll>(*zone, "z-all");

    EXPECT_EQ(EnterStayExit(), (Journal{
                                   "z-adder enter Ball",
                                   "z-all enter Ball",  // "added" is not in this snapshot
                                   "z-all stay Ball",
                                   "added stay Ball",
                                   "z-all exit Ball",
                                   "added exit Ball",
                               }));
}

TEST_F(TriggerHookTest, AThrowingHandlerIsLoggedAndTheNextStillHears) {
    Add<ThrowsAtEnter>(*zone, "z-throws");
    Add<HearsAll>(*zone, "z-all");
    LogCapture log;

    runner->GetTransform().SetPosition({0, 0, 0});
    driver.RunFrames(1);

    EXPECT_EQ(journal, (Journal{"z-throws enter Ball", "z-all enter Ball"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken handler"));
}

}  // namespace
}  // namespace Engine
