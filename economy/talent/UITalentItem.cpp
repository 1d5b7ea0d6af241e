// UITalentItem: one talent's toggle on the talent panel: its level and its requirement lock.
#include "economy/talent/UITalentItem.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

int UITalentItem::SavedLevel(const std::string& talentKey) {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr ? save->Talents.GetValueOrDefault(talentKey, 0) : 0;
}

void UITalentItem::Setup(Engine::ToggleGroup* toggleGroup, bool isOn,
                         std::function<void(const std::string&)> onSelect) {
    if (Engine::Toggle* toggle = m_toggle.Get()) {
        toggle->SetGroup(toggleGroup);
        // Set silently, so that building the panel doesn't run OnSelected and report a choice
        // nobody made. The selection mark must therefore be set by hand below.
        toggle->SetIsOnWithoutNotify(isOn);
        // Setup may run again on the same item. Without this flag the handler would be added a
        // second time and one click would report the talent twice.
        if (!bound_) {
            toggle->onValueChanged.Add(this, &UITalentItem::OnSelected);
            bound_ = true;
        }
    }
    if (m_selected) {
        m_selected->SetActive(isOn);
    }
    onSelectTalent = std::move(onSelect);
    UpdateStatus();
}

void UITalentItem::UpdateStatus() {
    const int level = SavedLevel(m_talentConfig.talentKey);
    if (!m_talentConfig.requirementTalent.empty()) {
        const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
        const bool has =
            save != nullptr && save->Talents.ContainsKey(m_talentConfig.requirementTalent);
        // The required talent needs an entry in the save as well as the level. With
        // requirementLevel 3, a saved level of 2 locks and 3 opens; a missing entry locks even if
        // requirementLevel is 0.
        SetLock(!has ||
                SavedLevel(m_talentConfig.requirementTalent) < m_talentConfig.requirementLevel);
    }
    if (m_level) {
        m_level->SetText(fmt::format("{} / {}", level, m_talentConfig.maxLevel));
    }
}

void UITalentItem::SetLock(bool isLock) {
    locked_ = isLock;
    if (m_lock) {
        m_lock->SetActive(isLock);
    }
    if (m_level) {
        m_level->SetColor(isLock ? Engine::Color{0.5f, 0.5f, 0.5f, 1.0f}
                                 : Engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    if (isLock && m_lockText) {
        std::string text = QuarnLocalization::Get("Talent_Lock_Desc");
        // The translated text is itself the format string, so a bad placeholder in it shows up
        // only at run time, as an exception. The assignment is then never reached and the
        // unformatted text is shown.
        try {
            text = fmt::format(fmt::runtime(text),
                               QuarnLocalization::Get(m_talentConfig.requirementTalent),
                               m_talentConfig.requirementLevel);
        } catch (const fmt::format_error&) {
        }
        m_lockText->SetText(text);
    }
}

// The toggle reports both directions. The mark follows each of them, but only switching on is
// passed to the panel, so the item losing the selection doesn't report itself as chosen.
void UITalentItem::OnSelected(bool isSelected) {
    if (m_selected) {
        m_selected->SetActive(isSelected);
    }
    if (isSelected && onSelectTalent) {
        onSelectTalent(m_talentConfig.talentKey);
    }
}

}  // namespace Quarn::Lobby
