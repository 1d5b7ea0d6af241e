// EnhanceGoldPanel: the result of one gold enhancement, old and new value side by side.
#include "economy/enhance/EnhanceGoldPanel.h"

#include <fmt/format.h>

#include "economy/enhance/EnhanceGoldItem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Lobby {

// Shows what one enhancement changed and, once closed, requests the system unlocks it may have
// earned. The caller fills it with Setup and SetupIcon and then opens it. Opening sets shown_ and
// closing clears it, which lets OnDisable tell a panel that was left open from one already
// closing. AfterClosePanel then works from the current save alone, not from the values on display.
void EnhanceGoldPanel::Setup(const std::string& itemName, int itemLv, int maxLv,
                             float originalValue, float newValue, const std::string& unit) {
    if (EnhanceGoldItem* tile = m_enhanceGoldItem.Get()) {
        tile->Setup(itemName, itemLv, maxLv, {});
    }
    if (Engine::Text* text = m_newValue.Get()) {
        text->SetText(fmt::format("+{}{}", newValue, unit));
    }
    // Level 1 has no earlier value to compare with, so the old value and the arrow are hidden and
    // only the new value stays.
    const bool first = itemLv == 1;
    if (Engine::Text* text = m_oldValue.Get()) {
        text->GetSceneObject().SetActive(!first);
        if (!first) {
            text->SetText(fmt::format("+{}{}", originalValue, unit));
            // Its width follows its text now, not at the frame's layout.
            if (auto* rect = text->GetSceneObject().GetComponent<Engine::RectTransform>()) {
                Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
            }
        }
    }
    if (Engine::SceneObject* arrow = m_midArrow.Get()) {
        arrow->SetActive(!first);
    }
}

void EnhanceGoldPanel::SetupIcon(const EnhanceGoldItem& item) {
    if (EnhanceGoldItem* tile = m_enhanceGoldItem.Get()) {
        tile->CopySprite(item);
    }
}

// The IsDestroy check keeps an object being destroyed from starting a close.
void EnhanceGoldPanel::OnDisable() {
    UI::UIPanel::OnDisable();
    // Its own close deactivates it too: only a panel left open closes here.
    if (shown_ && !IsDestroy()) {
        ClosePanel();
    }
}

void EnhanceGoldPanel::OnOpenPanel() {
    shown_ = true;
}

void EnhanceGoldPanel::OnClosePanel() {
    shown_ = false;
}

// Sends requests only; SystemLock is read here and not written, so a request repeats at the next
// close while its entry is still 0.
void EnhanceGoldPanel::AfterClosePanel() {
    if (!Main::PlayState::IsExist()) {
        return;
    }
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    if (save->SystemLock.GetValueOrDefault("Talent") == 0 && save->TalentPoint.Value() >= 1) {
        Bus::Send<Bus::UnlockSys>(UnlockSys::Talent);
    }
    // A nonzero entry means there is nothing left to request, and the total level need not be
    // summed.
    if (save->SystemLock.GetValueOrDefault("Flag") != 0) {
        return;
    }
    // The bound is inclusive: a total level of 19 sends nothing, 20 sends the request.
    if (Game::EnhanceGoldConfig::TotalLevel(*save) >= 20) {
        Bus::Send<Bus::UnlockSys>(UnlockSys::Flag);
    }
}

}  // namespace Quarn::Lobby
