// DailyChallengeManager: ticket rules, challenge starts and sweeps of the lobby challenges.
#include "lobby/DailyChallengeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <exception>
#include <vector>

#include "engine/core/Log.h"
#include "framework/dialogs/DialogManager.h"
#include "framework/dialogs/UIDialog.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/playstate/PlayState.h"
#include "framework/save/GameSave.h"
#include "framework/tables/SubChallengeConfigs.h"
#include "framework/text/QuarnLocalization.h"
#include "framework/vocab/LogEnums.h"
#include "lobby/ChallengeName.h"
#include "lobby/DailyChallengeRewards.h"

namespace Quarn::Game {

namespace {

using Localization::QuarnLocalization;

// Builds the owned string the save's maps are keyed by, since the challenge ids are string views.
std::string Key(std::string_view id) {
    return std::string(id);
}

/// Reads [id text, level int] off a challenge event; false when the shape does not match.
bool ReadIdAndLevel(const Event::EventArgs& args, std::string& id, int& level) {
    // Extra arguments are tolerated; two is the minimum.
    if (args.size() < 2) {
        return false;
    }
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a level sent as a long, or an id sent as a const char*, is refused.
    const auto* text = std::any_cast<std::string>(&args[0]);
    const auto* number = std::any_cast<int>(&args[1]);
    if (text == nullptr || number == nullptr) {
        return false;
    }
    // The outputs are written after both casts succeeded, so a refused event leaves the caller's
    // id and level as they were.
    id = *text;
    level = *number;
    return true;
}

// Decides by the mode's name, the same text the mode overloads below use as challenge id. Any mode
// whose name contains "Main" counts as the tower.
bool IsTower(Main::GameMode mode) {
    return Main::ToString(mode).find("Main") != std::string::npos;
}

}  // namespace

// Fetches the current save for an operation that needs one and logs that operation's name when
// there is none. The CheckCan queries ask the keeper directly instead, so polling them without a
// save logs nothing.
Common::GameSave* DailyChallengeManager::Save(std::string_view operation) {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        Engine::Log::Error("DailyChallengeManager.{}: there is no save", operation);
    }
    return save;
}

void DailyChallengeManager::ToastOutOfTimes() {
    Dialog::DialogManager::SendToast(QuarnLocalization::Get("Store_OutOfDailyTimes"));
}

// Maps an id to its mode by exact, case-sensitive comparison. An unknown id gives nullopt, which
// the start event treats as nothing to do.
std::optional<Main::GameMode> DailyChallengeManager::ModeOf(std::string_view challengeID) {
    using Main::GameMode;
    if (challengeID == ChallengeName::Main)
        return GameMode::Main;
    if (challengeID == ChallengeName::Sub1)
        return GameMode::Sub1;
    if (challengeID == ChallengeName::Sub2)
        return GameMode::Sub2;
    if (challengeID == ChallengeName::Sub3)
        return GameMode::Sub3;
    if (challengeID == ChallengeName::Sub4)
        return GameMode::Sub4;
    return std::nullopt;
}

void DailyChallengeManager::Init(Main::PlayState& app) {
    // Stored before the isInited test, so a repeated call still switches the manager to the new
    // app root without subscribing twice.
    m_app = &app;
    if (isInited) {
        return;
    }
    // Without a save the flag stays false, so a later Init can do the whole setup.
    if (Save("Init") == nullptr) {
        return;
    }
    isInited = true;
    InitSave();
    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    subscriptions_.Add(
        Bus::Subscribe<Bus::NewDay>(bus, this, &DailyChallengeManager::OnFirstLoginOfDay));
    // The cast picks the event handler among the two PlayDailyChallenge overloads; the bare name
    // would be ambiguous.
    subscriptions_.Add(Bus::Subscribe<Bus::StartChallenge>(
        bus, this,
        static_cast<void (DailyChallengeManager::*)(Event::EventArgs&)>(
            &DailyChallengeManager::PlayDailyChallenge)));
    subscriptions_.Add(Bus::Subscribe<Bus::SweepChallenge>(
        bus, this, &DailyChallengeManager::SweepDailyChallenge));
    subscriptions_.Add(
        Bus::Subscribe<Bus::OnGetProduct>(bus, this, &DailyChallengeManager::OnGetProduct));
}

