// AreaPlacementData: the plain placement records the world is built from.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "creatures/enemy/EnemyConfig.h"
#include "creatures/enemy/EnemyType.h"
#include "creatures/npc/NPCConfig.h"

namespace Quarn::Game {

/// One enemy to spawn: where within its area, as what type, of which configuration.
struct EnemyData {
    float PosX = 0.0f;
    float PosZ = 0.0f;
    Enemy::EnemyType enemyType = Enemy::EnemyType::NormalEnemy;
    std::shared_ptr<Creature::Enemy::EnemyConfig> Config;
};

/// One non-player character to place: where within its area, of which configuration.
struct NPCData {
    float PosX = 0.0f;
    float PosZ = 0.0f;
    std::shared_ptr<const Creature::NPC::NPCConfig> Config;
};

/// One message of a flag gate: the index of the content it offers.
struct FlagMsgData {
    explicit FlagMsgData(std::int32_t index) : itemContentIdx(index) {}
    std::int32_t itemContentIdx = 0;
};

/// One flag gate of a base area: its z within the area and its messages; a flag without
/// messages places no gate.
struct FlagData {
    FlagData(float spawnPosZ, std::vector<FlagMsgData> messages)
        : SpawnPosZ(spawnPosZ), MsgData(std::move(messages)) {}
    float SpawnPosZ = 0.0f;
    std::vector<FlagMsgData> MsgData;
};

}  // namespace Quarn::Game
