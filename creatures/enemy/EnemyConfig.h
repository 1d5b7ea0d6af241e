// EnemyConfig: the authored numbers of one kind of enemy.
#pragma once

#include <string>

namespace Quarn::Creature::Enemy {

// First version: only what the area placement records use so far.
class EnemyConfig {
public:
    virtual ~EnemyConfig() = default;
    /// Item name dropped at death; empty for none.
    std::string DropItem;
};

}  // namespace Quarn::Creature::Enemy
