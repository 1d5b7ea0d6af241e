// GachaLevelConfigs: the pet draw's levels with their rarity weights.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Engine {
class Random;
}

namespace Quarn::Game {

/// One pet-draw level: the experience to the next level and one weight per rarity slot, with
/// the draw's cache (`prefixSums`, `totalWeight`) stored beside them.
struct GachaLevelData {
    std::int32_t nextLvExp = 0;
    std::vector<std::int32_t> weight;
    std::int32_t totalWeight = 0;
    std::vector<std::int32_t> prefixSums;

    /// Fills the cache from `weight`: running sums up to (not including) the first weight of 0
    /// or below, and their last value as the total; none and 0 for no weights.
    void BuildCache();
    /// The rarity slot of one draw: r uniform in [0, totalWeight), then the first slot whose
    /// running sum is at least r + 1. None when there is nothing to draw from (a total of 0 or
    /// below, or a cache whose sums fall short of its total).
    std::optional<int> DrawSlot(Engine::Random& random) const;
};

/// The pet-draw level table: row i is level i + 1. Rows authored without a cache get it
/// computed at load. Read-only after loading.
class GachaLevelConfigs {
public:
    std::vector<GachaLevelData> items;

    /// Reads the table from its file's document, noting what it skips.
    static GachaLevelConfigs Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
