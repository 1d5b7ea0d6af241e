// DailyChallengeManager: ticket rules, challenge starts and sweeps of the lobby challenges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/vocab/GameMode.h"

namespace Quarn::Common {
class GameSave;
}
namespace Quarn::Main {
class PlayState;
}

namespace Quarn::Game {

/// The app-wide keeper of the challenge rules: the permanent tower ("Main", mode 44, free to
/// enter, levels 1 to 200) and the four daily challenges ("Sub1".."Sub4", modes 40..43), each
/// entered with a ticket that the day's first login refills and that a sweep spends. All of
/// its state lives in the player's save; the manager answers the bus events of the challenge
/// panel ("StartChallenge", "SweepChallenge"), the day roll-over ("NewDay") and the product
/// grant ("OnGetProduct", the lifetime card).
///
/// The login starts it once per app run, before the quest manager, so that a sweep reaches
/// this manager before the quest counter. Main thread only.
class DailyChallengeManager : public Framework::GlobalSingleton<DailyChallengeManager> {
public:
    /// The tower's level count.
    static constexpr int kMainMaxLevel = 200;
    /// Daily refill target without / with the lifetime card, and the daily advertisement refills.
    static constexpr int kRefillTicket = 2;
    static constexpr int kRefillTicketLifetime = 3;
    static constexpr int kRefillAdTimes = 2;

    /// Keeps app (the app root the login runs under: its challenge table gives the levels and
    /// sweep rewards, and it starts the challenge runs). First call only: fills the save's
    /// challenge entries, then subscribes "NewDay", "StartChallenge", "SweepChallenge" and
    /// "OnGetProduct". Without a save it logs an error and stays uninitialised, so that a later
    /// call can still do the work.
    void Init(Main::PlayState& app);
    /// Whether Init has done its work in this app run.
    bool IsInited() const { return isInited; }
    /// Save defaults and migration of the challenge entries.
    void InitSave();

    /// 200 for "Main", the level count of a daily challenge, -1 (with an error) for other ids.
    int GetMaxLevel(std::string_view challengeID) const;
    /// Whether the challenge has a ticket left (false for ids without tickets).
    bool CheckCanPlay(std::string_view challengeID) const;
    /// True for the tower; otherwise the check of the mode's name.
    bool CheckCanPlay(Main::GameMode mode) const;
    /// Starts the challenge run at the level, or toasts "Store_OutOfDailyTimes" without tickets.
    void PlayDailyChallenge(Main::GameMode mode, int level);
    /// Adds num (may be negative) to the challenge's tickets with the reason, then asks the
    /// "Challenge" red dot to refresh; an id without tickets is logged and ignored.
    void AddTicketTimes(std::string_view challengeID, std::int64_t num, std::string_view reason);
    /// The same for the mode's name; the tower has no tickets and is left alone.
    void AddTicketTimes(Main::GameMode mode, std::int64_t num, std::string_view reason);
    /// Whether an advertisement refill is left today for the mode.
    bool CheckCanADRefill(Main::GameMode mode) const;
    /// Adds num to today's advertisement refills of the mode.
    void AddADRefillTimes(Main::GameMode mode, int num);
    /// Spends one advertisement refill for one ticket, or logs that none is left.
    void ADRefill(Main::GameMode mode);

    /// Bus handlers (public so the bus and tests can reach them).
    /// "StartChallenge" [challenge id text, level int].
    void PlayDailyChallenge(Event::EventArgs& args);
    /// "SweepChallenge" [challenge id text, level int].
    void SweepDailyChallenge(Event::EventArgs& args);
    /// "NewDay": daily ticket and advertisement refill.
    void OnFirstLoginOfDay(Event::EventArgs& args);
    /// "OnGetProduct" [product key]: the lifetime card raises every refill target.
    void OnGetProduct(Event::EventArgs& args);

    /// Raised with the challenge id after a sweep was performed (its ticket spent and its rewards
    /// granted); a refused sweep raises nothing, so it counts for no quest.
    Engine::Event<std::string> OnChallengeSwept;

    /// The run mode of a challenge id; none for an id outside the five.
    static std::optional<Main::GameMode> ModeOf(std::string_view challengeID);

    /// Unsubscribes the bus handlers while the bus still exists.
    void OnDestroy() override;

private:
    static Common::GameSave* Save(std::string_view operation);
    static void ToastOutOfTimes();

    bool isInited = false;
    // The app root handed to Init (none before it); it outlives every manager of the app.
    Main::PlayState* m_app = nullptr;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Game
