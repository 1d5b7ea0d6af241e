// EnemyThrowProjectile: a lobbed enemy shot that lands on a point after a set time.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Collider;
class PhysicsBody;
}  // namespace Engine

namespace Quarn::Game {

/// Thrown in an arc under its own gravity (applied each frame, so its body must not use the
/// engine's): it reaches the target's x and z after totalTime, back at its launch height, and
/// ends once it sinks below the ground. It hurts the hero at every new contact and is not used
/// up by a hit; any other contact is a content fault, logged. Every contact reaches the hit
/// action. Without a physics body it does not move.
class EnemyThrowProjectile : public Engine::Component {
public:
    using HitAction = std::function<void(Engine::Collider&, const glm::vec3&)>;

    /// Arms the throw from where the object stands now.
    void Setup(float damage, const glm::vec3& targetPos, float totalTime, HitAction hitAction);
    /// The launch's upward speed: gravity x totalTime x 0.5.
    float GetInitVerticalSpeed() const;
    /// The launch's level speed: (targetPos - own position) / totalTime.
    glm::vec3 GetInitHorizontalSpeed() const;
    /// Gravity's pull of this frame on the body.
    void Move();
    /// Ends the throw below the ground.
    void CheckAlive();

    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    float Damage() const { return damage; }

    float gravity = 9.8f;
    float damage = 0.0f;
    float totalTime = 0.0f;
    glm::vec3 targetPos{0.0f};
    HitAction hitAction;
    Engine::Ref<Engine::PhysicsBody> rb;

private:
    bool ended_ = false;
};

}  // namespace Quarn::Game
