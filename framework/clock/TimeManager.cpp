// TimeManager: the game's one clock, with the day, week and month roll-over and auto-save loop.
#include "framework/clock/TimeManager.h"

#include <exception>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "framework/clock/CountdownText.h"
#include "framework/events/BusEvents.h"
#include "framework/events/Dispatcher.h"
#include "framework/keeper/GameSaveManager.h"

namespace Quarn::Framework {

namespace {

constexpr float kCheckIntervalSeconds = 5.0f;

}  // namespace

Engine::Task<bool> TimeManager::Init() {
    m_serverTime = Main::ServerTimeManager::Create(
        m_environment ? *m_environment : Main::ServerTimeManager::DefaultEnvironment());
    m_serverTime->Init();
    // The clock is awaited through its own shared handle: should this manager replace it (a
    // second Init) or die meanwhile, the fetch still ends on a live clock.
    return InitClock(m_serverTime);
}

Engine::Task<bool> TimeManager::InitClock(std::shared_ptr<Main::ServerTimeManager> clock) {
    co_return co_await clock->FetchServerTime();
}

void TimeManager::SetServerTimeEnvironment(
    std::optional<Main::ServerTimeManager::Environment> environment) {
    m_environment = std::move(environment);
}

bool TimeManager::IsTimeValid() {
    return m_serverTime != nullptr && m_serverTime->IsValid();
}

DateTime TimeManager::GetNow() {
    if (m_serverTime == nullptr) {
        // Nothing should read the clock before the login fetched it; should something do, it
        // gets the device's clock rather than a crash.
        if (!m_warnedUntrusted) {
            m_warnedUntrusted = true;
            Engine::Log::Warning("The game clock was read before the server time was fetched");
        }
        const DateTime device = m_environment && m_environment->deviceUtcNow
                                    ? m_environment->deviceUtcNow()
                                    : DateTime::UtcNow();
        return device.WithKind(DateTimeKind::Utc);
    }
    return m_serverTime->GetNow();
}

DateTime TimeManager::GetGameNow() {
    return GetNow();
}

DateTime TimeManager::GetGameToday() {
    return GetGameNow().Date();
}

DateTime TimeManager::WeekStartOf(const DateTime& today) {
    // Days since Monday: Monday 0 ... Sunday 6.
    const int sinceMonday = (static_cast<int>(today.GetDayOfWeek()) + 6) % 7;
    return today.Date().AddDays(-sinceMonday);
}

DateTime TimeManager::GetGameWeek() {
    return WeekStartOf(GetGameToday());
}

DateTime TimeManager::GetGameMonth() {
    const DateTime today = GetGameToday();
    return today.AddDays(-(today.Day() - 1));
}

DateTime TimeManager::GetGameTomorrow() {
    return GetGameToday().AddDays(1);
}

DateTime TimeManager::GetGameNextWeek() {
    return GetGameWeek().AddDays(7);
}

DateTime TimeManager::GetGameNextMonth() {
    return GetGameMonth().AddMonths(1);
}

std::int32_t TimeManager::GetCurrentTimestamp() {
    return DateTimeExtensions::ToUnixTimestamp(GetGameNow());
}

void TimeManager::StartCheckNewDay() {
    StopCheckNewDay();
    m_countdownCancellationTokenSource = std::make_unique<Engine::CancellationSource>();
    RollOverLoop(this, m_countdownCancellationTokenSource->Token()).Detach();
}

void TimeManager::StopCheckNewDay() {
    if (m_countdownCancellationTokenSource) {
        m_countdownCancellationTokenSource->Cancel();
        m_countdownCancellationTokenSource.reset();
    }
}

void TimeManager::OnCreate() {
    GlobalSingleton::OnCreate();
    if (BaseMonoSingleton<TimeManager>::m_instance.Get() != this) {
        return;  // a duplicate, about to be destroyed
    }
    const Engine::Ref<TimeManager> self(this);
    Common::GameSave::SetClock([self] {
        TimeManager* clock = self.Get();
        return clock != nullptr ? clock->GetNow() : DateTime::UtcNow();
    });
}

void TimeManager::OnDestroy() {
    StopCheckNewDay();
    if (BaseMonoSingleton<TimeManager>::m_instance.Get() == this) {
        Common::GameSave::SetClock(nullptr);
    }
}

Engine::Task<void> TimeManager::RollOverLoop(TimeManager* self, Engine::CancellationToken token) {
    // self is valid whenever the token is not cancelled: the manager cancels it when it stops
    // the loop or is destroyed, and after that the loop only leaves.
    while (!token.IsCancelled()) {
        try {
            self->CheckNewDay();
        } catch (const std::exception& error) {
            Engine::Log::Error("The new-day check failed: {}", error.what());
        }
        try {
            if (Common::GameSaveManager* keeper = Common::GameSaveManager::Current()) {
                keeper->CheckSaveGame();
            }
        } catch (const std::exception& error) {
            Engine::Log::Error("The auto-save tick failed: {}", error.what());
        }
        auto wait = Engine::Delay(kCheckIntervalSeconds, Engine::TimeMode::Scaled, token).Quietly();
        if (!co_await wait) {
            co_return;
        }
    }
}

void TimeManager::CheckNewDay() {
    Common::GameSaveManager* keeper = Common::GameSaveManager::Current();
    Common::GameSave* save = keeper != nullptr ? keeper->SaveData() : nullptr;
    if (save == nullptr) {
        return;
    }
    // Read once per save record: a replaced save (a device transfer, a new login) brings its
    // own last play date, which must not be judged by the former record's.
    if (!m_lastPlayDate || m_lastPlayDateSave != keeper->SaveGeneration()) {
        m_lastPlayDate = save->GetLastPlayDate();
        m_lastPlayDateSave = keeper->SaveGeneration();
    }
    if (GetGameToday() > *m_lastPlayDate) {
        OnNewDay();
    }
}

void TimeManager::OnNewDay() {
    Common::GameSave& save = *Common::GameSaveManager::Current()->SaveData();
    const DateTime today = GetGameToday();
    m_lastPlayDate = today;
    save.SetLastPlayDate(today);

    save.DailyLimitPurchaseTimes.Clear();
    save.DailyGiftTakeTimes.Clear();
    save.Store_TodayDiscount.Clear();
    save.Store_TodayRandomProduct.Clear();

    const DateTime week = GetGameWeek();
    const bool newWeek = week > save.GetLastPlayWeek();
    if (newWeek) {
        save.SetLastPlayWeek(week);
        save.WeeklyLimitPurchaseTimes.Clear();
    }
    const DateTime month = GetGameMonth();
    const bool newMonth = month > save.GetLastPlayMonth();
    if (newMonth) {
        save.SetLastPlayMonth(month);
        save.MonthlyLimitPurchaseTimes.Clear();
    }

    Event::Dispatcher& bus = *Event::Dispatcher::Instance();
    Bus::SendOn<Bus::NewDay>(bus);
    if (newWeek) {
        Bus::SendOn<Bus::NewWeek>(bus);
    }
    if (newMonth) {
        Bus::SendOn<Bus::NewMonth>(bus);
    }
}

std::string TimeManager::GetCountDownString(std::int32_t totalSeconds) {
    return CountdownText::WithUnit(totalSeconds);
}

std::string TimeManager::GetCountDownString(TimeSpan timeLeft) {
    return CountdownText::WithUnit(timeLeft);
}

std::string TimeManager::GetCountDownStringWithoutUnit(std::int32_t totalSeconds) {
    return CountdownText::WithoutUnit(totalSeconds);
}

std::string TimeManager::GetCountDownStringWithoutUnit(std::int32_t totalSeconds,
                                                       std::string_view format) {
    return CountdownText::WithoutUnit(totalSeconds, format);
}

}  // namespace Quarn::Framework
