// UIScrollPresetManager: the scroll book's preset tabs.
#include "lobby/scrollbook/UIScrollPresetManager.h"

#include "engine/core/Log.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/scrollbook/UIScrollPresetOption.h"
#include "scrolls/core/ScrollBookPresetEvents.h"
#include "scrolls/core/ScrollBookPresetRules.h"

namespace Quarn::Lobby {

void UIScrollPresetManager::OnStart() {
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (UIScrollPresetOption* option = options[i].Get()) {
            const int index = static_cast<int>(i);
            // The index is captured by value, so each tab keeps its own number after the loop
            // moves on. The callback also holds this, so the manager must live as long as its tabs
            // can be pressed.
            option->Init(index, [this, index] { OnClickOption(index); });
        }
    }
    // Comes before the selection below, because OnClickOption refuses an index that has no preset
    // in the save.
    CheckPreset(static_cast<int>(options.size()));
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        // Reading the selection checks it: a damaged index falls back to preset 0.
        Game::ScrollBook::SelectedPreset(*save);
        OnClickOption(save->ScrollBook_Preset_CurrentIdx.Value());
    }
}

void UIScrollPresetManager::CheckPreset(int optionCnt) {
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->SetupScrollBookPresets(optionCnt);
    }
}

void UIScrollPresetManager::OnClickOption(int index) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    // The sign is tested before the cast, since -1 as an unsigned number would be huge. A refused
    // index leaves the marks and the stored selection as they were.
    if (index < 0 || static_cast<std::size_t>(index) >= save->ScrollBook_Preset.size()) {
        Engine::Log::Error("[UIScrollPresetManager] there is no preset {}", index);
        return;
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (UIScrollPresetOption* option = options[i].Get()) {
            option->OnSelect(static_cast<int>(i) == index);
        }
    }
    // Stored before UpdateSlots sends its event, so listeners that read the selected preset find
    // the new one.
    save->ScrollBook_Preset_CurrentIdx.SetValue(index);
    UpdateSlots();
}

void UIScrollPresetManager::UpdateSlots() {
    Bus::Send<Bus::ScrollBook_RefreshAllEquipSlot>();
}

}  // namespace Quarn::Lobby
