// PlayerData: filling the sheet from the save's gold enhancement and talents.
#include "engine/core/Log.h"
#include "framework/config/ResourcesManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "framework/tables/TalentConfig.h"
#include "run/GameManager.h"
#include "run/PlayerData.h"

namespace Quarn::Game {

using TalentList = std::vector<std::shared_ptr<const TalentConfig>>;

// Fills the sheet by turning two saved lists of keys and levels into calls of GetBuffValue. A gold
// level is first multiplied by the unit the table gives for its key, while a talent level goes on
// unscaled together with the talent list. GetTalent breaks such a level down into ability buffs
// and feeds them back through GetBuffValue. The fills that take only the save do nothing without a
// play state.
PlayerData::PlayerData(const Common::GameSave& save) {
    Init(save);
}

void PlayerData::Init(const Common::GameSave& save) {
    ResetValue();
    InitEnhanceGold(save);
    InitEnhanceTalent(save);
}

void PlayerData::InitEnhanceGold(const Common::GameSave& save) {
    if (Main::PlayState::IsExist() && Res::ResourcesManager::IsExist()) {
        InitEnhanceGold(save, Res::ResourcesManager::Instance()->EnhanceGoldConfig());
    }
}

void PlayerData::InitEnhanceGold(const Common::GameSave& save, const EnhanceGoldConfig* table) {
    if (table == nullptr) {
        return;
    }
    const auto& levels = save.EnhanceGold;
    // Keys and values are parallel lists, so the loop stops at the shorter one and an entry
    // without its partner is ignored.
    for (std::size_t i = 0; i < levels.keyList.size() && i < levels.valueList.size(); ++i) {
        const std::string& name = levels.keyList[i];
        const float level = static_cast<float>(levels.valueList[i]->Value());
        // With a unit of 2.5, level 3 passes on 7.5. The talent list is left empty because this
        // value is already a finished amount.
        GetBuffValue(name, table->FindAbilityUnit(name) * level, {});
    }
}

void PlayerData::InitEnhanceTalent(const Common::GameSave& save) {
    if (Main::PlayState::IsExist()) {
        InitEnhanceTalent(save, GameManager::TalentConfigs());
    }
}

void PlayerData::InitEnhanceTalent(const Common::GameSave& save, const TalentList& talents) {
    const auto& levels = save.Talents;
    for (std::size_t i = 0; i < levels.keyList.size() && i < levels.valueList.size(); ++i) {
        GetBuffValue(levels.keyList[i], levels.valueList[i]->Value(), talents);
    }
}

void PlayerData::GetBuffValue(std::string_view key, BuffValue value) {
    GetBuffValue(key, value, GameManager::TalentConfigs());
}

void PlayerData::GetTalent(std::string_view key, BuffValue level, const TalentList& talents) {
    // The level must be held as a 32-bit integer: a float, even a whole one such as 3.0, gives
    // null here and the talent adds nothing.
    const auto* whole = std::get_if<std::int32_t>(&level);
    if (whole == nullptr) {
        Engine::Log::Error("PlayerData: talent '{}' needs a 32-bit integer level", key);
        return;
    }
    for (const auto& talent : talents) {
        if (talent == nullptr || talent->talentKey != key) {
            continue;
        }
        for (const AbilityBuffData& ability : talent->generalAbility) {
            // General abilities grow with the level: a value of 0.5 at level 4 passes on 2.0.
            GetBuffValue(ability.key, ability.value * static_cast<float>(*whole), talents);
        }
        for (const auto& milestone : talent->levelAbility) {
            // Milestones add up and aren't scaled: at level 5, those for levels 3 and 5 both apply
            // in full, and one for level 10 doesn't.
            if (milestone.level <= *whole) {
                GetBuffValue(milestone.buff.key, milestone.buff.value, talents);
            }
        }
        // Only the first talent with this key counts; later duplicates are never reached.
        return;
    }
}

}  // namespace Quarn::Game
