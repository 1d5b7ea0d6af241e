// AngelRouletteConfigs: the prizes of the angel's roulette in a run.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// One roulette prize of an angel level.
struct AngelItemData {
    std::int32_t angelLV = 0;     // the angel level the row belongs to
    std::string itemName;         // the prize's item key
    std::int32_t itemAmount = 0;  // the prize amount
    float weight = 0.0f;          // the prize's draw weight
    std::int32_t reroll = 0;      // 1 when the prize may be rerolled
};

/// The angel's roulette table: every prize row in authored order; the angel panel uses the rows
/// of its level. Read-only after loading.
class AngelRouletteConfigs {
public:
    std::vector<AngelItemData> items;

    /// Reads the table from its file's document, noting what it skips.
    static AngelRouletteConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
    /// The rows whose angelLV is level, in row order.
    std::vector<const AngelItemData*> RowsOfLevel(std::int32_t level) const;
};

}  // namespace Quarn::Game
