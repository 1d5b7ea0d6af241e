// EnemyConfig: the authored numbers of one kind of enemy.
#pragma once

#include <memory>
#include <string>

#include "creatures/CreatureConfig.h"

namespace Quarn::Creature::Enemy {

/// A creature configuration with what only enemies have. Shared by every enemy of its kind and
/// the key of its spawn pool. DropItem is the one field the world changes at run time: an event
/// area may set or clear the drop of its boss, and that holds for the asset from then on.
class EnemyConfig : public CreatureConfig {
public:
    EnemyConfig() { Exp = 3; }

    /// Item name dropped at death; empty for none.
    std::string DropItem;
    /// Seconds the enemy's other skills wait after any of its casts.
    float otherSkillCD = 1.0f;
    /// The skill whose cooldown the boss health bar shows; none for most enemies.
    std::shared_ptr<const Skill::SkillConfig> UltimateSkill;
};

}  // namespace Quarn::Creature::Enemy
