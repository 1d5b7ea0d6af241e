// LobbyEvent: brings the record up to date at each lobby entry and runs the start-up steps.
#include "lobby/startup/LobbyEvent.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "economy/QuestManager.h"
#include "engine/core/Log.h"
#include "framework/analytics/LogManager.h"
#include "framework/config/ResourcesManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/playstate/GameModeSetting.h"
#include "framework/save/GameSave.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Lobby {

namespace {

using Log::CustomEventID;

// Overwrites the player name at each lobby entry while the account's id is on the banned list, so
// a rename lasts only until the next entry.
constexpr const char* kBannedName = "Dozpe8416";

void LogEvent(CustomEventID id) {
    Log::LogManager::Instance()->LogCustomEvent(id);
}

// Turns an absent text into an empty one, so the error message and the banned-list lookup can use
// an id or name that was never set.
std::string Text(const Framework::NullableText& text) {
    return text.value_or(std::string());
}

}  // namespace

// Works on the current save in memory and writes nothing itself; StartLobbyProcess saves after its
// steps. Without a save it logs an error and changes nothing.
void LobbyEvent::FixRecord() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        Engine::Log::Error("LobbyEvent: the lobby has no save to bring up to date");
        return;
    }
    auto& lifetime = save->LifetimeLog;
    // The list entry is what makes the event once-only: it is logged when the entry is missing and
    // skipped on later entries.
    if (std::find(lifetime.begin(), lifetime.end(), "FirstEnterLobby") == lifetime.end()) {
        LogEvent(CustomEventID::FirstEnterLobby);
        lifetime.emplace_back("FirstEnterLobby");
    }
    LogEvent(CustomEventID::EnterLobby);
    QuarnQuest::QuestManager::Instance()->AddDailyQuestGoal();
    ResetBestRecord();
    const std::int64_t gold = save->Currency_Gold.Value();
    if (gold < 0) {
        // Sent before the repair, with the amount read beforehand, so the message carries the
        // negative balance and not the corrected one.
        Bus::Send<Bus::NotifyDiscord_Error>(
            fmt::format("Gold Error. Gold: {}, UserID: {}, Name: {}", gold,
                        Text(save->UserID.Value()), Text(save->PlayerName.Value())));
        // Adding the negated balance brings it to exactly zero: at -250 this adds 250. A balance
        // of zero or more is left alone.
        save->Currency_Gold.Add(-gold, Log::ResourceReason::IdleIncome);
    }
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    // Until a remote configuration is there, nobody counts as banned and the name stays as it is.
    if (config != nullptr) {
        const auto& banned = config->banned_nickname_id();
        if (std::find(banned.begin(), banned.end(), Text(save->UserID.Value())) != banned.end()) {
            save->PlayerName.SetValue(std::string(kBannedName));
        }
    }
}

// Does nothing without a save or the mode settings. The existence check comes first so that
// Instance() is called only on a manager that is already there.
void LobbyEvent::ResetBestRecord() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    const Main::GameModeSetting* modes = Res::ResourcesManager::IsExist()
                                             ? Res::ResourcesManager::Instance()->GameModeSetting()
                                             : nullptr;
    if (save == nullptr || modes == nullptr) {
        return;
    }
    for (int value = 0; value < Main::GameModeCount; ++value) {
        const auto mode = static_cast<Main::GameMode>(value);
        const std::string name = Main::ToString(mode);
        const Main::GameModeData* data = modes->GetModeData(mode);
        // Modes without settings or without a stored score are passed over, so the clamp adds no
        // zero entries for modes that have no score yet.
        if (data == nullptr || !save->StageBestScore.ContainsKey(name)) {
            continue;
        }
        // Only lowers a score: with a modeLength of 50, a stored 57 becomes 50 and a stored 12
        // stays 12.
        save->StageBestScore.Set(
            name, std::min(save->StageBestScore.GetValueOrDefault(name, 0), data->modeLength));
    }
}

// An exception from the record fix-ups is logged and swallowed here, so the start-up sequence
// still begins.
void LobbyEvent::OnStart() {
    try {
        FixRecord();
    } catch (const std::exception& error) {
        Engine::Log::Error("LobbyEvent: bringing the record up to date failed: {}", error.what());
    }
    // The step objects must exist before StartLobbyProcess runs, because it takes raw pointers to
    // them; as members they outlive the individual steps.
    stepLobbyStepBackUp = std::make_unique<LobbyStepBackUp>();
    stepLobbyStepCheckS3Gift = std::make_unique<LobbyStepCheckS3Gift>();
    stepCheckUnfinishedGame = std::make_unique<LobbyStepCheckUnfinishedGame>(app);
    stepUnlockSys = std::make_unique<LobbyStepUnlockSystem>();
    stepStoreReview = std::make_unique<LobbyStepStoreReview>(browser);
    StartLobbyProcess().Detach();
}

