// SimpleBossController: a boss that picks one of two timed attacks when the hero is near.
#pragma once

#include <cstdint>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class Animator;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

/// Casts no skills and is never taken back as too far. Each frame, idle and with its target
/// strictly closer than attackRange, it starts the explosion or the rain (one at a time). The
/// attack volumes it places are children recorded as its cast objects, so they go with the life
/// that made them; a new life starts idle.
class SimpleBossController : public BaseEnemy {
public:
    static constexpr const char* kExplosionState = "NagaWizard_Attack01";
    static constexpr const char* kRainState = "NagaWizard_Attack02";

    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    void OnStart() override;
    void OnUpdate() override;

    bool IsInAttackRange() const;
    void AttackPlayer();
    Engine::Task<void> Attack_Explosion();
    Engine::Task<void> Attack_Rain();

    /// Templates whose root carries an EnemyAttack.
    Engine::ObjectTemplate explosionAttack;
    Engine::ObjectTemplate rainAttack;
    Engine::Ref<Engine::Animator> anim;
    float exlosionPreSec = 0.2f;
    float rainPreSec = 0.6f;
    float explosionSec = 2.0f;
    float rainSec = 4.0f;
    float attackRange = 1.0f;
    bool isAttacking = false;
    float attack = 10.0f;

private:
    Engine::Task<void> RunAttack(const char* state, float preSec,
                                 const Engine::ObjectTemplate* volume, float duration);
    std::uint64_t life_ = 0;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::SimpleBossController;
}  // namespace Quarn::Game
