// A step places again only the colliders whose placement changed since the last one; each way
// a placement can change must be seen by the very next step, while the colliders that stood
// still keep their contacts as they were.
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
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

using PhysicsTest::ContactRecorder;
using Events = std::vector<std::string>;

// A trigger zone (a box from z 4 to 6) and a ball of radius 0.5 two levels down a hierarchy
// (Top > Holder > Ball), away from the zone until a case brings it in. A resting ball sits
// inside the zone all along and a second zone overlaps the first: those two contacts must
// simply go on through every case.
struct Lane {
    explicit Lane(World& world)
        : top(world.CreateObject("Top")),
          holder(world.CreateObject("Holder", &top)),
          ball(world.CreateObject("Ball", &holder)),
          elsewhere(world.CreateObject("Elsewhere")),
          zone(world.CreateObject("Zone")),
          neighbour(world.CreateObject("Neighbour")),
          resting(world.CreateObject("Resting")) {
        zone.GetTransform().SetPosition({0, 0, 5});
        auto& box = zone.AddComponent<BoxCollider>();
        box.SetSize({2, 2, 2});
        box.SetTrigger(true);
        log = &zone.AddComponent<ContactRecorder>();
        neighbour.GetTransform().SetPosition({1.5f, 0, 5});
        auto& next = neighbour.AddComponent<BoxCollider>();
        next.SetSize({2, 2, 2});
        next.SetTrigger(true);
        resting.GetTransform().SetPosition({-0.5f, 0, 5});
        resting.AddComponent<SphereCollider>().SetRadius(0.25f);
        ballCollider = &ball.AddComponent<SphereCollider>();
        elsewhere.GetTransform().SetPosition({0, 0, 5});
    }

    SceneObject& top;
    SceneObject& holder;
    SceneObject& ball;
    SceneObject& elsewhere;
    SceneObject& zone;
    SceneObject& neighbour;
    SceneObject& resting;
    SphereCollider* ballCollider = nullptr;
    ContactRecorder* log = nullptr;
};

glm::quat TurnY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

TEST(PlacementChangeTest, EveryWayAPlacementChangesIsSeenByTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(Lane&)> before;  // sets the ball up away from the zone
        std::function<void(Lane&)> change;  // brings it into the zone
    };
    const std::vector<Case> cases = {
        {"own position", [](Lane&) {},
         [](Lane& l) {
             l.ball.GetTransform().SetLocalPosition({0, 0, 5});
         }},
        {"own world position", [](Lane&) {},
         [](Lane& l) {
             l.ball.GetTransform().SetPosition({0, 0, 5});
         }},
        {"own rotation",
         [](Lane& l) {
             l.ballCollider->SetCenter({0, 0, 5});
             l.ball.GetTransform().SetLocalRotation(TurnY(180));
         },
         [](Lane& l) { l.ball.GetTransform().SetLocalRotation(TurnY(0)); }},
        {"own scale",
         [](Lane& l) {
             l.ballCollider->SetCenter({0, 0, 2.5f});
         },
         [](Lane& l) {
             l.ball.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"parent's position", [](Lane&) {},
         [](Lane& l) {
             l.holder.GetTransform().SetLocalPosition({0, 0, 5});
         }},
        {"parent's rotation",
         [](Lane& l) {
             l.ball.GetTransform().SetLocalPosition({0, 0, -5});
         },
         [](Lane& l) { l.holder.GetTransform().SetLocalRotation(TurnY(180)); }},
        {"parent's scale",
         [](Lane& l) {
             l.ball.GetTransform().SetLocalPosition({0, 0, 2.5f});
         },
         [](Lane& l) {
             l.holder.GetTransform().SetLocalScale({2, 2, 2});
         }},
        {"grandparent's position", [](Lane&) {},
         [](Lane& l) {
             l.top.GetTransform().Translate({0, 0, 5}, Space::World);
         }},
        {"new parent", [](Lane&) {}, [](Lane& l) { l.holder.SetParent(&l.elsewhere, false); }},
        {"own activation",
         [](Lane& l) {
             l.ball.SetActive(false);
             l.ball.GetTransform().SetLocalPosition({0, 0, 5});
         },
         [](Lane& l) { l.ball.SetActive(true); }},
        {"parent's activation",
         [](Lane& l) {
             l.holder.SetActive(false);
             l.holder.GetTransform().SetLocalPosition({0, 0, 5});
         },
         [](Lane& l) { l.holder.SetActive(true); }},
        {"collider enabled",
         [](Lane& l) {
             l.ballCollider->SetEnabled(false);
             l.ball.GetTransform().SetLocalPosition({0, 0, 5});
         },
         [](Lane& l) { l.ballCollider->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsLayers::ResetToDefaults();
        World world;
        world.GetTime().fixedDeltaTime = 0.02f;
        HeadlessDriver driver{world, 0.02f};
        Lane lane(world);
        c.before(lane);
        driver.RunFrames(2);
        ASSERT_EQ(lane.log->Take(),
                  (Events{"enter Neighbour", "enter Resting", "stay Neighbour", "stay Resting"}));
        // A query between the steps reads the placements too; the step must still see the
        // change that follows it.
        RaycastHit hit;
        PhysicsWorld::Of(world).Raycast({0, 10, 5}, {0, -1, 0}, hit);

        c.change(lane);
        driver.RunFrames(1);
        // A step's enters come before its stays.
        EXPECT_EQ(lane.log->Take(), (Events{"enter Ball", "stay Neighbour", "stay Resting"}));
        driver.RunFrames(1);
        EXPECT_EQ(lane.log->Take(), (Events{"stay Neighbour", "stay Resting", "stay Ball"}));
    }
    PhysicsLayers::ResetToDefaults();
}

}  // namespace
}  // namespace Engine
