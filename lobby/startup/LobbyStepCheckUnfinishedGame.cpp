// LobbyStepCheckUnfinishedGame: offers to resume the run the player left unfinished.
#include "lobby/startup/LobbyStepCheckUnfinishedGame.h"

#include <vector>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/dialogs/DialogButtonSetting.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/FileSavedData.h"
#include "framework/save/GameSave.h"
#include "framework/text/QuarnLocalization.h"

namespace Quarn::Lobby {

using Localization::QuarnLocalization;

// Holds the start-up sequence until the offer is answered. The buttons report back only through
// isOpen, which Confirm and Cancel clear and the wait at the end watches.
Engine::Task<void> LobbyStepCheckUnfinishedGame::Execute(Engine::CancellationToken token) {
    if (token.IsCancelled()) {
        co_return;
    }
    isOpen = false;
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save != nullptr && save->IngameRecord != nullptr) {
        // Raised before the dialog is shown, because Confirm and Cancel ignore a press while it is
        // false.
        isOpen = true;
        std::vector<Dialog::DialogButtonSetting> buttons;
        buttons.emplace_back(
            QuarnLocalization::Get("Common_No"),
            [this](Dialog::UIDialog* dialog) {
                Cancel();
                dialog->ClosePanel();
            },
            BuyButton::ButtonColor::Red);
        buttons.emplace_back(
            QuarnLocalization::Get("Common_Yes"),
            [this](Dialog::UIDialog* dialog) {
                dialog->ClosePanel();
                Confirm();
            },
            BuyButton::ButtonColor::Green);
        Engine::Task<Dialog::UIDialog*> shown = Dialog::DialogManager::Instance()->Show(
            QuarnLocalization::Get("Save_FindRecord_Title"),
            QuarnLocalization::Get("Save_FindRecord_Content"), std::move(buttons));
        co_await shown;
    }
    // Showing the dialog does not wait for an answer; this does. With no recorded run isOpen is
    // already false, so the condition holds from the start.
    auto answered = Engine::WaitUntil([this] { return !isOpen; }, token);
    co_await answered;
}

void LobbyStepCheckUnfinishedGame::Confirm() {
    // One answer per offer: a second press must not start the run twice.
    if (!isOpen) {
        return;
    }
    // Cleared before the checks below, so the waiting step is released even when the run cannot be
    // started. In those cases resumed stays false and the lobby goes on with its remaining steps.
    isOpen = false;
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || save->IngameRecord == nullptr) {
        Engine::Log::Error("LobbyStepCheckUnfinishedGame: the unfinished run is gone");
        return;
    }
    if (app_ == nullptr) {
        Engine::Log::Error("LobbyStepCheckUnfinishedGame: no app root to resume the run on");
        return;
    }
    // StartLobbyProcess reads this after the step and ends the visit there, without the later
    // steps, the save or the backup.
    resumed = true;
    // The record is handed over before PlayGame so that it is in place when the run starts.
    app_->SetFileSavedData(save->IngameRecord);
    app_->PlayGame(save->IngameRecord->Mode, -1);
}

// Shares the isOpen guard with Confirm, so whichever answer comes first wins and the other does
// nothing.
void LobbyStepCheckUnfinishedGame::Cancel() {
    if (!isOpen) {
        return;
    }
    isOpen = false;
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        save->IngameRecord = nullptr;
    }
    // The app root can hold the record as well, so it is cleared there too; dropping it from the
    // save alone would leave that reference behind.
    if (app_ != nullptr) {
        app_->SetFileSavedData(nullptr);
    }
    // Written at once: a refused run must not be offered again after a crash.
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
}

}  // namespace Quarn::Lobby
