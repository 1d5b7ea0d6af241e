// EnemyAttack: an attack volume that arms itself after a delay and reports the hero's touch.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

/// Deals no damage: a touch of an object tagged "Player" is logged with the attack it would
/// carry (baseAttack x powerRate).
class EnemyAttack : public Engine::Component {
public:
    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void SetBaseAttack(float atk) { baseAttack = atk; }
    /// Waits delayDetectCollision (whole milliseconds of game time), then enables the volume.
    Engine::Task<void> StartDetectCollision();

    Engine::Ref<Engine::Collider> attackCollider;
    float delayDetectCollision = 0.5f;
    float baseAttack = 1.0f;
    float powerRate = 1.2f;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::EnemyAttack;
}  // namespace Quarn::Game
