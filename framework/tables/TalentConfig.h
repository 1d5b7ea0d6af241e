// TalentConfig: one talent, with its prerequisite and the buffs of its levels.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "framework/tables/TableSource.h"
#include "framework/vocab/AbilityBuffData.h"

namespace Quarn::Game {

/// One talent asset (the configuration assets keep them in authored order). At talent level n
/// each general buff counts n times its value; each milestone buff is granted once the level
/// reaches its level. The level lives in the save's `Talents` map under talentKey. Read-only.
class TalentConfig {
public:
    /// A milestone buff.
    struct TalentBuffData {
        std::int32_t level = 0;
        AbilityBuffData buff;
    };

    std::string requirementTalent;  // the talentKey to reach first; may be empty
    std::int32_t requirementLevel = 0;
    std::string talentKey;  // key in the save and text key
    std::int32_t maxLevel = 0;
    std::vector<AbilityBuffData> generalAbility;
    std::vector<TalentBuffData> levelAbility;

    /// Reads the talent from its file's document, noting what it skips.
    static TalentConfig Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
