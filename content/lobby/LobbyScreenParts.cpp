// LobbyScreenParts: the lobby scene's small live parts (lobby rules).
#include "content/lobby/LobbyScreenParts.h"

#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/unlock/UnlockEvents.h"
#include "lobby/unlock/UnlockSys.h"

namespace Quarn::Content {

void LobbyRules::OnStart() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    // Coming back from a run: what the run granted is written at once.
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
    if (save != nullptr) {
        // The gold upgrades are the start-up's to queue, after the first run: a fresh account
        // is shown the start button first.
        const bool passed = save->PassedMode.Value() >= 1;
        if (passed && save->SystemLock.GetValueOrDefault(
                          std::string(Lobby::ToString(Lobby::UnlockSys::Challenge))) <= 0) {
            Bus::Send<Bus::UnlockSysQueue>(Lobby::UnlockSys::Challenge);
        }
    }
}

}  // namespace Quarn::Content
