// BuffCategoryConfig: the random-buff tables of every weapon family.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "framework/tables/TableSource.h"
#include "run/buffs/BuffConfig.h"
#include "run/buffs/BuffType.h"

namespace Quarn::Game {

/// The two tables of one weapon family: the flag-gate buffs and the buff-chest buffs.
struct BuffCategoryData {
    BuffConfig FlagBuff;
    BuffConfig EnemyBuff;
};

/// A configuration asset held by the run manager: one pair of tables per family. The run's
/// start-up picks the tables of the families it plays with and hands them to the item manager.
class BuffCategoryConfig {
public:
    BuffCategoryData ArrowBuff;
    BuffCategoryData SwordBuff;
    BuffCategoryData AxeBuff;
    BuffCategoryData GeneralBuff;
    BuffCategoryData DogBuff;
    BuffCategoryData DragonBuff;

    /// The family's tables; null for a value outside the six.
    const BuffCategoryData* GetBuff(BuffType type) const;
    /// Copies of the flag-gate tables of the families, in the order given. A value outside
    /// the six is left out with a console error.
    std::vector<BuffConfig> GetFlagBuff(const std::vector<BuffType>& types) const;
    /// The same with the buff-chest tables.
    std::vector<BuffConfig> GetEnemyBuff(const std::vector<BuffType>& types) const;

    /// Reads the asset: members "ArrowBuff" ... "DragonBuff", each with "FlagBuff" and
    /// "EnemyBuff" tables (see BuffConfig::Load); a missing family has empty tables.
    static BuffCategoryConfig Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
