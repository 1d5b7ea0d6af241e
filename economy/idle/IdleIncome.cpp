// IdleIncome: what the lobby's idle store holds: the time collected and its gold and dust.
#include "economy/idle/IdleIncome.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/clock/TimeManager.h"
#include "framework/save/GameSave.h"

namespace Quarn::Lobby {
namespace {

// A double as a whole number of the integer range (toward zero; out of range saturates).
std::int64_t Whole(double value) {
    // NaN and infinity have no integer value, and converting them would be undefined behaviour.
    if (!std::isfinite(value)) {
        return 0;
    }
    const double truncated = std::trunc(value);
    // Kept a little below the 64-bit limit of about 9.22e18, so the cast stays in range.
    constexpr double kLimit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(truncated, -kLimit, kLimit));
}

}  // namespace

IdleIncome::Clock& IdleIncome::ClockSlot() {
    static Clock clock;
    return clock;
}

void IdleIncome::SetClock(Clock clock) {
    ClockSlot() = std::move(clock);
}

// Elapsed time and collection stamps should both come from here; mixing in another clock would
// distort the accrual.
Framework::DateTime IdleIncome::Now() {
    if (ClockSlot()) {
        return ClockSlot()();
    }
    return Framework::TimeManager::Instance()->GetNow();
}

std::int64_t IdleIncome::ElapsedSeconds(const Framework::DateTime& now,
                                        const Framework::DateTime& since) {
    // Integer division drops the fraction toward zero: 1.9 seconds give 1, and -0.5 gives 0.
    return (now.Ticks() - since.Ticks()) / Framework::TimeSpan::kTicksPerSecond;
}

std::int64_t IdleIncome::CappedSeconds(const Common::GameSave& save,
                                       const Framework::DateTime& now) {
    const std::int64_t elapsed = ElapsedSeconds(now, save.GetLastIdleIncome());
    // A negative cap is raised to 0, because std::clamp requires its lower bound not to exceed the
    // upper one.
    const std::int64_t cap = std::max<std::int64_t>(0, save.MaxIdleSeconds.Value());
    return std::clamp<std::int64_t>(elapsed, 0, cap);
}

std::int64_t IdleIncome::GoldFor(const Common::GameSave& save, std::int64_t offlineSeconds) {
    const Framework::Decimal rate =
        save.IdleGoldRate.Value() * (Framework::Decimal(1) + save.IdleGoldBonusPerc.Value());
    const auto minutes = static_cast<double>(static_cast<float>(offlineSeconds) / 60.0f);
    return Whole(rate.ToDouble() * minutes);
}

// Dust is worked out from the raised rate, not from the rounded gold. At 100 gold a minute, 90
// seconds give 150 gold and 3 dust; at 10 a minute, 60 seconds give 10 gold and 0.2 dust, which is
// dropped.
IdleIncome::Items IdleIncome::GetOfflineRewards(const Common::GameSave& save,
                                                std::int64_t offlineSeconds) {
    Items rewards;
    const std::int64_t gold = GoldFor(save, offlineSeconds);
    if (gold <= 0) {
        return rewards;
    }
    const Framework::Decimal rate =
        save.IdleGoldRate.Value() * (Framework::Decimal(1) + save.IdleGoldBonusPerc.Value());
    const Framework::Decimal dustRate = rate * Framework::Decimal::FromDouble(0.02);
    const auto minutes = static_cast<double>(static_cast<float>(offlineSeconds) / 60.0f);
    const std::int64_t dust = Whole(dustRate.ToDouble() * minutes);
    rewards.push_back(
        std::make_shared<Common::QuarnItem>("Currency_Gold", Framework::Decimal(gold)));
    if (dust > 0) {
        rewards.push_back(
            std::make_shared<Common::QuarnItem>("Currency_ScrollDust", Framework::Decimal(dust)));
    }
    return rewards;
}

// Negative input reads as zero; 3725 seconds give "01:02:05".
std::string IdleIncome::FormatSeconds(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// A save without the entry counts as locked.
bool IdleIncome::IsUnlocked(const Common::GameSave& save) {
    return save.SystemLock.GetValueOrDefault("OfflineIncome", 0) > 0;
}

}  // namespace Quarn::Lobby
