// LobbyScreenParts: the lobby scene's small live parts (lobby rules).
#include "content/lobby/LobbyScreenParts.h"

#include "economy/enhance/UIEnhanceGold.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/tables/EnhanceGoldConfig.h"
#include "lobby/reddot/RedDotKeys.h"
#include "lobby/reddot/RedDotManager.h"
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
        auto queueWhenMissing = [save](Lobby::UnlockSys system, bool reached) {
            if (reached &&
                save->SystemLock.GetValueOrDefault(std::string(Lobby::ToString(system))) <= 0) {
                Bus::Send<Bus::UnlockSysQueue>(system);
            }
        };
        queueWhenMissing(Lobby::UnlockSys::GoldUpgrade, true);
        queueWhenMissing(Lobby::UnlockSys::Challenge, save->PassedMode.Value() >= 1);
    }
}

}  // namespace Quarn::Content
