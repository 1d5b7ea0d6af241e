// EnemyProjectile: a shot of an enemy that flies straight and hurts the hero it reaches.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

/// Flies at its velocity until it touches the hero (who takes the damage as an enemy attack) or
/// its life runs out; touches of anything else do nothing. It hurts once.
class EnemyProjectile : public Engine::Component {
public:
    /// Starts the flight.
    void Setup(const glm::vec3& flyVelocity, std::int64_t flyDamage, float lifeSeconds);
    void OnUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    glm::vec3 velocity{0.0f};
    std::int64_t damage = 0;
    float life = 3.0f;

private:
    bool spent_ = false;
};

}  // namespace Quarn::Creature::Enemy
