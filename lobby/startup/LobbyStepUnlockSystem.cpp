// LobbyStepUnlockSystem: queues the systems whose distance the player has reached.
#include "lobby/startup/LobbyStepUnlockSystem.h"

#include <algorithm>
#include <optional>

#include "engine/async/Awaitables.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/save/GameSave.h"
#include "framework/vocab/GameMode.h"
#include "lobby/unlock/UnlockEvents.h"

namespace Quarn::Lobby {

LobbyStepUnlockSystem::LobbyStepUnlockSystem()
    : unlockLevelConditions{{UnlockSys::GoldUpgrade, 1, 1}, {UnlockSys::Store, 1, 10},
                            {UnlockSys::VIPCard, 1, 10},    {UnlockSys::Challenge, 1, 20},
                            {UnlockSys::Rank, 1, 20},       {UnlockSys::BlackMarket, 1, 30},
                            {UnlockSys::Quest, 1, 25},      {UnlockSys::OfflineIncome, 1, 35},
                            {UnlockSys::FastPlay, 1, 40},   {UnlockSys::ChapterRewards, 1, 15},
                            {UnlockSys::Pet, 1, 25}} {}

std::string LobbyStepUnlockSystem::ModeNameOf(int chapter) {
    switch (chapter) {
        case 1:
            return "Normal";
        case 2:
            return "Hard";
        case 3:
            return "Hell";
        default:
            return "C" + std::to_string(chapter);
    }
}

int LobbyStepUnlockSystem::DistanceToReach(const Condition& condition) {
    // A distance beyond the chapter's last level could never be reached: finishing the chapter
    // is what opens such a system.
    const Main::GameModeSetting* modes = Res::ResourcesManager::IsExist()
                                             ? Res::ResourcesManager::Instance()->GameModeSetting()
                                             : nullptr;
    const std::optional<Main::GameMode> mode = Main::ParseGameMode(ModeNameOf(condition.chapter));
    const Main::GameModeData* data = modes != nullptr && mode ? modes->GetModeData(*mode) : nullptr;
    if (data == nullptr || data->modeLength <= 0) {
        return condition.distance;
    }
    return std::min(condition.distance, data->modeLength);
}

Engine::Task<void> LobbyStepUnlockSystem::Execute(Engine::CancellationToken token) {
    if (token.IsCancelled()) {
        co_return;
    }
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        for (const Condition& condition : unlockLevelConditions) {
            const std::string name(ToString(condition.system));
            if (save->SystemLock.GetValueOrDefault(name, 0) != 0 ||
                save->StageBestScore.GetValueOrDefault(ModeNameOf(condition.chapter), 0) <
                    DistanceToReach(condition)) {
                continue;
            }
            Bus::Send<Bus::UnlockSysQueue>(condition.system);
        }
    }
    auto frame = Engine::NextFrame(token);
    co_await frame;
}

}  // namespace Quarn::Lobby
