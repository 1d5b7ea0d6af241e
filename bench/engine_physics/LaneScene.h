// The lane-shaped scene the physics benchmarks share: bodies and triggers spread along +z over
// 300 units, the lane 2 units wide, as a run lays them out.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace LaneBench {

constexpr float kLaneLength = 300.0f;
constexpr float kStep = 0.02f;  // the game's fixed step
// Bodies turn round every so many steps so that they stay on the lane.
constexpr int kTurnEvery = 1000;

struct Lane {
    Engine::World world;
    std::vector<Engine::PhysicsBody*> bodies;
    std::vector<Engine::BoxCollider*> triggers;

    Lane(int movingBodies, int triggerCount, int staticColliders) {
        using namespace Engine;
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
        for (int i = 0; i < triggerCount; ++i) {
            SceneObject& o = world.CreateObject("Trigger");
            o.GetTransform().SetPosition({0, 0.5f, (i + 0.5f) * kLaneLength / triggerCount});
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({2.0f, 1.0f, 1.5f});
            box.SetTrigger(true);
            triggers.push_back(&box);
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

/// The timed loop of a lane step: `step()` once per iteration, then `turn(stepsSoFar)`, which
/// turns bodies round when due; `contacts()` is summed into a per-step counter, so that two
/// engines stepping the same lane can be seen to find the same contacts.
template <class Step, class Contacts, class Turn>
void MeasureSteps(benchmark::State& state, Step step, Contacts contacts, Turn turn) {
    step();
    int64_t steps = 0;
    size_t total = 0;
    for (auto _ : state) {
        step();
        total += contacts();
        turn(++steps);
    }
    state.counters["contacts_per_step"] =
        benchmark::Counter(static_cast<double>(total) / static_cast<double>(steps));
}

}  // namespace LaneBench
