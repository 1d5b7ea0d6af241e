// BuffHelper: the key families and their value texts.
#include "run/BuffHelper.h"

#include <algorithm>
#include <array>

#include "framework/text/QuarnLocalization.h"
#include "framework/text/UnitTool.h"
#include "framework/values/NumberFormat.h"
#include "framework/values/Rounding.h"

namespace Quarn::Game {

namespace {

// Formats and scales stat changes by looking the key up in fixed families. The value text tries
// the families in turn and ends in a signed short quantity; the full text puts the localized name
// in front, and item keys leave before a value is written. Scaling has its own list, because it
// treats the normal attack's cooldown like the other reductions, while the display gives that one
// a different sign.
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

constexpr std::array<std::string_view, 4> kScaledReductionKeys = {
    "Skill_CoolDownMultiplier", "NormalAtk_CoolDownMultiplier", "ReviveDefMultiplier",
    "DefMultiplier"};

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
    if (IsItem(abilityName)) {
        return {};
    }
    // Zero takes the plus as well; a negative value adds nothing here.
    const std::string sign = value >= 0.0f ? "+" : "";
    if (IsOneOf(abilityName, kRateKeys)) {
        return sign + Percent(value) + "%";
    }
    if (IsOneOf(abilityName, kReductionKeys)) {
        // The stored value is the share that remains: 0.9 leaves a reduction of 0.1 and shows as
        // "-10%". The minus is fixed text and not the sign of the value.
        return "-" + Percent(1.0f - value) + "%";
    }
    if (abilityName == "NormalAtk_CoolDownMultiplier") {
        const float reduction = 1.0f - value;
        // A value of 0.8 shows as "+20%". Above 1 the reduction is negative and gets no plus.
        return (reduction >= 0.0f ? "+" : "") + Percent(reduction) + "%";
    }
    if (IsOneOf(abilityName, kWholePercentKeys)) {
        const float percent = value * 100.0f;
        // A percentage halfway between two whole numbers goes to the even one: 0.125 is 12.5
        // percent and shows as "+12%".
        return sign + std::to_string(Framework::Rounding::ToEvenInt32(percent)) + "%";
    }
    if (abilityName == "NoPlus") {
        return Percent(value) + "%";
    }
    if (abilityName == "defaultNoPlus") {
        // Leaves before the fallback below, which would put a plus in front of the same quantity.
        return Utility::UnitTool::ToQty(value);
    }
    return sign + Utility::UnitTool::ToQty(value);
}

bool BuffHelper::IsItem(std::string_view key) {
    return key.starts_with("Item_");
}

std::string BuffHelper::GetBuffString(std::string_view key) {
    using Localization::QuarnLocalization;
    if (IsItem(key)) {
        return QuarnLocalization::Get(key);
    }
    return QuarnLocalization::Get("Ability_" + std::string(key));
}

std::string BuffHelper::GetBuffString(std::string_view key, float value) {
    if (IsItem(key)) {
        return GetBuffString(key);
    }
    return GetBuffString(key) + " " + GetBuffStringWithoutName(key, value);
}

std::string BuffHelper::GetBuffString(const AbilityBuffData& buff) {
    return GetBuffString(buff.key, buff.value);
}

float BuffHelper::GetBuffValueMultiple(std::string_view key, float value, float times) {
    if (IsOneOf(key, kScaledReductionKeys)) {
        // Scales the reduction and not the stored value: 0.9 taken 3 times is 1 - 0.1 x 3 = 0.7,
        // where a plain product would give 2.7.
        return 1.0f - (1.0f - value) * times;
    }
    return value * times;
}

float BuffHelper::GetBuffValueMultiple(const AbilityBuffData& buff, float times) {
    return GetBuffValueMultiple(buff.key, buff.value, times);
}

std::vector<std::pair<std::string, std::string>> BuffHelper::GetDisplayFormat() {
    // The labels are fixed text, not computed, so a change to a family's format has to be repeated
    // here. The key "default" is in no family and therefore takes the signed fallback.
    return {
        {"0.052 => 5.2%", "NoPlus"},
        {"0.052 => +5.2%", "NormalAtk_ExtraCritDmgMulti"},
        {"0.95 => +5%", "NormalAtk_CoolDownMultiplier"},
        {"0.95 => -5%", "Skill_CoolDownMultiplier"},
        {"0.5 => +0.5", "default"},
        {"1900 => 1.9k", "defaultNoPlus"},
    };
}

}  // namespace Quarn::Game
