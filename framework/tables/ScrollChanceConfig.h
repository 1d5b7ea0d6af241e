// ScrollChanceConfig: the rarity chances of dropped scrolls, by level.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The chance of each scroll rarity, as authored.
struct ScrollChance {
    float Normal = 0.0f;
    float Rare = 0.0f;
    float Epic = 0.0f;
    float Legendary = 0.0f;
};

/// The chances of one level for a drop by each kind of enemy.
struct ScrollChanceData {
    std::int32_t Level = 0;
    ScrollChance NormalBoss;
    ScrollChance EliteBoss;
    ScrollChance AncientBoss;
    ScrollChance LevelBoss;
    ScrollChance ChestEnemy;
};

/// The scroll-chance table, rows ordered by Level; the run takes the first row whose Level is
/// at least the current level. Read-only after loading.
class ScrollChanceConfig {
public:
    std::vector<ScrollChanceData> rows;

    /// Reads the table from its file's document, noting what it skips.
    static ScrollChanceConfig Load(const nlohmann::ordered_json& document, TableSource& source);
    /// The first row whose Level is at least level, or null.
    const ScrollChanceData* RowForLevel(std::int32_t level) const;
};

}  // namespace Quarn::Game
