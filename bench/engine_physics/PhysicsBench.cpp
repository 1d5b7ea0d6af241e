// Physics step and ray-cast costs on the lane scene (LaneScene.h); with Bullet present the
// same lane is also stepped in Bullet, so that the two steps can be compared in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "LaneScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace Engine;
using LaneBench::kLaneLength;
using LaneBench::kStep;
using LaneBench::Lane;

// Steps the lane, every body turning round every kTurnEvery steps so it stays on the lane.
void MeasureTurningSteps(benchmark::State& state, Lane& lane) {
    PhysicsWorld& physics = PhysicsWorld::Of(lane.world);
    LaneBench::MeasureSteps(
        state, [&] { physics.Step(kStep); }, [&] { return physics.ContactCount(); },
        [&](int64_t steps) {
            if (steps % LaneBench::kTurnEvery == 0) {
                for (PhysicsBody* body : lane.bodies) {
                    body->SetVelocity(-body->Velocity());
                }
            }
        });
}

// One fixed step of 300 moving bodies and 50 triggers (integration, broad and narrow phase,
// contact reports). Bodies turn round every 1,000 steps so they stay on the lane.
void BM_PhysicsStep300Bodies50Triggers(benchmark::State& state) {
    Lane lane(300, 50, 0);
    MeasureTurningSteps(state, lane);
}
BENCHMARK(BM_PhysicsStep300Bodies50Triggers)->Unit(benchmark::kMicrosecond);

// The same step with 30 of the 300 bodies made fast continuous shots (80 units/s, turning
// round every 150 steps): the cost of sweeping them.
void BM_PhysicsStep300Bodies50Triggers30Continuous(benchmark::State& state) {
    Lane lane(300, 50, 0);
    for (size_t i = 0; i < lane.bodies.size(); i += 10) {
        PhysicsBody* body = lane.bodies[i];
        body->GetSceneObject().GetComponent<Collider>()->SetContinuous(true);
        body->SetVelocity({0, 0, 80});
    }
    PhysicsWorld& physics = PhysicsWorld::Of(lane.world);
    LaneBench::MeasureSteps(
        state, [&] { physics.Step(kStep); }, [&] { return physics.ContactCount(); },
        [&](int64_t steps) {
            for (size_t i = 0; i < lane.bodies.size(); ++i) {
                if (steps % (i % 10 == 0 ? 150 : LaneBench::kTurnEvery) == 0) {
                    lane.bodies[i]->SetVelocity(-lane.bodies[i]->Velocity());
                }
            }
        });
}
BENCHMARK(BM_PhysicsStep300Bodies50Triggers30Continuous)->Unit(benchmark::kMicrosecond);

// A run's usual mix: most colliders stand still (walls, pick-ups, resting enemies, zones),
// a few move. 30 moving bodies, 50 triggers and 200 still solids of every shape: the cost of
// reading the still ones and of the contacts they hold.
void BM_PhysicsStep30Bodies50Triggers200Still(benchmark::State& state) {
    Lane lane(30, 50, 200);
    MeasureTurningSteps(state, lane);
}
BENCHMARK(BM_PhysicsStep30Bodies50Triggers200Still)->Unit(benchmark::kMicrosecond);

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
