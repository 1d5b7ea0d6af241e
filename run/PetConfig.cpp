// PetConfig: the catalogue of every pet, the rarity rows and the deploy slots' unlock levels.
#include "run/PetConfig.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "framework/config/ItemColor.h"
#include "framework/save/GameSave.h"
#include "framework/tables/RowReader.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"
#include "scrolls/ScrollContainer.h"

namespace Quarn::Game {

using Localization::QuarnLocalization;

// Loads the pet catalogue, answers lookups in it and prices pet upgrades. Load fills the tables
// but keeps a battle effect only as a name; LinkBattleEffects must then run before
// GetSkillValueText has anything to show. Upgrade costs take their coefficient from
// GetRarityConfig, and the totals sum the single steps. Lookups scan from the front and return
// pointers into the tables, so the tables must not grow while such a pointer is held.
std::string PetConfig::PetData::GetLocalizationName(bool withColor) const {
    std::string name = QuarnLocalization::Get("Pet_" + ID);
    if (!withColor) {
        return name;
    }
    return "<color=#" + GetRarityColorHex() + ">" + name + "</color>";
}

std::string PetConfig::PetData::GetRarityColorHex() const {
    return Item::ItemColor::RarityColorHex(rarity);
}

// The first match wins, so a pet stored in both slot 1 and slot 2 reports 1.
int PetConfig::PetData::GetEquipSlotID(const Common::GameSave& save) const {
    constexpr int kDeploySlots = 3;
    for (int slot = 0; slot < kDeploySlots; ++slot) {
        if (save.Pet_Slot.GetValueOrDefault(slot).value_or("") == ID) {
            return slot;
        }
    }
    return -1;
}

std::optional<std::string> PetConfig::PetData::GetSkillValueText(std::int32_t steps) const {
    if (!battleEffect) {
        return std::nullopt;
    }
    // Step 0 shows the base alone; a base of 10 with an increase of 2 gives 16 after 3 steps.
    const float value =
        battleEffect->keyValueBase + static_cast<float>(steps) * battleEffect->keyValueIncrease;
    return BuffHelper::GetBuffStringWithoutName(battleEffect->keyValueStrTypeRef, value);
}

std::string PetConfig::PetData::GetDescription() const {
    return QuarnLocalization::Get("PetDesc_" + ID);
}

std::string PetConfig::PetData::GetIcon() const {
    return pet2DImg;
}

Common::ItemRarity PetConfig::PetData::GetItemRarity() const {
    return rarity;
}

const PetConfig::PetData* PetConfig::GetPet(std::string_view petId) const {
    for (const PetData& pet : PetDatas) {
        if (pet.ID == petId) {
            return &pet;
        }
    }
    return nullptr;
}

const PetConfig::PetRarityConfig* PetConfig::GetRarityConfig(Common::ItemRarity rarity) const {
    for (const PetRarityConfig& row : PetRarityConfigs) {
        if (row.rarity == rarity) {
            return &row;
        }
    }
    return nullptr;
}

namespace {

// A cost step as the tables mean it: truncated toward zero, never below 1; a step too big for
// the counter stops at its largest value.
std::int32_t CostStep(float value) {
    // NaN needs its own test because it compares false with every number and would reach the cast
    // below, where its conversion is undefined.
    if (std::isnan(value) || value <= 1.0f) {
        return 1;
    }
    // As a float the limit 2147483647 becomes 2147483648, so equality must count as too big; the
    // next smaller float, 2147483520, still fits.
    if (value >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::int32_t PetConfig::GetPetUpgradeRequireFood(int level, Common::ItemRarity rarity) const {
    const PetRarityConfig* row = GetRarityConfig(rarity);
    if (row == nullptr) {
        Engine::Log::Error("PetConfig: no cost row for rarity {}", static_cast<int>(rarity));
        return 1;
    }
    // The multiplier rises by one every 10 levels and stays at 6 from level 50 on. With a
    // coefficient of 1, level 25 costs 3 * 24 = 72 food; level 1 gives a product of 0, which
    // CostStep lifts to 1.
    const int steps = std::min(level / 10 + 1, 6);
    return CostStep(static_cast<float>(steps) * static_cast<float>(level - 1) * row->FoodCostCoef);
}

std::int32_t PetConfig::GetPetUpgradeRequireExp(int level, Common::ItemRarity rarity) const {
    const PetRarityConfig* row = GetRarityConfig(rarity);
    if (row == nullptr) {
        Engine::Log::Error("PetConfig: no cost row for rarity {}", static_cast<int>(rarity));
        return 1;
    }
    // Both divisions drop the remainder, so the cost moves in blocks of five levels: with a
    // coefficient of 1, levels 20 to 24 cost 3 * 2 = 6 and level 25 costs 4 * 2 = 8. Below level
    // 10 the second factor is 0 and the minimum of 1 applies.
    return CostStep(static_cast<float>(level / 5 - 1) * static_cast<float>(level / 10) *
                    row->ExpCostCoef);
}

std::int64_t PetConfig::GetPetUpgradeTotalExp(int fromLevel, int toLevel,
                                              Common::ItemRarity rarity) const {
    std::int64_t total = 0;
    // The step at toLevel is not counted: 20 to 22 sums levels 20 and 21. The sum is 64-bit
    // because one step may already be the largest 32-bit value.
    for (int level = std::max(fromLevel, 0); level < toLevel; ++level) {
        total += GetPetUpgradeRequireExp(level, rarity);
    }
    return total;
}

std::int64_t PetConfig::GetPetUpgradeTotalFood(int fromLevel, int toLevel,
                                               Common::ItemRarity rarity) const {
    std::int64_t total = 0;
    for (int level = std::max(fromLevel, 0); level < toLevel; ++level) {
        total += GetPetUpgradeRequireFood(level, rarity);
    }
    return total;
}

void PetConfig::LinkBattleEffects(const ScrollContainer& catalogue) {
    for (PetData& pet : PetDatas) {
        // Clearing first keeps a second call with another catalogue from leaving a stale effect
        // behind.
        pet.battleEffect.reset();
        if (pet.battleEffectName.empty()) {
            continue;
        }
        for (const ScrollData& entry : catalogue.AllEvents) {
            if (entry.Name == pet.battleEffectName) {
                pet.battleEffect = entry.Config;
                break;
            }
        }
        // Also reached when the matching entry holds no asset, since the search stops at the first
        // equal name.
        if (!pet.battleEffect) {
            Engine::Log::Error("Pet {}: battle effect scroll '{}' is not in the scroll catalogue",
                               pet.ID, pet.battleEffectName);
        }
    }
}

PetConfig PetConfig::Load(const nlohmann::ordered_json& document, TableSource& source) {
    PetConfig config;
    RowReader root(document, "", source);
    root.Read("PetSlotUnlockLevel", config.PetSlotUnlockLevel);
    root.ReadRows("PetDatas", [&config](RowReader& row) {
        // The row is appended first and filled in place; the reference holds only until the next
        // append, which may move the rows.
        PetData& pet = config.PetDatas.emplace_back();
        row.Read("ID", pet.ID)
            .Read("Health", pet.Health)
            .Read("ArrowAtk", pet.ArrowAtk)
            .Read("SwordAtk", pet.SwordAtk)
            .Read("unlockRequired", pet.unlockRequired)
            .ReadObject(
                "ownedEffect",
                [&pet](RowReader& buff) {
                    buff.Read("key", pet.ownedEffect.key).Read("value", pet.ownedEffect.value);
                })
            .Read("battleEffect", pet.battleEffectName)
            .ReadEnum("rarity", pet.rarity, &Common::ParseItemRarity)
            .Read("pet2DImg", pet.pet2DImg)
            .Read("pet3DPrefab", pet.pet3DPrefab);
    });
    root.ReadRows("PetRarityConfigs", [&config](RowReader& row) {
        PetRarityConfig& rarity = config.PetRarityConfigs.emplace_back();
        row.ReadEnum("rarity", rarity.rarity, &Common::ParseItemRarity)
            .Read("ExpCostCoef", rarity.ExpCostCoef)
            .Read("FoodCostCoef", rarity.FoodCostCoef)
            .Read("AbilityCoef", rarity.AbilityCoef);
    });
    return config;
}

}  // namespace Quarn::Game
