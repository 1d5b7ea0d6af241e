// TimeManager: the game's one clock, with the day, week and month roll-over and auto-save loop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "framework/clock/DateTimeExtensions.h"
#include "framework/online/ServerTimeManager.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/values/DateTime.h"
#include "framework/values/TimeSpan.h"

namespace Quarn::Framework {

/// Every time of day that the game stores, compares or shows comes from here, never from the
/// device: the current UTC time of the trusted server clock, today, this week's Monday, the first
/// of the month, their successors and Unix timestamps. Days change at 00:00 UTC, weeks on Monday,
/// months on the 1st.
///
/// It also runs the roll-over loop: every 5 s of scaled game time (so it stands still while the
/// game is paused) it checks for a new UTC day, clears the save's daily, weekly and monthly
/// counters, sends "NewDay", "NewWeek" and "NewMonth" on the bus, and counts one auto-save tick
/// of the save keeper. A check or a tick that fails is logged and the loop goes on.
///
/// A global manager, created on first use and kept for the life of the app. Main thread only.
class TimeManager : public GlobalSingleton<TimeManager> {
public:
    /// Makes a new trusted clock, fetches the time and gives the fetch's result.
    Engine::Task<bool> Init();
    /// Whether the trusted time may be relied on (guards saving).
    bool IsTimeValid();
    /// The trusted current UTC time (the device's UTC clock before any Init, with a warning).
    DateTime GetNow();
    /// The same time as GetNow; the date getters below are built on it.
    DateTime GetGameNow();
    /// Today at 00:00 UTC.
    DateTime GetGameToday();
    /// The Monday of the current week.
    DateTime GetGameWeek();
    /// The first day of the current month.
    DateTime GetGameMonth();
    /// Tomorrow at 00:00 UTC.
    DateTime GetGameTomorrow();
    /// The Monday of next week.
    DateTime GetGameNextWeek();
    /// The first day of next month.
    DateTime GetGameNextMonth();
    /// The current Unix seconds in a signed 32-bit integer.
    std::int32_t GetCurrentTimestamp();

    /// Stops a running roll-over loop and starts a new one (its first check runs at once).
    void StartCheckNewDay();
    /// Whether a roll-over loop is running.
    bool IsCheckingNewDay() const { return m_countdownCancellationTokenSource != nullptr; }

    /// Countdown with unit letters ("1d 1h", "2m", "0s").
    static std::string GetCountDownString(std::int32_t totalSeconds);
    /// Countdown with unit letters of a span's whole seconds.
    static std::string GetCountDownString(TimeSpan timeLeft);
    /// Clock-style countdown ("01:00:00").
    static std::string GetCountDownStringWithoutUnit(std::int32_t totalSeconds);
    /// Countdown in a format whose "dd", "hh", "mm" and "ss" are replaced.
    static std::string GetCountDownStringWithoutUnit(std::int32_t totalSeconds,
                                                     std::string_view format);

    /// The Monday of the week of a date (weeks start on Monday; a Sunday belongs to the week
    /// that began six days before).
    static DateTime WeekStartOf(const DateTime& today);

    /// The peers and device clock that the next Init gives its trusted clock (tests); none goes
    /// back to the game's own.
    void SetServerTimeEnvironment(std::optional<Main::ServerTimeManager::Environment> environment);
    /// The trusted clock, or null before Init.
    Main::ServerTimeManager* ServerTime() const { return m_serverTime.get(); }

    /// Becomes the clock that save records stamp their changes with.
    void OnCreate() override;
    /// Stops the roll-over loop and gives the save records the device clock back.
    void OnDestroy() override;

protected:
    /// One roll-over check: runs the new-day work when today is later than the last play date.
    void CheckNewDay();

private:
    void OnNewDay();
    void StopCheckNewDay();
    static Engine::Task<void> RollOverLoop(TimeManager* self, Engine::CancellationToken token);
    static Engine::Task<bool> InitClock(std::shared_ptr<Main::ServerTimeManager> clock);

    std::shared_ptr<Main::ServerTimeManager> m_serverTime;
    std::unique_ptr<Engine::CancellationSource> m_countdownCancellationTokenSource;
    std::optional<DateTime> m_lastPlayDate;
    // Which save record m_lastPlayDate was read from, so a replaced save is read afresh.
    std::uint64_t m_lastPlayDateSave = 0;
    std::optional<Main::ServerTimeManager::Environment> m_environment;
    bool m_warnedUntrusted = false;
};

}  // namespace Quarn::Framework