void DailyChallengeManager::OnDestroy() {
    // The handlers are bound to this object, so the subscriptions have to end with it.
    subscriptions_.Clear();
}

// Brings the save's challenge maps up to date in two parts: the ticket refill target is rewritten
// at every call, while the other defaults are added where a key is missing and leave existing
// scores and counts alone.
void DailyChallengeManager::InitSave() {
    Common::GameSave* save = Save("InitSave");
    if (save == nullptr) {
        return;
    }
    const int refill = save->Card_Lifetime.Value() > 0 ? kRefillTicketLifetime : kRefillTicket;
    // The refill target follows the lifetime card at every start.
    for (std::string_view id : ChallengeName::Daily) {
        save->Challenge_RefillTicket.Set(Key(id), refill);
    }
    // A save that already has the last daily challenge's entry was filled before.
    if (save->Challenge_RefillAdTimes.ContainsKey(Key(ChallengeName::Sub4))) {
        // This return skips all the filling below, so a default added there reaches just those
        // saves that lack the Sub4 entry.
        return;
    }
    for (std::string_view id : ChallengeName::All) {
        if (!save->StageBestScore.ContainsKey(Key(id))) {
            save->StageBestScore.Add(Key(id), 0);
        }
    }
    for (std::string_view id : ChallengeName::Daily) {
        if (!save->Challenge_RefillAdTimes.ContainsKey(Key(id))) {
            save->Challenge_RefillAdTimes.Add(Key(id), kRefillAdTimes);
        }
        if (!save->Challenge_RefillTicket.ContainsKey(Key(id))) {
            save->Challenge_RefillTicket.Add(Key(id), refill);
        }
        if (!save->Challenge_AdRemainTimes.ContainsKey(Key(id))) {
            save->Challenge_AdRemainTimes.Add(Key(id), kRefillAdTimes);
        }
    }
}

// Levels count from 1, so the number of rows is also the highest level: a challenge with 10 rows
// has levels 1 to 10. The tower's limit is a constant and needs no app root. The failure value -1
// makes the range test of the start event refuse every level.
int DailyChallengeManager::GetMaxLevel(std::string_view challengeID) const {
    if (challengeID == ChallengeName::Main) {
        return kMainMaxLevel;
    }
    if (m_app == nullptr) {
        Engine::Log::Error("GetMaxLevel: the challenge manager has no app root yet");
        return -1;
    }
    const auto& table = m_app->SubChallengeSetting();
    const auto found = table.find(challengeID);
    if (found == table.end()) {
        Engine::Log::Error("Invalid challenge ID: {}", challengeID);
        return -1;
    }
    return static_cast<int>(found->second.size());
}

// Asks for at least one ticket. There is no exemption for the tower here; the mode overload makes
// it.
bool DailyChallengeManager::CheckCanPlay(std::string_view challengeID) const {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return false;
    }
    const Common::LoggedLong* tickets = save->Challenge_Ticket(challengeID);
    return tickets != nullptr && tickets->Value() > 0;
}

bool DailyChallengeManager::CheckCanPlay(Main::GameMode mode) const {
    // The tower is answered first, so it can be played without tickets and even without a save.
    return IsTower(mode) || CheckCanPlay(Main::ToString(mode));
}

// Checks tickets but neither spends one nor checks the level's range; the event overload checks
// the level before it calls this.
void DailyChallengeManager::PlayDailyChallenge(Main::GameMode mode, int level) {
    if (!CheckCanPlay(mode)) {
        ToastOutOfTimes();
        return;
    }
    if (m_app == nullptr) {
        Engine::Log::Error("PlayDailyChallenge: the challenge manager has no app root yet");
        return;
    }
    m_app->PlayGame(mode, level);
}

