// GoldUpgradeLevelConfig: the nodes of the mastery grid.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// One mastery node. The grid has three columns; each rank spans four grid rows (layers), and
/// layer 0 carries the rank's badge. The cost and prerequisite fields are authored but not read.
struct GoldUpgradeLevelRow {
    std::string Category;
    std::string ID;
    std::int32_t Rank = 0;   // from 1
    std::int32_t Layer = 0;  // 0 to 3 within the rank
    std::int32_t Pos = 0;    // the column
    std::int32_t MaxLevel = 0;
    std::string RequireNodeIds;
    std::string RequireNodeLevel;
    std::int32_t CoinCost = 0;
    std::int32_t CoinIncrease = 0;
    std::int32_t TotalCoin = 0;
    std::int32_t BookCost = 0;
    std::int32_t BookIncrease = 0;
    std::int32_t TimeCost = 0;
    std::int32_t TimeIncrease = 0;
};

/// The mastery grid table. Read-only after loading.
class GoldUpgradeLevelConfig {
public:
    std::vector<GoldUpgradeLevelRow> items;

    /// Reads the table from its file's document, noting what it skips.
    static GoldUpgradeLevelConfig Load(const nlohmann::ordered_json& document, TableSource& source);
    /// The first node at grid row (Rank row / 4 + 1, Layer row mod 4) and column, or null for
    /// an empty cell.
    const GoldUpgradeLevelRow* GetConfig(int row, int column) const;
};

}  // namespace Quarn::Game
