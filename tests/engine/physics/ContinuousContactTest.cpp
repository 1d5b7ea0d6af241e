#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

using PhysicsTest::ContactRecorder;
using Events = std::vector<std::string>;

constexpr float kStep = 0.02f;  // 50 steps a second, one per frame

// A small fast trigger ball (an arrow) flying along the lane at targets, one step per frame.
class ContinuousContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsLayers::ResetToDefaults();
        world.GetTime().fixedDeltaTime = kStep;
    }
    void TearDown() override { PhysicsLayers::ResetToDefaults(); }

    struct Mover {
        SceneObject* object;
        SphereCollider* collider;
        PhysicsBody* body;
        ContactRecorder* log;
    };

    Mover MakeMover(const char* name, glm::vec3 position, float speed, bool continuous,
                    bool trigger = true) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& collider = o.AddComponent<SphereCollider>();
        collider.SetRadius(0.1f);
        collider.SetTrigger(trigger);
        collider.SetContinuous(continuous);
        auto& body = o.AddComponent<PhysicsBody>();
        body.SetVelocity({0, 0, speed});
        return {&o, &collider, &body, &o.AddComponent<ContactRecorder>()};
    }

    ContactRecorder& MakeBall(const char* name, float z, float radius = 0.3f) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition({0, 0, z});
        o.AddComponent<SphereCollider>().SetRadius(radius);
        return o.AddComponent<ContactRecorder>();
    }

    ContactRecorder& MakeThinBox(const char* name, float z) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition({0, 0, z});
        o.AddComponent<BoxCollider>().SetSize({1, 1, 0.05f});
        return o.AddComponent<ContactRecorder>();
    }

    // Steps `frames` frames and returns what `log` heard, each as "<frame>: <event>".
    Events Run(ContactRecorder& log, int frames) {
        Events all;
        for (int frame = 1; frame <= frames; ++frame) {
            driver.RunFrames(1);
            for (const std::string& e : log.Take()) {
                all.push_back(std::to_string(frame) + ": " + e);
            }
        }
        return all;
    }

    World world;
    HeadlessDriver driver{world, kStep};
};

TEST_F(ContinuousContactTest, AFastBallMeetsAThinTargetItWouldJumpOverOnce) {
    struct Case {
        float speed;
        bool thinBox;
        bool continuous;
    };
    const std::vector<Case> cases = {
        {80, false, true},  {80, true, true},  {200, false, true},  {200, true, true},
        {80, false, false}, {80, true, false}, {200, false, false}, {200, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.thinBox ? " box" : " ball") +
                     (c.continuous ? " continuous" : " discrete"));
        // The target sits half way between where the third and fourth steps leave the ball.
        const float stride = c.speed * kStep;
        const float z = stride * 3.5f;
        ContactRecorder& target = c.thinBox ? MakeThinBox("Target", z) : MakeBall("Target", z);
        const Mover arrow = MakeMover("Arrow", {0, 0, 0}, c.speed, c.continuous);
        const Events heard = Run(target, 8);
        if (c.continuous) {
            EXPECT_EQ(heard, (Events{"4: enter Arrow", "5: exit Arrow"}));
            EXPECT_EQ(arrow.log->Take(), (Events{"enter Target", "exit Target"}));
        } else {
            EXPECT_EQ(heard, Events{}) << "a discrete ball jumps over it";
        }
        target.GetSceneObject().Destroy();
        arrow.object->Destroy();
        driver.RunFrames(1);
    }
}

