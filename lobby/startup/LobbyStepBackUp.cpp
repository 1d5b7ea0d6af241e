// LobbyStepBackUp: backs the save up to the game server when the last backup is old.
#include "lobby/startup/LobbyStepBackUp.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/clock/TimeManager.h"
#include "framework/events/BusEvents.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/online/MainConfig.h"
#include "framework/online/NetworkManager.h"
#include "framework/online/S3ConfigManager.h"
#include "framework/save/GameSave.h"

namespace Quarn::Lobby {

namespace {

// Uploads the save text once the backup interval has passed, and reports unusually high currency
// balances in the same pass. The upload is answered through callbacks, so the step ends without
// waiting for the server, and the success callback is what moves the backup time on. The balances
// are checked whatever the server answers, but not on entries where no backup is due.
std::string Text(const Framework::NullableText& text) {
    return text.value_or(std::string());
}

}  // namespace

std::string LobbyStepBackUp::ThresholdReport(const Common::GameSave& save) {
    struct Watched {
        std::string_view name;
        std::int64_t value;
        std::int64_t fallback;
    };
    const Watched watched[] = {
        {"Currency_Gem", save.Currency_Gem.Value(), 999999},
        {"Currency_FlagStone", save.Currency_FlagStone.Value(), 999999},
        {"Currency_ScrollDust", save.Currency_ScrollDust.Value(), 9999},
        {"Currency_PetGachaCoin", save.Currency_PetGachaCoin.Value(), 99999}};
    const Network::MainConfig* config = Network::S3ConfigManager::Instance()->GetMainConfig();
    std::string report;
    for (const Watched& currency : watched) {
        // A threshold from the configuration, looked up under the currency's name, replaces the
        // built-in one. Currencies it does not list, or a missing configuration, keep the
        // fallback.
        std::int64_t threshold = currency.fallback;
        if (config != nullptr) {
            const auto& thresholds = config->anit_cheat_threshold();
            if (const auto found = thresholds.find(std::string(currency.name));
                found != thresholds.end()) {
                threshold = found->second;
            }
        }
        // A balance equal to the threshold is still allowed: with the fallback, 999999 gems add
        // nothing and 1000000 add the line "Currency_Gem: 1000000;".
        if (currency.value > threshold) {
            report += fmt::format("\n{}: {};", currency.name, currency.value);
        }
    }
    return report;
}

Engine::Task<void> LobbyStepBackUp::Execute(Engine::CancellationToken token) {
    if (token.IsCancelled()) {
        co_return;
    }
    auto frame = Engine::NextFrame(token);
    co_await frame;
    // Looked up after the wait and not before it, so the pointers are those valid in the new
    // frame.
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    Common::GameSave* save = keeper != nullptr ? keeper->SaveData() : nullptr;
    if (save == nullptr) {
        co_return;
    }
    const std::int64_t now = Framework::TimeManager::Instance()->GetGameNow().ToUnixSeconds();
    // Exactly 64800 seconds still counts as too early and 64801 starts a backup. A stored time
    // ahead of the clock gives a negative difference and also skips it.
    if (now - save->LastBackUpTime.Value() <= kBackupInterval) {
        co_return;
    }
    const std::string userId = Text(save->UserID.Value());
    Network::NetworkManager::Instance()->BackupSaveData(
        userId, keeper->GetSaveString(), Text(save->DeviceRandomID.Value()),
        [userId, now](const std::string&) {
            // The server kept the snapshot: only now does the next backup wait 18 hours.
            Common::GameSave* current = Common::GameSaveManager::CurrentSave();
            // The answer may arrive after the player's save has been replaced. The save is
            // therefore fetched anew, and it is stamped only if it belongs to the user whose data
            // was sent.
            if (current != nullptr && Text(current->UserID.Value()) == userId) {
                // Stores the time at which the upload was started, so a slow answer does not
                // lengthen the interval.
                current->LastBackUpTime.SetValue(now);
            }
        },
        [](const std::string& error) {
            Engine::Log::Warning("LobbyStepBackUp: the server refused the backup: {}", error);
        });
    const std::string report = ThresholdReport(*save);
    if (!report.empty()) {
        Bus::Send<Bus::NotifyDiscord_Report>(fmt::format("[AntiCheat] Player {}({}) cheat! Msg:{}",
                                                         Text(save->PlayerName.Value()), userId,
                                                         report));
    }
}

}  // namespace Quarn::Lobby
