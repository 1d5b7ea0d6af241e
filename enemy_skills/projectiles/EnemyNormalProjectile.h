// EnemyNormalProjectile: a straight enemy shot that hurts the hero it touches.
#pragma once

#include <functional>
#include <glm/vec3.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Collider;
class PhysicsBody;
}  // namespace Engine

namespace Quarn::Game {

/// Flies along its direction at its speed, gaining acceleration each physics step, and ends
/// once the distance it counts (speed x step time, whatever the direction's length) passes its
/// live distance. The hero it touches takes the damage through its health channel, after the
/// hero's defence; with an on-hit effect the shot ends there, otherwise it flies on. The hit
/// action hears every contact, hero or not.
class EnemyNormalProjectile : public Engine::Component {
public:
    using HitAction = std::function<void(Engine::Collider&, const glm::vec3&)>;

    void Setup(float damage, float speed, float liveDistance, const glm::vec3& direction,
               HitAction hitAction, float acceleration);

    void OnFixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    float Damage() const { return damage_; }
    float Speed() const { return speed_; }
    float LiveDistance() const { return liveDistance_; }
    float Travelled() const { return travelled_; }
    const glm::vec3& Direction() const { return direction_; }

    /// Shown where the shot hits the hero (from the run's effect pool, for the lifetime); the
    /// shot then ends.
    Engine::ObjectTemplate m_onHitEffect;
    float m_hitEffectLifetime = 1.0f;

protected:
    /// The hit action, when the process gave one, with the touched volume and where the shot was.
    void CallHitAction(Engine::Collider& other, const glm::vec3& position);
    void ShowHitEffect(const glm::vec3& position);
    void ApplyVelocity();
    void End();

    float damage_ = 0.0f;
    float speed_ = 5.0f;
    float liveDistance_ = 10.0f;
    float acceleration_ = 0.0f;
    float travelled_ = 0.0f;
    glm::vec3 direction_{0.0f};
    HitAction hitAction_;
    bool ended_ = false;
};

}  // namespace Quarn::Game