void LobbyEvent::OnDestroy() {
    // The source is created by StartLobbyProcess, so it is still null when the component goes
    // before its first frame.
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
    }
}

Engine::Task<void> LobbyEvent::ExecuteLobbyStep(LobbyStepBase& step,
                                                Engine::CancellationToken token) {
    // A cancelled token makes this return normally instead of throwing, so RunStep reports a
    // skipped step as true.
    if (token.IsCancelled()) {
        co_return;
    }
    Engine::Task<void> running = step.Execute(token);
    co_await running;
}

// Tells three outcomes apart: true for a step that ran or was skipped, false for one that failed,
// and a rethrown exception for a cancellation.
Engine::Task<bool> LobbyEvent::RunStep(LobbyStepBase& step, Engine::CancellationToken token) {
    try {
        Engine::Task<void> running = ExecuteLobbyStep(step, token);
        co_await running;
    } catch (const Engine::OperationCancelled&) {
        // Handled ahead of the general case so that leaving the lobby is not logged as a failed
        // step. The exception then also ends StartLobbyProcess, with m_finished and m_stopped both
        // still false.
        throw;
    } catch (const std::exception& error) {
        Engine::Log::Error(
            "LobbyEvent: the start-up step {} failed: {}; the rest of this visit's start-up is "
            "left out",
            step.Name(), error.what());
        co_return false;
    }
    co_return true;
}

Engine::Task<void> LobbyEvent::StartLobbyProcess() {
    cancellationTokenSource = std::make_unique<Engine::CancellationSource>();
    const Engine::CancellationToken token = cancellationTokenSource->Token();
    // The review step runs before the unlock step, whatever their event numbers say.
    const std::pair<CustomEventID, LobbyStepBase*> steps[] = {
        {CustomEventID::LobbyStepCheckUnfinishedGame, stepCheckUnfinishedGame.get()},
        {CustomEventID::LobbyStepCheckS3Gift, stepLobbyStepCheckS3Gift.get()},
        {CustomEventID::LobbyStepStoreReview, stepStoreReview.get()},
        {CustomEventID::LobbyStepUnlockSystem, stepUnlockSys.get()}};
    for (const auto& [id, step] : steps) {
        // Logged before the step runs, so the event marks that a step was reached, not that it
        // succeeded.
        LogEvent(id);
        Engine::Task<bool> running = RunStep(*step, token);
        // A failing step ends the sequence: what follows it waits for the next lobby entry
        // (the keeper's periodic writes still save the record meanwhile).
        if (!co_await running) {
            m_stopped = true;
            co_return;
        }
        // A resumed run replaces the lobby: nothing more of this visit happens.
        if (stepCheckUnfinishedGame->Resumed()) {
            co_return;
        }
    }
    // Needed although the steps check the token too: skipped steps count as successes, so a
    // cancelled sequence can get through the loop and would otherwise ask for the tutorial and
    // save.
    if (token.IsCancelled()) {
        co_return;
    }
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    Common::GameSave* save = keeper != nullptr ? keeper->SaveData() : nullptr;
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    // An empty SystemLock marks an account with no system recorded yet. A missing configuration
    // counts as unlock_all being off, so the tutorial is still requested offline.
    if (save != nullptr && save->SystemLock.Count() == 0 &&
        (config == nullptr || !config->unlock_all())) {
        Bus::Send<Bus::Tutorial_StartBtn>();
    }
    // Saving ahead of the backup means the changes made by the steps are already written when the
    // backup fails.
    if (keeper != nullptr) {
        keeper->SaveGame();
    }
    LogEvent(CustomEventID::LobbyEventFinish);
    // Runs outside the loop because it has to follow the save. The finish event above is therefore
    // logged even when the backup then fails.
    Engine::Task<bool> backup = RunStep(*stepLobbyStepBackUp, token);
    if (!co_await backup) {
        m_stopped = true;
        co_return;
    }
    m_finished = true;
}

}  // namespace Quarn::Lobby
