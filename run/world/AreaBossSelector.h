// AreaBossSelector: which boss an event area places, by content id and level.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "creatures/enemy/EnemyConfig.h"
#include "creatures/npc/NPCConfig.h"

namespace Quarn::Game {

/// A configuration asset listing the bosses an event area can place. The event row's BossID
/// picks one (shifted by the node's level when useLevelToshift is set), wrapping around the list.
struct AreaBossSelector {
    bool useLevelToshift = false;
    std::vector<std::shared_ptr<Creature::Enemy::EnemyConfig>> bossDataBase;

    /// The boss of a content id at a level, or none (logged) when the list is empty or the id
    /// is negative.
    std::shared_ptr<Creature::Enemy::EnemyConfig> GetBoss(std::int32_t contentID,
                                                          std::int32_t level) const;
};

/// A configuration asset listing the non-player characters an event area can place.
struct AreaNPCSelector {
    std::vector<std::shared_ptr<const Creature::NPC::NPCConfig>> m_NPCConfig;

    /// The character at contentID, or none outside the list.
    std::shared_ptr<const Creature::NPC::NPCConfig> GetNPC(std::int32_t contentID) const;
};

}  // namespace Quarn::Game
