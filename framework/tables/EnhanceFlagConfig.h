// EnhanceFlagConfig: the flags, abilities raised level by level with flag leaves and stones.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/save/QuarnItem.h"
#include "framework/tables/TableSource.h"

namespace Quarn::Game {

/// The flag enhancement table: one row per flag. A flag's level lives in the save's `Flags`
/// map under its ability name. Every tenth step (from a level ending in 9) costs flag stones,
/// every other step flag leaves by the row's cost formula. Read-only after loading.
class EnhanceFlagConfig {
public:
    /// One flag.
    struct FlagData {
        std::string abilityName;  // the ability raised; the flag's key in the save
        std::int32_t maxLevel = 0;
        float abilityValueBase = 0.0f;  // value at level L: base + grow x L
        float abilityValueGrow = 0.0f;
        std::int32_t costBase = 0;
        std::int32_t costGrow = 0;
        std::string limitAbilityName;  // locked while that flag is below limitAbilityLevel
        std::int32_t limitAbilityLevel = 0;

        /// The leaf cost from level currentLv to the next: with a = l / 10 and b = l mod 10,
        /// costBase + (a + 1)(b + 1) costGrow + (10a + 10) a (costGrow / 2), in 32-bit
        /// integers (callers charge stones instead where b = 9).
        std::int32_t GetUpgradeCost(std::int32_t currentLv) const;
        /// What raising the flag from fromLv to toLv costs: "Currency_FlagLeaf" then
        /// "Currency_FlagStone", each only when above 0; empty for an empty range.
        std::vector<std::shared_ptr<Common::QuarnItem>> GetTotalCost(std::int32_t fromLv,
                                                                     std::int32_t toLv) const;
    };

    std::vector<FlagData> flagDatas;

    /// Reads the table from its file's document, noting what it skips.
    static EnhanceFlagConfig Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
