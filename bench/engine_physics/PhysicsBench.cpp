// Physics step and ray-cast costs on a lane-shaped scene: bodies and triggers spread along
// +z over 300 units, the lane 2 units wide, as a run lays them out.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace Engine;

constexpr float kLaneLength = 300.0f;

struct Lane {
    World world;
    std::vector<PhysicsBody*> bodies;

    Lane(int movingBodies, int triggers, int staticColliders) {
        Random random(42);
        for (int i = 0; i < movingBodies; ++i) {
            SceneObject& o = world.CreateObject("Body");
            o.GetTransform().SetPosition(
                {random.Range(-1.0f, 1.0f), 0.5f, random.Range(0.0f, kLaneLength)});
            auto& collider = o.AddComponent<SphereCollider>();
            collider.SetRadius(random.Range(0.15f, 0.4f));
            auto& body = o.AddComponent<PhysicsBody>();
            body.SetVelocity({0, 0, random.Range(2.0f, 8.0f)});
            bodies.push_back(&body);
        }
        for (int i = 0; i < triggers; ++i) {
            SceneObject& o = world.CreateObject("Trigger");
            o.GetTransform().SetPosition({0, 0.5f, (i + 0.5f) * kLaneLength / triggers});
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({2.0f, 1.0f, 1.5f});
            box.SetTrigger(true);
        }
        for (int i = 0; i < staticColliders; ++i) {
            SceneObject& o = world.CreateObject("Static");
            o.GetTransform().SetPosition(
                {random.Range(-1.0f, 1.0f), 0.5f, random.Range(0.0f, kLaneLength)});
            o.GetTransform().SetRotation(
                glm::angleAxis(random.Range(0.0f, 3.14f), glm::vec3(0, 1, 0)));
            switch (i % 3) {
                case 0:
                    o.AddComponent<SphereCollider>().SetRadius(random.Range(0.2f, 0.5f));
                    break;
                case 1:
                    o.AddComponent<BoxCollider>().SetSize({0.6f, 1.0f, 0.4f});
                    break;
                default: {
                    auto& c = o.AddComponent<CapsuleCollider>();
                    c.SetRadius(0.25f);
                    c.SetHeight(1.2f);
                    break;
                }
            }
        }
    }
};

// One fixed step of 300 moving bodies and 50 triggers (integration, broad and narrow phase,
// contact reports). Bodies turn round every 1,000 steps so they stay on the lane.
void BM_PhysicsStep300Bodies50Triggers(benchmark::State& state) {
    Lane lane(300, 50, 0);
    PhysicsWorld& physics = PhysicsWorld::Of(lane.world);
    physics.Step(0.02f);
    int64_t steps = 0;
    size_t contacts = 0;
    for (auto _ : state) {
        physics.Step(0.02f);
        contacts += physics.ContactCount();
        if (++steps % 1000 == 0) {
            for (PhysicsBody* body : lane.bodies) {
                body->SetVelocity(-body->Velocity());
            }
        }
    }
    state.counters["contacts_per_step"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(steps));
}
BENCHMARK(BM_PhysicsStep300Bodies50Triggers)->Unit(benchmark::kMicrosecond);

// 1,000 ray casts of 5 units in random directions from random points of the lane, against
// 300 colliders (spheres, turned boxes, capsules).
void BM_Raycast1000Against300(benchmark::State& state) {
    Lane lane(0, 0, 300);
    PhysicsWorld& physics = PhysicsWorld::Of(lane.world);
    physics.SyncTransforms();
    Random random(7);
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        rays.emplace_back(
            glm::vec3(random.Range(-1.0f, 1.0f), 0.5f, random.Range(0.0f, kLaneLength)),
            random.OnUnitSphere() * glm::vec3(1.0f, 0.2f, 1.0f));
    }
    size_t hits = 0;
    for (auto _ : state) {
        for (const Ray& ray : rays) {
            RaycastHit hit;
            hits += physics.Raycast(ray, hit, 5.0f) ? 1 : 0;
        }
    }
    state.counters["hits_per_1000"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Raycast1000Against300)->Unit(benchmark::kMicrosecond);

// The same 1,000 casts with no length limit along +z: the worst case for the lane index.
void BM_Raycast1000Against300Unbounded(benchmark::State& state) {
    Lane lane(0, 0, 300);
    PhysicsWorld& physics = PhysicsWorld::Of(lane.world);
    physics.SyncTransforms();
    Random random(7);
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i) {
        rays.emplace_back(
            glm::vec3(random.Range(-1.0f, 1.0f), 0.5f, random.Range(0.0f, kLaneLength)),
            glm::vec3(random.Range(-0.2f, 0.2f), 0.0f, 1.0f));
    }
    for (auto _ : state) {
        for (const Ray& ray : rays) {
            RaycastHit hit;
            benchmark::DoNotOptimize(physics.Raycast(ray, hit));
        }
    }
}
BENCHMARK(BM_Raycast1000Against300Unbounded)->Unit(benchmark::kMicrosecond);

}  // namespace
