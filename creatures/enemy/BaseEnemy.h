// BaseEnemy: the component every enemy of a run derives from.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "creatures/Creature.h"
#include "creatures/enemy/EnemyType.h"
#include "engine/core/Event.h"
#include "run/status/EnemyCondition.h"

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

    // First version of the enemy's kind and drop: only what the kill drops read so far.
    void InitType(Quarn::Enemy::EnemyType type) { m_enemyType = type; }
    /// The drop item its configuration names; false when it names none.
    bool TryGetEnemyDrop(std::string& itemName) const;

    // First version: only what the enemy skill processes read so far.
    /// Where the enemy's projectiles start; unset: the enemy's own position.
    Engine::Ref<Engine::SceneObject> m_projectileShootOrigin;
    /// Changes are ignored until the enemy is ready.
    bool isReady = false;
    /// The enemy's own death event, raised before the run's.
    Engine::Event<BaseEnemy*> OnEnemyDeath;
    /// Raised by a restart so that the spawner takes the enemy back.
    Engine::Event<BaseEnemy*> OnGameRestart;

    virtual Quarn::Enemy::EnemyType EnemyType() const { return m_enemyType; }
    bool IsBoss() const {
        using Type = Quarn::Enemy::EnemyType;
        const Type type = this->EnemyType();
        return type == Type::NormalBoss || type == Type::EliteBoss || type == Type::AncientBoss ||
               type == Type::LevelBoss || type == Type::Challenge || type == Type::ChallengeElite;
    }
    /// The value of a status on the enemy; 0 without it.
    virtual float GetStatusValue(EnemyCondition /*condition*/) const { return 0.0f; }

    /// Id of the area node the enemy was spawned for.
    std::string AreaID;
    Quarn::Enemy::EnemyType m_enemyType = Quarn::Enemy::EnemyType::Undefined;

private:
    bool isDead_ = false;
    std::function<void()> destroyAction_;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BaseEnemy;
}  // namespace Quarn::Game
