#pragma once

#include <atomic>
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

class PhysicsWorld;

/// A kinematic body: each fixed step the physics world moves its object by its velocity
/// and, with gravity on, bends the velocity by the world's gravity first. Nothing pushes
/// it back; colliders on the object (or its children) move with it and report contacts.
/// No step runs while the time scale is 0, so a paused game stands still.
class PhysicsBody : public Component {
public:
    PhysicsBody();
    ~PhysicsBody() override;

    /// World velocity in units per second.
    const glm::vec3& Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity) { velocity_ = velocity; }
    /// Whether gravity accelerates the body.
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    /// A kinematic body that is not simulated keeps its velocity unused (set it false to
    /// hold a body still without losing its velocity).
    bool IsSimulated() const { return simulated_; }
    void SetSimulated(bool simulated) { simulated_ = simulated; }
    /// Moves the object to a world position at once. Continuous colliders it carries sweep
    /// from where the last physics step left them to the new place (setting the position
    /// on the Transform instead is a teleport, which does not sweep).
    void MovePosition(const glm::vec3& position);

    void OnEnable() override;
    void OnDisable() override;

    /// Grows whenever a body is made or destroyed anywhere, so that the colliders it may move
    /// (or have moved) look for their body again; a cache of which body moves which collider
    /// stays good while this stands and none of them got a new parent.
    static uint64_t Generation() { return generation_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<uint64_t> generation_{0};

    friend class PhysicsWorld;

    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
    glm::vec3 velocity_{0.0f};
    bool useGravity_ = false;
    bool simulated_ = true;
    bool movedSinceStep_ = false;
};

}  // namespace Engine