TEST_F(ContinuousContactTest, EntersComeInTheOrderOfFirstTouchAlongTheSweep) {
    struct Case {
        const char* name;
        float from, speed;
        bool stops;
        Events entered;
    };
    // Balls at z = 2 ("A") and 3 ("B"), made B first so that making order disagrees.
    const std::vector<Case> cases = {
        {"forwards", 0, 200, false, {"enter A", "enter B"}},
        {"backwards", 5, -200, false, {"enter B", "enter A"}},
        {"forwards, stopped by the first", 0, 200, true, {"enter A"}},
        {"backwards, stopped by the first", 5, -200, true, {"enter B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactRecorder& b = MakeBall("B", 3);
        ContactRecorder& a = MakeBall("A", 2);
        const Mover arrow = MakeMover("Arrow", {0, 0, c.from}, c.speed, true);
        if (c.stops) {
            arrow.object->AddComponent<PhysicsTest::StopAtFirstEnter>();
        }
        driver.RunFrames(1);
        Events heard = arrow.log->Take();
        driver.RunFrames(2);
        const Events later = arrow.log->Take();
        heard.insert(heard.end(), later.begin(), later.end());
        const auto split = std::stable_partition(
            heard.begin(), heard.end(), [](const auto& e) { return e.starts_with("enter"); });
        EXPECT_EQ(Events(heard.begin(), split), c.entered) << "all in the step that crossed";
        EXPECT_EQ(heard.end() - split, split - heard.begin()) << "an exit for each enter only";
        // A target the stopped shot never entered hears nothing of it, not even an exit.
        const bool aFirst = c.speed > 0;
        EXPECT_EQ(a.Take(), c.stops && !aFirst ? Events{} : (Events{"enter Arrow", "exit Arrow"}));
        EXPECT_EQ(b.Take(), c.stops && aFirst ? Events{} : (Events{"enter Arrow", "exit Arrow"}));
        for (ContactRecorder* log : {&a, &b, arrow.log}) {
            log->GetSceneObject().Destroy();
        }
        driver.RunFrames(1);
    }
}

TEST_F(ContinuousContactTest, ATeleportDoesNotSweepButAMoveDoes) {
    struct Case {
        const char* name;
        void (*place)(const Mover&);
        Events heard;
    };
    const std::vector<Case> cases = {
        {"position set on the transform",
         [](const Mover& m) {
             m.object->GetTransform().SetPosition({0, 0, 10});
         },
         {}},
        {"local position set on the transform",
         [](const Mover& m) {
             m.object->GetTransform().SetLocalPosition({0, 0, 10});
         },
         {}},
        {"moved by the body",
         [](const Mover& m) {
             m.body->MovePosition({0, 0, 10});
         },
         {"1: enter Arrow", "2: exit Arrow"}},
        // A query places the volumes between steps; a teleport after it must not sweep from
        // that place, nor one before it from the place the query saw.
        {"position set after a query",
         [](const Mover& m) {
             PhysicsWorld::Of(m.object->GetWorld()).CheckSphere({0, 0, 0}, 1.0f);
             m.object->GetTransform().SetPosition({0, 0, 10});
         },
         {}},
        {"position set before a query",
         [](const Mover& m) {
             m.object->GetTransform().SetPosition({0, 0, 10});
             PhysicsWorld::Of(m.object->GetWorld()).CheckSphere({0, 0, 10}, 1.0f);
         },
         {}},
        {"moved by the body after a query",
         [](const Mover& m) {
             PhysicsWorld::Of(m.object->GetWorld()).CheckSphere({0, 0, 0}, 1.0f);
             m.body->MovePosition({0, 0, 10});
         },
         {"1: enter Arrow", "2: exit Arrow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactRecorder& target = MakeBall("Target", 5);
        const Mover arrow = MakeMover("Arrow", {0, 0, 0}, 0, true);
        driver.RunFrames(1);
        c.place(arrow);
        EXPECT_EQ(Run(target, 3), c.heard);
        target.GetSceneObject().Destroy();
        arrow.object->Destroy();
        driver.RunFrames(1);
    }
}

TEST_F(ContinuousContactTest, SwitchingDetectionBetweenStepsCountsFromTheNextStep) {
    // The arrow (80 units/s, 1.6 a step) is switched after its first step and passes the thin
    // target at z 2.4 during its next.
    struct Case {
        const char* name;
        bool before, after;
        Events heard;
    };
    const std::vector<Case> cases = {
        {"switched on", false, true, {"1: enter Arrow", "2: exit Arrow"}},
        {"switched off", true, false, {}},
        {"left on", true, true, {"1: enter Arrow", "2: exit Arrow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactRecorder& target = MakeThinBox("Target", 2.4f);
        const Mover arrow = MakeMover("Arrow", {0, 0, 0}, 80, c.before);
        driver.RunFrames(1);
        arrow.collider->SetContinuous(c.after);
        EXPECT_EQ(Run(target, 5), c.heard);
        target.GetSceneObject().Destroy();
        arrow.object->Destroy();
        driver.RunFrames(1);
    }
}

TEST_F(ContinuousContactTest, TwoMoversSweepByTheirMotionRelativeToEachOther) {
    struct Case {
        const char* name;
        float otherFrom, otherSpeed;
        bool otherContinuous;
        Events heard;
    };
    // The arrow starts at z = 0 at 80 units/s; the other ball is solid.
    const std::vector<Case> cases = {
        // They pass each other during the second step, never touching at a step's end.
        {"head on, both continuous", 3.5f, -80, true, {"2: enter Other", "3: exit Other"}},
        // Only the arrow sweeps; the other is met where the step leaves it, behind the arrow.
        {"head on, the other discrete", 3.5f, -80, false, {}},
        // One right behind the other at the same speed: their sweeps overlap, they never touch.
        {"following at the same speed", -0.5f, 80, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mover arrow = MakeMover("Arrow", {0, 0, 0}, 80, true);
        const Mover other =
            MakeMover("Other", {0, 0, c.otherFrom}, c.otherSpeed, c.otherContinuous, false);
        EXPECT_EQ(Run(*arrow.log, 4), c.heard);
        arrow.object->Destroy();
        other.object->Destroy();
        driver.RunFrames(1);
    }
}

}  // namespace
}  // namespace Engine
