// BaseEnemy: the component every enemy of a run derives from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "creatures/Creature.h"
#include "engine/core/Event.h"

namespace Quarn::Creature::Enemy {

/// The base of the run's enemies (minions and bosses): health through the damage channel and
/// one death per life. A hit that arrives after the enemy died in the same frame (already
/// handed back to its pool, or about to be) changes nothing: health, numbers and the death
/// event belong to the life that took the killing blow.
class BaseEnemy : public Creature {
public:
    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    void HealthValueChange(IWeapon* weapon, DamageOrigin origin, std::int64_t change, bool isCrit,
                           bool isHyperCrit) override;
    void HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) override;
    void OnDeath() override;
    void UpdateAttackTarget() override {}
    virtual void GetHurt() {}
    /// Whether this life has ended.
    bool IsDead() const { return isDead_; }
    /// A pooled enemy's way back to its pool; without one the enemy's object is destroyed.
    void SetDestroyAction(std::function<void()> action) { destroyAction_ = std::move(action); }

    /// Changes are ignored until the enemy is ready.
    bool isReady = false;
    /// The enemy's own death event, raised before the run's.
    Engine::Event<BaseEnemy*> OnEnemyDeath;

private:
    bool isDead_ = false;
    std::function<void()> destroyAction_;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BaseEnemy;
}  // namespace Quarn::Game
