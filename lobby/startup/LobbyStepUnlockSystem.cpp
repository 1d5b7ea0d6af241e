// LobbyStepUnlockSystem: queues the systems whose distance the player has reached.
#include "lobby/startup/LobbyStepUnlockSystem.h"

#include "engine/async/Awaitables.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/startup/ChapterDistance.h"
#include "lobby/unlock/UnlockEvents.h"

namespace Quarn::Lobby {

// Holds a table of systems, each with a chapter and a distance, and at each run sends
// UnlockSysQueue for the ones reached but not yet open. Execute only reads the save, comparing the
// best score of the chapter's mode with a distance limited to the chapter's length. The order of
// the rows is the order of the queue.
LobbyStepUnlockSystem::LobbyStepUnlockSystem()
    : unlockLevelConditions{{UnlockSys::GoldUpgrade, 1, 1}, {UnlockSys::Store, 1, 10},
                            {UnlockSys::VIPCard, 1, 10},    {UnlockSys::Challenge, 1, 20},
                            {UnlockSys::Rank, 1, 20},       {UnlockSys::BlackMarket, 1, 30},
                            {UnlockSys::Quest, 1, 25},      {UnlockSys::OfflineIncome, 1, 35},
                            {UnlockSys::FastPlay, 1, 40},   {UnlockSys::ChapterRewards, 1, 15},
                            {UnlockSys::Pet, 1, 25}} {}

std::string LobbyStepUnlockSystem::ModeNameOf(int chapter) {
    return ChapterModeName(chapter);
}

// For a chapter of 30 levels a distance of 40 becomes 30, so the system can still be reached; a
// distance of 20 stays 20.
int LobbyStepUnlockSystem::DistanceToReach(const Condition& condition) {
    return ReachableDistance(condition.chapter, condition.distance);
}

Engine::Task<void> LobbyStepUnlockSystem::Execute(Engine::CancellationToken token) {
    if (token.IsCancelled()) {
        co_return;
    }
    if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
        for (const Condition& condition : unlockLevelConditions) {
            const std::string name(ToString(condition.system));
            // A system missing from SystemLock counts as closed, and a mode never played scores 0.
            // With a best of 20 in a long first chapter and nothing open, GoldUpgrade, Store,
            // VIPCard, Challenge, Rank and then ChapterRewards are queued: the last needs only 15
            // but stands later in the table.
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
