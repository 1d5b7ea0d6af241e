// UIEnhanceTalent: the talent panel: the talents, the selected one's detail, points and reset.
#include "economy/talent/UIEnhanceTalent.h"

#include <fmt/format.h>

#include "economy/talent/UITalentDetail.h"
#include "economy/talent/UITalentItem.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "engine/ui/widgets/ToggleGroup.h"
#include "framework/analytics/LogManager.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// Runs the talent panel: selecting a talent, spending points on it and giving them back. Changes
// do not redraw at once; they set m_refresh, and the next OnUpdate redraws everything once,
// however many changes came before it. The saved levels and TalentPoint are the source of what is
// shown, and the total level is summed anew from them. The point listener lives from OnOpenPanel
// to OnClosePanel or OnDestroy, guarded by subscribed_.
void UIEnhanceTalent::OnStart() {
    InitTalents();
    OnSelectTalent(0);
}

void UIEnhanceTalent::InitTalents() {
    for (std::size_t i = 0; i < m_talentItems.size(); ++i) {
        if (UITalentItem* item = m_talentItems[i].Get()) {
            // The index is copied into the callback, so each item keeps its own number after the
            // loop moves on. Only the first item starts selected, matching the OnSelectTalent(0)
            // in OnStart.
            const int index = static_cast<int>(i);
            item->Setup(m_toggleGroup.Get(), i == 0,
                        [this, index](const std::string&) { OnSelectTalent(index); });
        }
    }
}

void UIEnhanceTalent::OnSelectTalent(int selectIdx) {
    // An index out of range keeps the previous selection; with an empty item list even 0 is
    // refused.
    if (selectIdx < 0 || selectIdx >= static_cast<int>(m_talentItems.size())) {
        return;
    }
    m_selectedTalentId = selectIdx;
    UITalentItem* item = m_talentItems[static_cast<std::size_t>(selectIdx)].Get();
    if (item != nullptr && m_talentDetail) {
        m_talentDetail->Setup(*item);
    }
}

void UIEnhanceTalent::OnOpenPanel() {
    // The flag stops a second opening without a close from adding the listener twice. It stays
    // false when there is no save, so a later opening tries again.
    if (!subscribed_) {
        if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
            save->TalentPoint.OnValueUpdated.Add(this,
                                                 &UIEnhanceTalent::TalentPoint_OnValueUpdated);
            subscribed_ = true;
        }
    }
    m_refresh = true;
}

void UIEnhanceTalent::OnClosePanel() {
    Unsubscribe();
}

void UIEnhanceTalent::OnDestroy() {
    Unsubscribe();
    UIPanel::OnDestroy();
}

void UIEnhanceTalent::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    // Cleared before the save is looked up, so the panel counts as unsubscribed even when no save
    // is left. OnDestroy after OnClosePanel then finds nothing to do.
    subscribed_ = false;
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->TalentPoint.OnValueUpdated.Remove(this, &UIEnhanceTalent::TalentPoint_OnValueUpdated);
    }
}

void UIEnhanceTalent::TalentPoint_OnValueUpdated(int) {
    m_refresh = true;
}

void UIEnhanceTalent::OnUpdate() {
    if (m_refresh) {
        Redraw();
    }
}

void UIEnhanceTalent::Redraw() {
    // Cleared before the work, so a change reported during the redraw sets it again and is drawn
    // on the next update.
    m_refresh = false;
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (m_talentPointText) {
        m_talentPointText->SetText(std::to_string(save != nullptr ? save->TalentPoint.Value() : 0));
    }
    if (m_talentDetail) {
        m_talentDetail->UpdateStatus();
    }
    // Starts from zero on every redraw; otherwise levels would pile up on the last total. Saved
    // levels of 3, 0 and 2 give 5.
    m_totalLevel = 0;
    for (const auto& ref : m_talentItems) {
        if (UITalentItem* item = ref.Get()) {
            item->UpdateStatus();
            m_totalLevel += UITalentItem::SavedLevel(item->TalentConfig().talentKey);
        }
    }
    if (m_talentLevel) {
        m_talentLevel->SetText(
            fmt::format("{}: Lv {}", QuarnLocalization::Get("Talent_YourLevel"), m_totalLevel));
    }
    if (m_talentButtonLevel) {
        m_talentButtonLevel->SetText(std::to_string(m_totalLevel));
    }
    Bus::Send<Bus::UpdateRedDot>(std::string("Enhance"));
}

void UIEnhanceTalent::OnTalentUpgrade() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || m_selectedTalentId < 0 ||
        m_selectedTalentId >= static_cast<int>(m_talentItems.size())) {
        return;
    }
    UITalentItem* item = m_talentItems[static_cast<std::size_t>(m_selectedTalentId)].Get();
    if (item == nullptr) {
        return;
    }
    const Game::TalentConfig& talent = item->TalentConfig();
    // Creates the record at level 0 even if no upgrade follows.
    if (!save->Talents.ContainsKey(talent.talentKey)) {
        save->Talents.Set(talent.talentKey, 0);
    }
    int level = save->Talents.GetValueOrDefault(talent.talentKey, 0);
    // Both conditions must hold: with maxLevel 5, level 4 and 1 point, the talent goes to 5 and
    // the points to 0; a further call changes neither.
    if (level < talent.maxLevel && save->TalentPoint.Value() > 0) {
        save->TalentPoint = save->TalentPoint.Value() - 1;
        ++level;
        save->Talents.Set(talent.talentKey, level);
        // Set here as well as by the point listener, so the new level is drawn even if the panel
        // holds no subscription.
        m_refresh = true;
    }
    Log::LogManager::Instance()->SendTalentEnhanceLog(talent.talentKey, level);
}

void UIEnhanceTalent::OnTalentReset() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    for (const auto& ref : m_talentItems) {
        UITalentItem* item = ref.Get();
        // Talents without a record are skipped, so a reset does not create records for them.
        if (item == nullptr || !save->Talents.ContainsKey(item->TalentConfig().talentKey)) {
            continue;
        }
        const std::string& key = item->TalentConfig().talentKey;
        const int level = save->Talents.GetValueOrDefault(key, 0);
        // A damaged record's negative level gives nothing back and takes nothing away.
        if (level > 0) {
            // One point comes back per level, mirroring the price of an upgrade: with 1 point left
            // and levels 3 and 2, the reset ends at 6 points.
            save->TalentPoint = save->TalentPoint.Value() + level;
        }
        // Zeroing the level after the refund keeps a second reset from paying the same points
        // again.
        save->Talents.Set(key, 0);
    }
    m_refresh = true;
    if (Engine::Toggle* first = m_defaultToggle.Get()) {
        first->SetIsOn(true);
    }
    // Called directly as well, so the detail returns to the first talent even when no default
    // toggle is set.
    OnSelectTalent(0);
}

void UIEnhanceTalent::OnClickTotalLevel() {
    Dialog::DialogManager::Instance()->Show(QuarnLocalization::Get("Talent_LevelBonus"), "",
                                            [](Dialog::UIDialog* dialog) {
                                                if (dialog != nullptr) {
                                                    dialog->ClosePanel();
                                                }
                                            });
}

}  // namespace Quarn::Lobby
