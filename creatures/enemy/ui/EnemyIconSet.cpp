// EnemyIconSet: the three icons that enemy health labels show by enemy kind.
#include "creatures/enemy/ui/EnemyIconSet.h"

namespace Quarn::Enemy {

const std::string& EnemyIconSet::GetIcon(EnemyType enemyType) const {
    switch (enemyType) {
        case EnemyType::NormalBoss:
        case EnemyType::EliteBoss:
            return smallBossIcon;
        case EnemyType::AncientBoss:
        case EnemyType::LevelBoss:
            return bigBossIcon;
        default:
            return normalEnemyIcon;
    }
}

}  // namespace Quarn::Enemy
