// UITalentDetail: the talent panel's detail view of the selected talent.
#include "economy/talent/UITalentDetail.h"

#include <fmt/format.h>

#include "economy/talent/UITalentItem.h"
#include "engine/ui/Text.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"
#include "run/BuffHelper.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// A level costs one point whatever the talent, so a positive balance is enough. Without a save the
// answer is false.
bool UITalentDetail::IsResourcesEnough() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr && save->TalentPoint.Value() > 0;
}

// Copies the item's config, so later UpdateStatus calls don't need the item. The name is written
// here and not in UpdateStatus, which redraws what depends on the level.
void UITalentDetail::Setup(const UITalentItem& item) {
    m_talentConfig = item.TalentConfig();
    if (m_talentName) {
        m_talentName->SetText("<color=#FDFFA5><b>" +
                              QuarnLocalization::Get(m_talentConfig.talentKey));
    }
    UpdateStatus();
}

// Reads level and points from the save on each call and keeps neither, so it must be called again
// after an upgrade or reset for the view to follow.
void UITalentDetail::UpdateStatus() {
    const int level = UITalentItem::SavedLevel(m_talentConfig.talentKey);
    const int maxLevel = m_talentConfig.maxLevel;
    if (m_level) {
        m_level->SetText(fmt::format("{} / {}", level, maxLevel));
    }
    if (m_cost) {
        m_cost->SetColor(IsResourcesEnough() ? Engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                             : Engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    if (m_lock) {
        m_lock->SetActive(maxLevel <= 0);
    }
    if (m_full) {
        m_full->SetActive(false);
    }
    if (m_upgradeBtn) {
        // With a maxLevel of 5 the button shows at levels 0 to 4 and goes at 5. A talent with
        // maxLevel 0 or less keeps it next to the lock.
        m_upgradeBtn->SetActive(maxLevel <= 0 || level < maxLevel);
    }
    std::string description;
    for (const Game::AbilityBuffData& ability : m_talentConfig.generalAbility) {
        // The config holds the gain of one level: a value of 2 at level 3 shows a total of 6, and
        // the bracket after it shows the 2 that the next level adds.
        description +=
            Game::BuffHelper::GetBuffString(ability.key, ability.value * static_cast<float>(level));
        if (level < maxLevel) {
            description += " <color=#5F5>(" + QuarnLocalization::Get("Lobby_Talent_Upgrade") +
                           ": " +
                           Game::BuffHelper::GetBuffStringWithoutName(ability.key, ability.value) +
                           ")</color>\n";
        } else {
            description +=
                " <color=#FF5>(" + QuarnLocalization::Get("Lobby_Common_FullLevel") + ")</color>\n";
        }
    }
    if (m_talentDescription) {
        m_talentDescription->SetText(description);
    }
    std::string milestones;
    for (const auto& milestone : m_talentConfig.levelAbility) {
        const std::string buff =
            Game::BuffHelper::GetBuffString(milestone.buff.key, milestone.buff.value);
        // A milestone counts as reached at its own level: one set at 5 is grey with a hollow dot
        // at level 4 and white with a filled dot at level 5.
        milestones += level < milestone.level
                          ? fmt::format("<color=#AAAAAA><size=75%>\u25CB<size=100%> LV{}: {}\n",
                                        milestone.level, buff)
                          : fmt::format("<color=#FFFFFF><size=75%>\u25CF<size=100%> LV{}: {}\n",
                                        milestone.level, buff);
    }
    if (m_talentLvEffect) {
        m_talentLvEffect->SetText(milestones);
    }
}

}  // namespace Quarn::Lobby
