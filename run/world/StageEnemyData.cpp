// StageEnemyData: drawing the path enemies' positions and configurations.
#include "run/world/StageEnemyData.h"

namespace Quarn::Game {

void StageEnemyData::CreateBaseEnemyData(Engine::Random& random) {
    processedEnemyData.clear();
    for (const EnemySettingData& setting : enemySettingData) {
        EnemyData record;
        record.PosZ = setting.PosZ;
        // A fixed x draws nothing, so changing isAssignPosX on one setting shifts the draws of all
        // later settings for the same seed.
        record.PosX = setting.isAssignPosX ? setting.PosX
                                           : random.Range(setting.randomMinX, setting.randomMaxX);
        record.Config = setting.Config;
        // An authored configuration wins over the box. The empty test also keeps the index below
        // from reading an empty vector.
        if (record.Config == nullptr && !randomEnemyBox.empty()) {
            record.Config = randomEnemyBox[static_cast<std::size_t>(
                random.Range(0, static_cast<int>(randomEnemyBox.size())))];
        }
        record.enemyType = Enemy::EnemyType::NormalEnemy;
        processedEnemyData.push_back(std::move(record));
    }
}

}  // namespace Quarn::Game
