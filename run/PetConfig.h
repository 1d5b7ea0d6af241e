// PetConfig: the catalogue of every pet, the rarity rows and the deploy slots' unlock levels.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/config/IItemData.h"
#include "framework/config/ItemRarity.h"
#include "framework/tables/TableSource.h"
#include "framework/vocab/AbilityBuffData.h"

namespace Quarn::Common {
class GameSave;
}  // namespace Quarn::Common

namespace Quarn::Game {

class BaseGameScroll;
class ScrollContainer;

/// The pet configuration asset, loaded once at login and read by the run, the pet scrolls and
/// the lobby's pet panels: every pet row in catalogue order, one row per rarity with its cost
/// and growth coefficients, and per deploy slot the pet-draw level from which it opens.
/// Read-only after loading.
///
/// A pet's battle effect is a scroll asset of the scroll catalogue. The authored file names it
/// by its catalogue name; LinkBattleEffects points each row at the catalogue's own asset, so
/// that a scroll and a pet row can be matched by asset identity.
class PetConfig {
public:
    /// One pet; shown in item views through the item display interface.
    class PetData : public Common::IItemData {
    public:
        std::string ID;       // key of the save's pet tables, of "Pet_"/"PetDesc_" texts and slots
        float Health = 0.0f;  // bonuses at level 1
        float ArrowAtk = 0.0f;        // NormalAtk_ExtraDmg
        float SwordAtk = 0.0f;        // Skill_ExtraDmg
        bool unlockRequired = false;  // listed in the lobby only once owned
        AbilityBuffData ownedEffect;  // bonus for owning the pet, scaled by its level
        std::shared_ptr<const BaseGameScroll> battleEffect;  // none until linked, or none at all
        std::string battleEffectName;  // the authored catalogue name of the battle effect
        Common::ItemRarity rarity = Common::ItemRarity::Normal;
        std::string pet2DImg;     // the icon's sprite key
        std::string pet3DPrefab;  // the model's template key

        /// The localized "Pet_" + ID; with withColor wrapped in the rarity's text colour.
        std::string GetLocalizationName(bool withColor) const override;
        /// The localized "PetDesc_" + ID.
        std::string GetDescription() const override;
        /// pet2DImg.
        std::string GetIcon() const override;
        /// rarity.
        Common::ItemRarity GetItemRarity() const override;
        /// The text colour of the scroll kind named like the rarity, as RRGGBBAA.
        std::string GetRarityColorHex() const;
        /// The deploy slot (0, 1 or 2, looked at in that order) holding this pet in the save,
        /// or -1 when it is deployed in none.
        int GetEquipSlotID(const Common::GameSave& save) const;
        /// The value of the battle effect's key ability after steps skill steps (its base and
        /// one increase a step), as the ability's text without its name; none without a
        /// battle effect.
        std::optional<std::string> GetSkillValueText(std::int32_t steps) const;
    };

    /// The cost and growth coefficients of one rarity.
    struct PetRarityConfig {
        Common::ItemRarity rarity = Common::ItemRarity::Normal;
        float ExpCostCoef = 0.0f;
        float FoodCostCoef = 0.0f;
        float AbilityCoef = 0.0f;  // growth of the stats per level
    };

    std::vector<std::int32_t> PetSlotUnlockLevel;
    std::vector<PetData> PetDatas;
    std::vector<PetRarityConfig> PetRarityConfigs;

    /// The first pet whose ID equals petId exactly, or null.
    const PetData* GetPet(std::string_view petId) const;
    /// The first rarity row of rarity, or null.
    const PetRarityConfig* GetRarityConfig(Common::ItemRarity rarity) const;

    /// Food to take a pet of that rarity up from level (at least 1).
    std::int32_t GetPetUpgradeRequireFood(int level, Common::ItemRarity rarity) const;
    /// Pet experience to take a pet of that rarity up from level (at least 1).
    std::int32_t GetPetUpgradeRequireExp(int level, Common::ItemRarity rarity) const;
    /// The steps' sums from max(fromLevel, 0) up to toLevel; 0 when fromLevel >= toLevel.
    std::int64_t GetPetUpgradeTotalExp(int fromLevel, int toLevel, Common::ItemRarity rarity) const;
    std::int64_t GetPetUpgradeTotalFood(int fromLevel, int toLevel,
                                        Common::ItemRarity rarity) const;

    /// Points each row's battleEffect at the asset of the first catalogue entry named by its
    /// battleEffectName (none for an empty name); a name the catalogue lacks is a console error
    /// and leaves the row without a battle effect.
    void LinkBattleEffects(const ScrollContainer& catalogue);

    /// Reads the asset from its file's document, noting what it skips (battle effects stay
    /// unlinked).
    static PetConfig Load(const nlohmann::ordered_json& document, TableSource& source);
};

}  // namespace Quarn::Game
