// EnhanceGoldConfig: the abilities gold enhancement raises, and its choice of the next one.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"

namespace Engine {
class Random;
}
namespace Quarn::Common {
class GameSave;
}

namespace Quarn::Game {

/// The gold enhancement table: one row per ability that a gold upgrade can raise by one level.
/// An upgrade raises one row drawn by weight among the candidates; a row never raised yet
/// outweighs the others, and a raised row weighs more the further the player's total level has
/// passed its next due point. The rows' levels live in the save's `EnhanceGold` map, keyed by
/// the row's ability. Read-only after loading; the choice reads the save at each call.
class EnhanceGoldConfig {
public:
    /// One raisable ability.
    struct EnhanceData {
        /// When the row may be chosen: from a total level, and how often after that.
        struct LevelUpChance {
            std::int32_t firstLevel = 0;  // the total level from which the row may be chosen
            float everyNLevel = 1.0f;     // total levels between the row's due points (> 0)
        };

        std::string localizationKey;  // key of the display name; may be empty
        std::string ability;          // the ability raised; the row's key in the save
        float value = 0.0f;           // what one level adds
        std::int32_t maxLevel = 0;
        std::string unit;  // text key of the unit shown after the value
        LevelUpChance chance;

        /// The localized localizationKey, or of "Ability_" + ability when that key is empty.
        std::string DisplayName() const;
    };

    std::vector<EnhanceData> enhanceDatas;

    /// Reads the table from its file's document, noting what it skips (an everyNLevel of 0 or
    /// below is set to 1 with a note, since the weights divide by it).
    static EnhanceGoldConfig Load(const nlohmann::ordered_json& document, TableSource& source);

    /// The value of one level of the first row raising key; 0 when no row does.
    float FindAbilityUnit(const std::string& key) const;
    /// The row indices that may be raised now, in row order: below their maxLevel, and with
    /// the save's total enhancement level + 1 at least their firstLevel.
    std::vector<int> GetCandidates(const Common::GameSave& save) const;
    /// The row to raise, drawn by weight from candidate (row indices); -1 when there are none.
    int GetUpgradeTargetIdx(const std::vector<int>& candidate, const Common::GameSave& save,
                            Engine::Random& random) const;
    /// The sum of every level in the save's EnhanceGold map (named by a row or not).
    static std::int64_t TotalLevel(const Common::GameSave& save);
};

}  // namespace Quarn::Game
