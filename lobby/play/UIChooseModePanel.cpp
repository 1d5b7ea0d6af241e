// UIChooseModePanel: the chapter chooser of the play button.
#include "lobby/play/UIChooseModePanel.h"

#include "engine/core/Log.h"
#include "framework/config/ResourcesManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/save/GameSave.h"
#include "lobby/play/UIGameModeItem.h"

namespace Quarn::UI {

// Builds the chapter cells on each opening and hands the picked mode to the stored callback.
// Prepare must run before the panel opens, because OnOpenPanel outlines the stored mode once the
// cells exist; the OpenPanel taking a mode and a callback does both in that order. Each cell
// reports its pick to OnPick, which calls the callback, moves the outline and closes the panel.
void UIChooseModePanel::Prepare(Main::GameMode mode, std::function<void(Main::GameMode)> callback) {
    curGameMode = mode;
    clickItemCallback = std::move(callback);
}

Engine::Task<void> UIChooseModePanel::OpenPanel(Main::GameMode mode,
                                                std::function<void(Main::GameMode)> callback) {
    Prepare(mode, std::move(callback));
    return UIPanel::OpenPanel();
}

void UIChooseModePanel::OnOpenPanel() {
    // The old cells go before the checks below, so an opening that fails there leaves an empty
    // list and not outdated cells.
    for (auto it = curGameModeBtns.rbegin(); it != curGameModeBtns.rend(); ++it) {
        if (Lobby::UIGameModeItem* item = it->Get()) {
            item->GetSceneObject().Destroy();
        }
    }
    curGameModeBtns.clear();
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const int passed = save != nullptr ? save->PassedMode.Value() : 0;
    const Main::GameModeSetting* modes = Res::ResourcesManager::IsExist()
                                             ? Res::ResourcesManager::Instance()->GameModeSetting()
                                             : nullptr;
    Engine::SceneObject* root = gameModeItemRoot.Get();
    if (modes == nullptr || root == nullptr || !gameModeItemTemplate) {
        Engine::Log::Error("UIChooseModePanel: no mode table or no item template");
        return;
    }
    const std::vector<Main::GameMode> all = modes->GetAllGameMode();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Lobby::UIGameModeItem& item = gameModeItemTemplate(*root);
        // Passing a chapter opens the next one: with passed at 2, the cells at index 0, 1 and 2
        // can be played. Without a save passed is 0 and just the first is open. The callback holds
        // this panel's address, so a cell must not report a pick after the panel is gone.
        item.Init(
            all[i], modes->GetModeLargeIcon(all[i]),
            [this](Main::GameMode picked) { OnPick(picked); }, passed >= static_cast<int>(i));
        curGameModeBtns.emplace_back(&item);
    }
    UpdateMark(curGameMode);
}

void UIChooseModePanel::UpdateMark(Main::GameMode mode) {
    for (const auto& ref : curGameModeBtns) {
        if (Lobby::UIGameModeItem* item = ref.Get()) {
            item->MarkCurMode(mode);
        }
    }
}

void UIChooseModePanel::OnPick(Main::GameMode mode) {
    // The callback is optional; without one a pick still moves the outline and closes the panel.
    if (clickItemCallback) {
        clickItemCallback(mode);
    }
    UpdateMark(mode);
    ClosePanel();
}

}  // namespace Quarn::UI
