// BaseEnemy: the component every enemy of a run derives from.
#pragma once

#include <cstdint>
#include <string>

#include "creatures/enemy/EnemyType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "run/buffs/EnemyCondition.h"

namespace Quarn::Creature::Enemy {

/// The base of the run's enemies (minions and bosses).
// First version: only what the run manager and the damage formulas call so far.
class BaseEnemy : public Engine::Component {
public:
    /// The enemy's own death event, raised before the run's enemy-death event.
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
    virtual std::int64_t CurrentHealth() const { return m_currentHealth; }
    /// The value of a status on the enemy; 0 without it.
    virtual float GetStatusValue(EnemyCondition /*condition*/) const { return 0.0f; }

    /// Id of the area node the enemy was spawned for.
    std::string AreaID;

    Quarn::Enemy::EnemyType m_enemyType = Quarn::Enemy::EnemyType::Undefined;
    std::int64_t m_currentHealth = 0;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BaseEnemy;
}  // namespace Quarn::Game
