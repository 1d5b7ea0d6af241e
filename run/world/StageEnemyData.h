// StageEnemyData: the authored enemies of a base area and the records drawn from them.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "run/world/AreaPlacementData.h"

namespace Quarn::Game {

/// One authored enemy of a path: its z, its configuration (or none: drawn from the area's random
/// box) and either a fixed x or a range x is drawn from.
struct EnemySettingData {
    float PosZ = 0.0f;
    std::shared_ptr<Creature::Enemy::EnemyConfig> Config;
    bool isAssignPosX = false;
    float randomMinX = -0.75f;
    float randomMaxX = 0.75f;
    float PosX = 0.0f;
};

/// The enemies of a base area and the records of their last generation.
struct StageEnemyData {
    std::vector<EnemySettingData> enemySettingData;
    std::vector<std::shared_ptr<Creature::Enemy::EnemyConfig>> randomEnemyBox;
    std::vector<EnemyData> processedEnemyData;

    /// Rebuilds processedEnemyData: one NormalEnemy record per setting, in order, drawing x in
    /// the setting's range unless it is fixed, and the configuration from the random box when
    /// the setting has none (none when the box is empty too).
    void CreateBaseEnemyData(Engine::Random& random);
};

}  // namespace Quarn::Game
