// EnhanceFlagConfig: the flags, abilities raised level by level with flag leaves and stones.
#include "framework/tables/EnhanceFlagConfig.h"

#include "framework/tables/RowReader.h"

namespace Quarn::Game {

// Loads the flag rows and prices their upgrades. Load fills `flagDatas`; on a loaded row,
// GetTotalCost walks the levels of a raise, takes the leaf price of a step from GetUpgradeCost and
// works out the stone price itself.
EnhanceFlagConfig EnhanceFlagConfig::Load(const nlohmann::ordered_json& document,
                                          TableSource& source) {
    EnhanceFlagConfig table;
    RowReader root(document, "", source);
    root.ReadRows("flagDatas", [&table](RowReader& row) {
        FlagData data;
        row.Read("abilityName", data.abilityName)
            .Read("maxLevel", data.maxLevel)
            .Read("abilityValueBase", data.abilityValueBase)
            .Read("abilityValueGrow", data.abilityValueGrow)
            .Read("costBase", data.costBase)
            .Read("costGrow", data.costGrow)
            .Read("limitAbilityName", data.limitAbilityName)
            .Read("limitAbilityLevel", data.limitAbilityLevel);
        table.flagDatas.push_back(std::move(data));
    });
    return table;
}

std::int32_t EnhanceFlagConfig::FlagData::GetUpgradeCost(std::int32_t currentLv) const {
    // 32-bit results as authored; worked in 64 bits and wrapped, so that an absurd level gives
    // a wrong number rather than undefined behaviour.
    std::int64_t a = currentLv / 10;
    std::int64_t b = currentLv % 10;
    std::int64_t grow = costGrow;
    // The halving is integer division, so a costGrow of 5 counts as 2 in the last term. With
    // costBase 100 and costGrow 10, level 23 gives a = 2 and b = 3: 100 + 3 * 4 * 10 + 30 * 2 * 5
    // = 520.
    std::int64_t cost = costBase + (a + 1) * (b + 1) * grow + (a * 10 + 10) * a * (grow / 2);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cost));
}

std::vector<std::shared_ptr<Common::QuarnItem>> EnhanceFlagConfig::FlagData::GetTotalCost(
    std::int32_t fromLv, std::int32_t toLv) const {
    Framework::Decimal leaves;
    Framework::Decimal stones;
    // `level` is the level a step starts from, so toLv itself isn't charged; a toLv at or below
    // fromLv costs nothing.
    for (std::int32_t level = fromLv; level < toLv; ++level) {
        // Stones rise by one with each ten levels: the step from 9 costs 1 and the step from 19
        // costs 2, so raising from 8 to 20 takes 3 stones plus leaves for the other ten steps.
        if (level % 10 == 9) {
            stones += Framework::Decimal(level / 10 + 1);
        } else {
            leaves += Framework::Decimal(GetUpgradeCost(level));
        }
    }
    std::vector<std::shared_ptr<Common::QuarnItem>> cost;
    if (leaves > Framework::Decimal(0)) {
        cost.push_back(std::make_shared<Common::QuarnItem>("Currency_FlagLeaf", leaves));
    }
    if (stones > Framework::Decimal(0)) {
        cost.push_back(std::make_shared<Common::QuarnItem>("Currency_FlagStone", stones));
    }
    return cost;
}

}  // namespace Quarn::Game
