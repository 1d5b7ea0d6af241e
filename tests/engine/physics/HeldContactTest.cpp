// A contact of two volumes that both stood still since the last step is taken to hold without
// testing the shapes again. Every way a placement or a shape can change must end such a
// contact at the very next step, while the contacts of volumes that did stand still go on.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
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

// A trigger zone (a box of size 2 at z 5, turned 45 degrees about y, so that boxes meet it
// through the full box test) holding a crate (a box of size 1) two levels down a hierarchy
// (Top > Holder > Crate), a resting capsule and an overlapping second zone: the last two must
// simply go on through every case. Each change takes the crate to just past one of the
// zone's edges, where the two boxes' world-aligned boxes still overlap, so that only a test of
// the shapes themselves can tell that they no longer touch.
struct Yard {
    explicit Yard(World& world)
        : top(world.CreateObject("Top")),
          holder(world.CreateObject("Holder", &top)),
          crate(world.CreateObject("Crate", &holder)),
          elsewhere(world.CreateObject("Elsewhere")),
          zone(world.CreateObject("Zone")),
          neighbour(world.CreateObject("Neighbour")),
          resting(world.CreateObject("Resting")) {
        zone.GetTransform().SetPosition({0, 0, 5});
        zone.GetTransform().SetRotation(TurnY(45));
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        log = &zone.AddComponent<ContactRecorder>();
        neighbour.GetTransform().SetPosition({-1.5f, 0, 5});
        auto& next = neighbour.AddComponent<BoxCollider>();
        next.SetSize({2, 2, 2});
        next.SetTrigger(true);
        resting.GetTransform().SetPosition({-0.5f, 0, 5});
        auto& capsule = resting.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.2f);
        capsule.SetHeight(1.0f);
        crate.GetTransform().SetPosition({0, 0, 5});
        crateCollider = &crate.AddComponent<BoxCollider>();
        elsewhere.GetTransform().SetPosition(kPastTheEdge - glm::vec3(0, 0, 5));
    }

    static glm::quat TurnY(float degrees) {
        return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    }

    // Where the crate (of size 1) no longer touches the zone though their world-aligned boxes
    // overlap; for a crate of size 2, kPastTheEdgeLarge.
    static constexpr glm::vec3 kPastTheEdge{1.3f, 0, 6.3f};
    static constexpr glm::vec3 kPastTheEdgeLarge{2, 0, 7};

    SceneObject& top;
    SceneObject& holder;
    SceneObject& crate;
    SceneObject& elsewhere;
    SceneObject& zone;
    SceneObject& neighbour;
    SceneObject& resting;
    BoxCollider* crateCollider = nullptr;
    ContactRecorder* log = nullptr;
};

struct Case {
    const char* name;
    std::function<void(Yard&)> before;  // sets the crate up, still inside the zone
    std::function<void(Yard&)> change;  // takes it out of the zone
};