// A negative num spends tickets. Nothing here keeps the count from going below zero, so callers
// that spend check CheckCanPlay first.
void DailyChallengeManager::AddTicketTimes(std::string_view challengeID, std::int64_t num,
                                           std::string_view reason) {
    Common::GameSave* save = Save("AddTicketTimes");
    if (save == nullptr) {
        return;
    }
    Common::LoggedLong* tickets = save->Challenge_Ticket(challengeID);
    if (tickets == nullptr) {
        Engine::Log::Error("AddTicketTimes: challenge {} has no tickets", challengeID);
        return;
    }
    tickets->Add(num, reason);
    // Sent after the count changed, so that the challenge red dot is judged on the new number.
    Bus::Send<Bus::UpdateRedDot>(std::string("Challenge"));
}

void DailyChallengeManager::AddTicketTimes(Main::GameMode mode, std::int64_t num,
                                           std::string_view reason) {
    // The tower is played without tickets, so there is no count to change.
    if (IsTower(mode)) {
        return;
    }
    AddTicketTimes(Main::ToString(mode), num, reason);
}

bool DailyChallengeManager::CheckCanADRefill(Main::GameMode mode) const {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    return save != nullptr &&
           save->Challenge_AdRemainTimes.GetValueOrDefault(Main::ToString(mode)) > 0;
}

void DailyChallengeManager::AddADRefillTimes(Main::GameMode mode, int num) {
    Common::GameSave* save = Save("AddADRefillTimes");
    if (save == nullptr) {
        return;
    }
    const std::string name = Main::ToString(mode);
    save->Challenge_AdRemainTimes.Set(name,
                                      save->Challenge_AdRemainTimes.GetValueOrDefault(name) + num);
}

// Trades one remaining ad refill for one ticket: 2 refills and 0 tickets become 1 and 1. The check
// comes first because AddADRefillTimes applies its -1 without a lower limit.
void DailyChallengeManager::ADRefill(Main::GameMode mode) {
    if (!CheckCanADRefill(mode)) {
        Engine::Log::Error("GameMode {} no ad refill times", Main::ToString(mode));
        return;
    }
    AddADRefillTimes(mode, -1);
    AddTicketTimes(mode, 1, fmt::format("ADRefill_{}", Main::ToString(mode)));
}

void DailyChallengeManager::PlayDailyChallenge(Event::EventArgs& args) {
    std::string id;
    int level = 0;
    if (!ReadIdAndLevel(args, id, level)) {
        Engine::Log::Error("Invalid arguments for PlayDailyChallenge");
        return;
    }
    // An id without a mode ends the start silently, before GetMaxLevel would log it as invalid.
    const std::optional<Main::GameMode> mode = ModeOf(id);
    if (!mode) {
        return;
    }
    // The run reads the level's row of the challenge table; a level it lacks must not start.
    const int maxLevel = GetMaxLevel(id);
    if (level < 1 || level > maxLevel) {
        Engine::Log::Error("PlayDailyChallenge: {} has no level {} (levels 1 to {})", id, level,
                           maxLevel);
        return;
    }
    PlayDailyChallenge(*mode, level);
}

