/*
 * Sets up colliders and bodies in a world and compares motion, ray, overlap and cast results with
 * values worked out by hand. The fixture names two layers before each test, and Make places an
 * object on a layer and gives it a collider. Bodies move when the driver runs frames, while
 * queries are called directly on PhysicsWorld, with a mask and a trigger setting choosing which
 * colliders count. The tables of rays and casts look along x at z = 5, so their distances follow
 * from the x positions.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {
namespace {

// One query of a table: what it asks and the nearest collider it should meet.
struct QueryCase {
    const char* name;
    uint32_t mask;
    TriggerQuery triggers;
    float maxDistance;
    const char* expected;  // nullptr: no hit
    // How far the ray or shape travels before it hits; not read when no hit is expected.
    float distance;
};

class PhysicsQueryTest : public ::testing::Test {
protected:
    // The layer names are static, not part of a world, so they are reset before and after each
    // test to keep them from leaking into another.
    void SetUp() override {
        PhysicsLayers::ResetToDefaults();
        PhysicsLayers::SetName(8, "Obstacle");
        PhysicsLayers::SetName(9, "Enemy");
        // Same as the driver's frame time, so each frame runs one fixed step and 50 frames make 1
        // second.
        world.GetTime().fixedDeltaTime = 0.02f;
    }
    void TearDown() override { PhysicsLayers::ResetToDefaults(); }

    template <class T>
    T& Make(const char* name, glm::vec3 position, int layer) {
        SceneObject& o = world.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        return o.AddComponent<T>();
    }

    World world;
    HeadlessDriver driver{world, 0.02f};
};

TEST_F(PhysicsQueryTest, BodiesIntegrateVelocityAndGravityEachFixedStep) {
    SceneObject& o = world.CreateObject("Ball");
    auto& body = o.AddComponent<PhysicsBody>();
    body.SetVelocity({1, 0, 2});
    driver.RunFrames(50);  // 50 steps of 0.02 s
    EXPECT_NEAR(o.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(o.GetTransform().Position().z, 2.0f, 1e-4f);

    body.SetVelocity({0, 0, 0});
    body.SetUseGravity(true);
    PhysicsWorld::Of(world).SetGravity({0, -10, 0});
    driver.RunFrames(50);
    // Semi-implicit Euler: v grows by g dt each step before moving, y = -g dt^2 n(n+1)/2.
    EXPECT_NEAR(body.Velocity().y, -10.0f, 1e-3f);
    // -10 * 0.0004 * 1275 = -5.1, where exact free fall over 1 s would give -5.0; the tolerance of
    // 0.001 tells the two apart.
    EXPECT_NEAR(o.GetTransform().Position().y, -10.0f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);

    // No game time passes at a scale of 0, so the body does not move though its velocity is still
    // about -10; hence the exact comparison.
    world.GetTime().timeScale = 0.0f;
    const glm::vec3 before = o.GetTransform().Position();
    driver.RunFrames(20);
    EXPECT_EQ(o.GetTransform().Position(), before);

    world.GetTime().timeScale = 1.0f;
    body.SetEnabled(false);
    driver.RunFrames(5);
    EXPECT_EQ(o.GetTransform().Position(), before) << "a disabled body stays";
}

TEST_F(PhysicsQueryTest, RaycastsHonourMasksTriggersAndDistance) {
    // Along the ray from x = 0 the near faces lie at 0.15 for Zone (0.2 - 0.05), 0.4 for Enemy
    // (0.5 - 0.1) and 0.7 for Wall (0.8 - 0.1). Wall and Zone share layer 8, so only the trigger
    // setting separates them.
    auto& wall = Make<BoxCollider>("Wall", {0.8f, 0, 5}, 8);
    wall.SetSize({0.2f, 1, 1});
    auto& enemy = Make<SphereCollider>("Enemy", {0.5f, 0, 5}, 9);
    enemy.SetRadius(0.1f);
    auto& zone = Make<BoxCollider>("Zone", {0.2f, 0, 5}, 8);
    zone.SetSize({0.1f, 1, 1});
    zone.SetTrigger(true);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    const uint32_t obstacles = PhysicsLayers::GetMask({"Obstacle"});
    const Ray right({0, 0, 5}, {1, 0, 0});

    using Case = QueryCase;
    const std::vector<Case> cases = {
        {"obstacles, triggers too", obstacles, TriggerQuery::Collide, 10, "Zone", 0.15f},
        {"obstacles, no triggers", obstacles, TriggerQuery::Ignore, 10, "Wall", 0.7f},
        {"enemies", PhysicsLayers::GetMask({"Enemy"}), TriggerQuery::Collide, 10, "Enemy", 0.4f},
        {"everything", PhysicsLayers::kAllLayers, TriggerQuery::Ignore, 10, "Enemy", 0.4f},
        {"too short", obstacles, TriggerQuery::Ignore, 0.6f, nullptr, 0},
        {"unknown layer", PhysicsLayers::GetMask({"Nope"}), TriggerQuery::Collide, 10, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = physics.Raycast(right, hit, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.name;
        if (found) {
            EXPECT_EQ(hit.collider->GetSceneObject().Name(), c.expected) << c.name;
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
            EXPECT_NEAR(hit.point.x, c.distance, 1e-4f) << c.name;
        }
    }
    const auto all = physics.RaycastAll(right, 10, PhysicsLayers::kAllLayers);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, &zone);
    EXPECT_EQ(all[2].collider, &wall);

    // The hero's steering case: stop 0.1 short of an obstacle surface at x = 0.3.
    wall.GetTransform().SetPosition({0.4f, 0, 5});
    physics.SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(right, hit, 0.5f + 0.1f, obstacles, TriggerQuery::Ignore));
    EXPECT_NEAR(hit.point.x - 0.1f, 0.2f, 1e-4f);

    // Default mask leaves out "Ignore Raycast".
    enemy.GetSceneObject().SetLayer(2);
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast(right, hit, 10.0f, PhysicsLayers::kDefaultRaycastMask,
                                TriggerQuery::Ignore));
    EXPECT_EQ(hit.collider, &wall);
}

TEST_F(PhysicsQueryTest, OverlapClosestPointBoundsAndLossyScale) {
    SceneObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = world.CreateObject("Child", &parent);
    child.GetTransform().SetLocalPosition({0, 0, 3});  // world z = 6
    child.GetTransform().SetLocalScale({1, 0.5f, 1});
    auto& box = child.AddComponent<BoxCollider>();
    box.SetSize({1, 1, 1});
    // Scales multiply down the tree: 2 * 1, 2 * 0.5, 2 * 1. The bounds of the unit box take the
    // same values.
    EXPECT_EQ(child.GetTransform().LossyScale(), glm::vec3(2, 1, 2));
    const Bounds b = box.GetBounds();
    EXPECT_NEAR(b.center.z, 6.0f, 1e-5f);
    EXPECT_NEAR(b.Size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.Size().y, 1.0f, 1e-5f);

    const glm::vec3 p = box.ClosestPoint({5, 0, 6});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_EQ(box.ClosestPoint({0.5f, 0, 6}), glm::vec3(0.5f, 0, 6));

    auto& capsule = Make<CapsuleCollider>("Capsule", {0, 0, 10}, 0);
    // Along z; a height of 4 includes the round ends, so the capsule covers z from 8 to 12. A
    // sphere of radius 0.2 at 12.1 reaches back to 11.9 and touches it, at 12.3 only to 12.1 and
    // misses.
    capsule.SetDirection(2);
    capsule.SetHeight(4);
    capsule.SetRadius(0.5f);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 12.1f}, 0.2f).size(), 1u);
    EXPECT_TRUE(physics.OverlapSphere({0, 0, 12.3f}, 0.2f).empty());
    const auto near = physics.OverlapSphere({0, 0, 8}, 2.5f);
    EXPECT_EQ(near.size(), 2u);
    // 1.2 - 0.25 = 0.95 lies inside the face at x = 1; with the box disabled nothing else is near.
    EXPECT_TRUE(physics.CheckSphere({1.2f, 0, 6}, 0.25f));
    box.SetEnabled(false);
    EXPECT_FALSE(physics.CheckSphere({1.2f, 0, 6}, 0.25f));
}

TEST_F(PhysicsQueryTest, RotatedBoxesAreHitWhereTheyReallyAre) {
    auto& box = Make<BoxCollider>("Turned", {0, 0, 5}, 0);
    box.SetSize({2, 2, 0.2f});
    // After the turn the slab covers x from -0.1 to 0.1 and z from 4 to 6. Unturned it would span
    // x from -1 to 1, and both rays below would meet it at z = 4.9, so a query that ignored the
    // rotation fails here.
    box.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    RaycastHit hit;
    // Turned a quarter, the thin slab now lies along z: a ray along z at x = 0.5 misses it...
    EXPECT_FALSE(PhysicsWorld::Of(world).Raycast(Ray({0.5f, 0, 0}, {0, 0, 1}), hit));
    // ...and one along z at x = 0 meets its thin end at z = 4.
    ASSERT_TRUE(PhysicsWorld::Of(world).Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(PhysicsQueryTest, SphereAndCapsuleCastsHonourMasksTriggersAndTheirStart) {
    // A shape of radius 0.25 stops when its centre is that far from a surface, so from x = 0 the
    // distances are Zone 0.75 - 0.25 = 0.5, Enemy 1 - 0.25 = 0.75, Wall 2.9 - 0.25 = 2.65 and Post
    // 4.7 - 0.25 = 4.45.
    auto& zone = Make<BoxCollider>("Zone", {0.8f, 0, 5}, 8);
    zone.SetSize({0.1f, 2, 2});
    zone.SetTrigger(true);
    Make<SphereCollider>("Enemy", {1.5f, 0, 5}, 9).SetRadius(0.5f);
    Make<BoxCollider>("Wall", {3, 0, 5}, 8).SetSize({0.2f, 2, 2});
    auto& post = Make<CapsuleCollider>("Post", {5, 0, 5}, 8);
    post.SetHeight(2);
    post.SetRadius(0.3f);
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    const uint32_t obstacles = PhysicsLayers::GetMask({"Obstacle"});
    const uint32_t all = PhysicsLayers::kAllLayers;
    const glm::vec3 right(1, 0, 0);

    struct Case {
        QueryCase query;
        bool capsule;  // a capsule from y -0.5 to 0.5, else a sphere; both of radius 0.25
        float originX;
    };
    const TriggerQuery with = TriggerQuery::Collide, without = TriggerQuery::Ignore;
    const uint32_t enemies = PhysicsLayers::GetMask({"Enemy"});
    // Two cases start inside a collider, which is then not reported: from x = 1.5 in Enemy the
    // cast goes on to Wall after 2.9 - 1.5 - 0.25 = 1.15, and from x = 3 in Wall to Post after
    // 1.45.
    const std::vector<Case> cases = {
        {{"sphere, obstacles and triggers", obstacles, with, 10, "Zone", 0.5f}, false, 0},
        {{"sphere, obstacles", obstacles, without, 10, "Wall", 2.65f}, false, 0},
        {{"sphere, enemies", enemies, with, 10, "Enemy", 0.75f}, false, 0},
        {{"sphere, everything solid", all, without, 10, "Enemy", 0.75f}, false, 0},
        {{"sphere, too short", obstacles, without, 2.6f, nullptr, 0}, false, 0},
        {{"sphere from inside the enemy", all, without, 10, "Wall", 1.15f}, false, 1.5f},
        {{"capsule, obstacles and triggers", obstacles, with, 10, "Zone", 0.5f}, true, 0},
        {{"capsule, enemies", enemies, with, 10, "Enemy", 0.75f}, true, 0},
        {{"capsule from inside the wall", all, without, 10, "Post", 1.45f}, true, 3},
        {{"capsule, unknown layer", PhysicsLayers::GetMask({"Nope"}), with, 10, nullptr, 0},
         true,
         0},
    };
    for (const Case& c : cases) {
        const QueryCase& q = c.query;
        SCOPED_TRACE(q.name);
        const glm::vec3 origin(c.originX, 0, 5);
        const glm::vec3 half(0, 0.5f, 0);
        RaycastHit hit;
        const bool found =
            c.capsule
                ? physics.CapsuleCast(origin - half, origin + half, 0.25f, right, hit,
                                      q.maxDistance, q.mask, q.triggers)
                : physics.SphereCast(origin, 0.25f, right, hit, q.maxDistance, q.mask, q.triggers);
        ASSERT_EQ(found, q.expected != nullptr);
        if (!found) {
            continue;
        }
        EXPECT_EQ(hit.collider->GetSceneObject().Name(), q.expected);
        EXPECT_NEAR(hit.distance, q.distance, 1e-4f);
        // The contact lies one radius ahead of the centre: for Zone 0 + 0.5 + 0.25 = 0.75, its
        // near face.
        EXPECT_NEAR(hit.point.x, c.originX + q.distance + 0.25f, 1e-3f) << "on the surface";
        EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-3f);
    }

    const auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) {
            out.push_back(h.collider->GetSceneObject().Name());
        }
        return out;
    };
    const auto spheres = physics.SphereCastAll({0, 0, 5}, 0.25f, right, 10, all);
    EXPECT_EQ(names(spheres), (std::vector<std::string>{"Zone", "Enemy", "Wall", "Post"}));
    EXPECT_NEAR(spheres.back().distance, 4.45f, 1e-4f);
    // A limit of 4 stops short of Post at 4.45, and ignoring triggers drops Zone.
    const auto capsules = physics.CapsuleCastAll({0, -0.5f, 5}, {0, 0.5f, 5}, 0.25f, right, 4, all,
                                                 TriggerQuery::Ignore);
    EXPECT_EQ(names(capsules), (std::vector<std::string>{"Enemy", "Wall"}));
}

}  // namespace
}  // namespace Engine
