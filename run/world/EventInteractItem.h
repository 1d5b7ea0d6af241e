// EventInteractItem: the authored content of an event area.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/tables/GameEventConfigs.h"
#include "run/world/AreaBossSelector.h"
#include "run/world/AreaPlacementData.h"
#include "run/world/GameEventEnemyDataCreator.h"

namespace Quarn::Game {

/// An event-area content asset, named by the event rows' AreaConfigName: the area's length, the
/// boss (where, as what type, chosen how, with which drop, behind which stop zone and wall), the
/// non-player character and the creator of the event enemies.
struct EventInteractItem {
    std::string name;
    float totalLength = 8.0f;
    glm::vec3 createPos{0.0f};
    Enemy::EnemyType enemyType = Enemy::EnemyType::NormalBoss;
    std::shared_ptr<const AreaBossSelector> bossSelector;
    /// The boss's drop: empty leaves it, "None" clears it, any other name sets it.
    std::string dropItemID;
    std::string bossZone;  // key of the boss stop-zone template; empty for none
    std::shared_ptr<Creature::Enemy::EnemyConfig> bossWall;
    glm::vec3 npcCreatePos{0.0f};
    std::shared_ptr<const AreaNPCSelector> npcSelector;
    std::shared_ptr<BaseGameEventEnemyDataCreator> eventDataCreator;

    /// The boss record of a content id at a level, or none. Applies dropItemID to the boss's
    /// configuration, which is the shared asset, so every later spawn of it keeps that drop.
    std::optional<EnemyData> GetBoss(std::int32_t contentID, std::int32_t level) const;
    /// The character record of a content id, or none.
    std::optional<NPCData> GetNPC(std::int32_t contentID) const;
    /// The event enemies for the node's row (none: no enemies) over an area of eventLength;
    /// empty without a row, a creator or records.
    std::vector<EnemyData> GetEventEnemyData(const GameEventSetting* onlineData, float eventLength,
                                             Engine::Random& random) const;
};

}  // namespace Quarn::Game