// Claims a level's rewards without playing it, for one ticket. The order matters: ticket check,
// reward lookup, spending, granting, then dialog, save and notification.
void DailyChallengeManager::SweepDailyChallenge(Event::EventArgs& args) {
    std::string id;
    int level = 0;
    if (!ReadIdAndLevel(args, id, level)) {
        Engine::Log::Error("sweep challenge arguments error");
        return;
    }
    // The id overload is used, so a sweep always needs a ticket.
    if (!CheckCanPlay(id)) {
        ToastOutOfTimes();
        return;
    }
    Common::GameSave* save = Save("SweepDailyChallenge");
    if (save == nullptr) {
        return;
    }
    // Rewards are read before the ticket is spent: a level without a row spends nothing.
    if (m_app == nullptr) {
        Engine::Log::Error("SweepDailyChallenge: the challenge manager has no app root yet");
        return;
    }
    std::optional<DailyChallengeRewards::ItemList> rewards =
        DailyChallengeRewards::Get(m_app->SubChallengeSetting(), id, level);
    if (!rewards) {
        return;
    }
    const std::string reason = "Sweep_" + id;
    // Spent before the grant, so a failed grant has to return it: 3 tickets go to 2 and back to 3,
    // both changes logged under the same reason.
    AddTicketTimes(id, -1, reason);
    try {
        save->GetItems(*rewards, reason);
    } catch (const std::exception& error) {
        // Nothing was granted (the grant checks every amount first): give the ticket back.
        Engine::Log::Error("SweepDailyChallenge: the rewards of {} level {} cannot be granted: {}",
                           id, level, error.what());
        AddTicketTimes(id, 1, reason);
        return;
    }
    std::vector<Common::QuarnItem> shown;
    shown.reserve(rewards->size());
    for (const auto& item : *rewards) {
        // Copies each item, so the dialog owns its list and does not depend on the reward list,
        // which ends with this call.
        shown.push_back(*item);
    }
    Dialog::DialogManager::Instance()
        ->Show(
            QuarnLocalization::Get("Challenge_Sweep_Title"), "",
            [](Dialog::UIDialog* dialog) { dialog->ClosePanel(); }, std::move(shown))
        .Detach();
    // The dialog is detached, so the spent ticket and the rewards are saved without waiting for
    // the player to close it.
    if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
        keeper->SaveGame();
    }
    // Raised last, when the rewards are granted and the save was requested, so listeners see the
    // finished sweep.
    OnChallengeSwept.Invoke(id);
}

void DailyChallengeManager::OnFirstLoginOfDay(Event::EventArgs& /*args*/) {
    Common::GameSave* save = Save("OnFirstLoginOfDay");
    if (save == nullptr) {
        return;
    }
    for (std::string_view id : ChallengeName::Daily) {
        Common::LoggedLong* tickets = save->Challenge_Ticket(id);
        // Held as a 64-bit value because std::max needs both arguments to have the same type.
        const std::int64_t refill = save->Challenge_RefillTicket.GetValueOrDefault(Key(id));
        // Refills up to the target and takes nothing away: with a target of 3, 1 ticket becomes 3
        // and 5 stay 5.
        tickets->Set(std::max(tickets->Value(), refill), Log::ResourceReason::NewDay);
        // Ad refills are reset, not topped up, so unused ones do not carry over to the next day.
        save->Challenge_AdRemainTimes.Set(Key(id),
                                          save->Challenge_RefillAdTimes.GetValueOrDefault(Key(id)));
    }
}

void DailyChallengeManager::OnGetProduct(Event::EventArgs& args) {
    const auto* key = args.empty() ? nullptr : std::any_cast<std::string>(&args[0]);
    if (key == nullptr) {
        Engine::Log::Error("Invalid arguments for OnGetProduct");
        return;
    }
    // Other products are expected on this event and pass without a log line.
    if (*key != "card_lifetime") {
        return;
    }
    Common::GameSave* save = Save("OnGetProduct");
    if (save == nullptr) {
        return;
    }
    for (std::string_view id : ChallengeName::Daily) {
        // Raises the target at once, so the next new day already uses it; InitSave sets the same
        // value at later starts while Card_Lifetime is above 0. The extra ticket below gives the
        // purchase an effect on the current day.
        save->Challenge_RefillTicket.Set(Key(id), kRefillTicketLifetime);
        save->Challenge_Ticket(id)->Add(1, "IAP_card_lifetime");
    }
}

}  // namespace Quarn::Game
