// EnemyIconSet: the three icons that enemy health labels show by enemy kind.
#pragma once

#include <string>

#include "creatures/enemy/EnemyType.h"

namespace Quarn::Enemy {

/// A configuration asset of sprite keys, shared by every label that shows it (it is only
/// read). An empty key is an icon that is not set.
class EnemyIconSet {
public:
    /// The small-boss icon for the small bosses, the big-boss icon for the big ones, the
    /// common icon for every other kind.
    const std::string& GetIcon(EnemyType enemyType) const;

    std::string normalEnemyIcon;
    std::string smallBossIcon;
    std::string bigBossIcon;
};

}  // namespace Quarn::Enemy
