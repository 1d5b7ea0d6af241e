// DevilConfigs: the devil's trades in a run.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// One trade of a devil level: the player loses one thing and gains another; each side is an
/// ability key or "Scroll_" followed by a scroll name.
struct DevilItemData {
    std::int32_t devilLV = 0;
    std::string lostItem;
    float lostAmount = 0.0f;
    std::string getItem;
    float getAmount = 0.0f;
    std::int32_t weight = 0;  // the trade's draw weight
};

/// The devil's trade table, rows in authored order. Read-only after loading.
class DevilConfigs {
public:
    std::vector<DevilItemData> items;

    /// Reads the table from its file's document, noting what it skips.
    static DevilConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
