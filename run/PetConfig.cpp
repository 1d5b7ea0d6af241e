// PetConfig: the catalogue of every pet, the rarity rows and the deploy slots' unlock levels.
#include "run/PetConfig.h"

#include "engine/core/Log.h"
#include "framework/config/ItemColor.h"
#include "framework/tables/RowReader.h"
#include "framework/text/QuarnLocalization.h"
#include "scrolls/ScrollContainer.h"

namespace Quarn::Game {

using Localization::QuarnLocalization;

std::string PetConfig::PetData::GetLocalizationName(bool withColor) const {
    std::string name = QuarnLocalization::Get("Pet_" + ID);
    if (!withColor) {
        return name;
    }
    return "<color=#" + Item::ItemColor::RarityColorHex(rarity) + ">" + name + "</color>";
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

void PetConfig::LinkBattleEffects(const ScrollContainer& catalogue) {
    for (PetData& pet : PetDatas) {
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
