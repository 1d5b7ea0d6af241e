// EnemyContent: the run's authored enemies, their bodies, skills and shots.
#pragma once

#include <memory>

#include "creatures/enemy/EnemyConfig.h"

namespace Quarn::Content {

/// The five enemy configurations of the chapters, made once and shared (their pools are keyed by
/// them). Each has its body template; the ranged ones have shot skills.
struct EnemyConfigs {
    /// A slow melee blob of the paths.
    std::shared_ptr<Creature::Enemy::EnemyConfig> slime;
    /// Shoots single shots from afar.
    std::shared_ptr<Creature::Enemy::EnemyConfig> archer;
    /// Heavy, with a slow strong shot.
    std::shared_ptr<Creature::Enemy::EnemyConfig> brute;
    /// A chest of the chest events; it does not fight back.
    std::shared_ptr<Creature::Enemy::EnemyConfig> chest;
    /// The bosses' configuration: a fan of three shots and a strong single shot.
    std::shared_ptr<Creature::Enemy::EnemyConfig> warlord;
};

/// The shared configurations.
const EnemyConfigs& EnemyConfigAssets();

}  // namespace Quarn::Content
