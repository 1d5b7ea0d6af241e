// BuffHelper: the key families and their value texts.
#include "run/BuffHelper.h"

#include <algorithm>
#include <array>

#include "framework/text/UnitTool.h"
#include "framework/values/NumberFormat.h"
#include "framework/values/Rounding.h"

namespace Quarn::Game {

namespace {

constexpr std::array<std::string_view, 14> kRateKeys = {
    "CritRate",
    "CritDmgMulti",
    "LifeSteal",
    "HealRate",
    "Skill_DmgMultiplier",
    "Skill_FinalAtkMultiplier",
    "Skill_ExtraCritRate",
    "Skill_ExtraCritDmgMulti",
    "Skill_HyperCritRate",
    "NormalAtk_DmgMultiplier",
    "NormalAtk_FinalAtkMultiplier",
    "NormalAtk_ExtraCritRate",
    "NormalAtk_ExtraCritDmgMulti",
    "NormalAtk_HyperCritRate",
};
constexpr std::array<std::string_view, 3> kReductionKeys = {"DefMultiplier", "ReviveDefMultiplier",
                                                            "Skill_CoolDownMultiplier"};
constexpr std::array<std::string_view, 6> kWholePercentKeys = {
    "ExtraGoldMulti",    "ExtraLobbyGold",          "SpeedForwardMulti",
    "BossDmgMultiplier", "Skill_HyperCritDmgMulti", "NormalAtk_HyperCritDmgMulti",
};

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<std::string_view, N>& keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A percentage in float arithmetic, written "0.##".
std::string Percent(float fraction) {
    return Framework::NumberFormat::Format(fraction * 100.0f, "0.##");
}

}  // namespace

std::string BuffHelper::GetBuffStringWithoutName(std::string_view abilityName, float value) {
    if (abilityName.starts_with("Item_")) {
        return {};
    }
    const std::string sign = value >= 0.0f ? "+" : "";
    if (IsOneOf(abilityName, kRateKeys)) {
        return sign + Percent(value) + "%";
    }
    if (IsOneOf(abilityName, kReductionKeys)) {
        return "-" + Percent(1.0f - value) + "%";
    }
    if (abilityName == "NormalAtk_CoolDownMultiplier") {
        const float reduction = 1.0f - value;
        return (reduction >= 0.0f ? "+" : "") + Percent(reduction) + "%";
    }
    if (IsOneOf(abilityName, kWholePercentKeys)) {
        const float percent = value * 100.0f;
        return sign + std::to_string(Framework::Rounding::ToEvenInt32(percent)) + "%";
    }
    if (abilityName == "NoPlus") {
        return Percent(value) + "%";
    }
    if (abilityName == "defaultNoPlus") {
        return Utility::UnitTool::ToQty(value);
    }
    return sign + Utility::UnitTool::ToQty(value);
}

}  // namespace Quarn::Game
