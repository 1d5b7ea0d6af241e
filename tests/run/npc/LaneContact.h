// LaneContact: bodies that walk into the run's triggers, one physics step at a time.
#pragma once

#include <string>

#include "engine/core/HeadlessDriver.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/singletons/SingletonWorld.h"

namespace Quarn::Testing {

/// A ball body waiting at `at`, out of every trigger's reach.
inline Engine::SceneObject& MakeLaneBody(Engine::World& world, const std::string& name,
                                         const glm::vec3& at, float radius = 0.5f) {
    Engine::SceneObject& body = world.CreateObject(name);
    body.GetTransform().SetPosition(at);
    body.AddComponent<Engine::SphereCollider>().SetRadius(radius);
    body.AddComponent<Engine::PhysicsBody>();
    return body;
}

/// Puts the body at `where` and lets one frame (one physics step) see it there.
inline void StepBodyTo(Engine::HeadlessDriver& driver, Engine::SceneObject& body,
                       const glm::vec3& where) {
    body.GetTransform().SetPosition(where);
    driver.RunFrames(1);
}

/// A run's world stepped one physics step a frame, the singletons' world for its life, with
/// the project's physics layers as they ship.
struct LaneWorld {
    static constexpr float kStep = 1.0f / 50.0f;
    LaneWorld() {
        Engine::PhysicsLayers::ResetToDefaults();
        world.GetTime().fixedDeltaTime = kStep;
    }
    ~LaneWorld() { Engine::PhysicsLayers::ResetToDefaults(); }
    LaneWorld(const LaneWorld&) = delete;
    LaneWorld& operator=(const LaneWorld&) = delete;

    Engine::World world;
    Framework::SingletonWorld::Scope scope{world};
    Engine::HeadlessDriver driver{world, kStep};
};

}  // namespace Quarn::Testing
