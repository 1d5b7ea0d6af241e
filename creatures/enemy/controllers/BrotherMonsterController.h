// BrotherMonsterController: the rival companion.
// First version: only what AimPlayerFireSkillProcess calls so far.
#pragma once

#include <cstdint>

#include "creatures/enemy/BaseEnemy.h"

namespace Quarn::Creature::Enemy {

/// The rival companion; its fire heals it when it hits the hero.
class BrotherMonsterController : public BaseEnemy {
public:
    /// Regains hitHeroRecover health through its own health channel.
    void OnHitHero() {
        OnHealthValueChange.Invoke(nullptr, Game::DamageOrigin::EnemyAttack, hitHeroRecover, false,
                                   false);
    }

    std::int64_t hitHeroRecover = 3;
};

}  // namespace Quarn::Creature::Enemy