const std::vector<Case>& Cases() {
    constexpr glm::vec3 inside{0, 0, 5};
    constexpr glm::vec3 out = Yard::kPastTheEdge, outLarge = Yard::kPastTheEdgeLarge;
    // A half turn takes an offset o from h + o to h - o: half way between the two places.
    constexpr glm::vec3 hub = (inside + out) * 0.5f, arm = (inside - out) * 0.5f;
    // Doubling takes an offset o from h + o to h + 2o.
    constexpr glm::vec3 reach = outLarge - inside, base = inside - reach;
    static const std::vector<Case> cases = {
        {"own position", [](Yard&) {},
         [=](Yard& y) { y.crate.GetTransform().SetLocalPosition(out); }},
        {"own world position", [](Yard&) {},
         [=](Yard& y) { y.crate.GetTransform().SetPosition(out); }},
        {"own rotation",
         [=](Yard& y) {
             y.crate.GetTransform().SetLocalPosition(hub);
             y.crateCollider->SetCenter(arm);
         },
         [](Yard& y) { y.crate.GetTransform().SetLocalRotation(Yard::TurnY(180)); }},
        {"own scale",
         [=](Yard& y) {
             y.crate.GetTransform().SetLocalPosition(base);
             y.crateCollider->SetCenter(reach);
         },
         [](Yard& y) {
             y.crate.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"parent's position", [](Yard&) {},
         [=](Yard& y) { y.holder.GetTransform().SetLocalPosition(out - inside); }},
        {"parent's rotation",
         [=](Yard& y) {
             y.holder.GetTransform().SetLocalPosition(hub);
             y.crate.GetTransform().SetLocalPosition(arm);
         },
         [](Yard& y) { y.holder.GetTransform().SetLocalRotation(Yard::TurnY(180)); }},
        {"parent's scale",
         [=](Yard& y) {
             y.holder.GetTransform().SetLocalPosition(base);
             y.crate.GetTransform().SetLocalPosition(reach);
         },
         [](Yard& y) {
             y.holder.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"grandparent's position", [](Yard&) {},
         [=](Yard& y) { y.top.GetTransform().Translate(out - inside, Space::World); }},
        {"new parent", [](Yard&) {}, [](Yard& y) { y.holder.SetParent(&y.elsewhere, false); }},
        {"centre", [](Yard&) {}, [=](Yard& y) { y.crateCollider->SetCenter(out - inside); }},
        {"size",
         [=](Yard& y) {
             y.crate.GetTransform().SetLocalPosition(outLarge);
             y.crateCollider->SetSize({3, 3, 3});
         },
         [](Yard& y) {
             y.crateCollider->SetSize({2, 2, 2});
         }},
        {"no longer continuous", [](Yard& y) { y.crateCollider->SetContinuous(true); },
         [=](Yard& y) {
             y.crateCollider->SetContinuous(false);
             y.crate.GetTransform().SetPosition(out);
         }},
        {"a body's velocity", [](Yard& y) { y.top.AddComponent<PhysicsBody>(); },
         [=](Yard& y) { y.top.GetComponent<PhysicsBody>()->SetVelocity((out - inside) / 0.02f); }},
    };
    return cases;
}

const Events kHeld{"stay Neighbour", "stay Resting", "stay Crate"};

// A fresh world whose yard has settled: its contacts found and their enters heard.
struct SettledYard {
    explicit SettledYard(const std::function<void(Yard&)>& before = {}) {
        if (before) {
            before(yard);
        }
        driver.RunFrames(3);
        yard.log->Take();
    }
    ~SettledYard() { PhysicsLayers::ResetToDefaults(); }

    // A query between steps, which reads the placements as they stand.
    void Query() {
        RaycastHit hit;
        PhysicsWorld::Of(world).Raycast({0, 10, 5}, {0, -1, 0}, hit);
    }

    bool layersReset = (PhysicsLayers::ResetToDefaults(), true);
    World world;
    bool timed = (world.GetTime().fixedDeltaTime = 0.02f, true);
    HeadlessDriver driver{world, 0.02f};
    Yard yard{world};
};

TEST(HeldContactTest, EveryWayAStillContactEndsIsSeenByTheNextStep) {
    for (const Case& c : Cases()) {
        // A query reads the placements too, before the change or after it; the step must see
        // the change either way.
        for (const bool queryAfter : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (queryAfter ? ", queried after" : ""));
            SettledYard settled(c.before);
            settled.driver.RunFrames(1);
            ASSERT_EQ(settled.yard.log->Take(), kHeld);
            settled.Query();

            c.change(settled.yard);
            if (queryAfter) {
                settled.Query();
            }
            settled.driver.RunFrames(1);
            // A step's stays come before its exits.
            EXPECT_EQ(settled.yard.log->Take(),
                      (Events{"stay Neighbour", "stay Resting", "exit Crate"}));
            settled.driver.RunFrames(1);
            EXPECT_EQ(settled.yard.log->Take(), (Events{"stay Neighbour", "stay Resting"}));
        }
    }
}

// A move out and back between two steps, whether a query saw the crate out or not, leaves the
// contact held; a step that finds it out ends it, and the next that finds it back starts anew.
TEST(HeldContactTest, AMoveOutAndBackBetweenStepsKeepsTheContact) {
    SettledYard settled;
    Transform& crate = settled.yard.crate.GetTransform();
    for (const bool queryBetween : {false, true}) {
        SCOPED_TRACE(queryBetween ? "with a query between" : "without a query");
        crate.SetLocalPosition(Yard::kPastTheEdge);
        if (queryBetween) {
            settled.Query();
        }
        crate.SetLocalPosition({0, 0, 5});
        settled.driver.RunFrames(1);
        EXPECT_EQ(settled.yard.log->Take(), kHeld);
    }
    crate.SetLocalPosition(Yard::kPastTheEdge);
    settled.driver.RunFrames(1);
    EXPECT_EQ(settled.yard.log->Take(), (Events{"stay Neighbour", "stay Resting", "exit Crate"}));
    crate.SetLocalPosition({0, 0, 5});
    settled.driver.RunFrames(1);
    EXPECT_EQ(settled.yard.log->Take(), (Events{"enter Crate", "stay Neighbour", "stay Resting"}));
}

// A collider switched off and on again between steps takes part anew: its contact ends with
// the switch and starts again at the next step, as with shapes tested each step.
TEST(HeldContactTest, AColliderSwitchedOffAndOnStartsItsContactAgain) {
    SettledYard settled;
    settled.yard.crateCollider->SetEnabled(false);
    settled.yard.crateCollider->SetEnabled(true);
    EXPECT_EQ(settled.yard.log->Take(), (Events{"exit Crate"}));
    settled.driver.RunFrames(1);
    EXPECT_EQ(settled.yard.log->Take(), (Events{"enter Crate", "stay Neighbour", "stay Resting"}));
}

}  // namespace
}  // namespace Engine
