// StaminaManager: spends stamina for story runs and adds what the elapsed time has regained.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "framework/singletons/GlobalSingleton.h"
#include "framework/values/DateTime.h"

namespace Quarn::Common {
class GameSave;
}

namespace Quarn::Game {

/// Keeps no state of its own: the amount and the start of the running recovery period live in
/// the save (`CurrentStamina`, `LastStaminaUpdate`), the maximum is the save's
/// `CurrentMaxStamina`. Recovery counts elapsed time in 64-bit ticks and keeps the partial
/// period to the tick; the countdown shows whole seconds. A recovery clock that was never set
/// (year 1) or a long absence cannot overflow the arithmetic. A global manager; main thread
/// only.
class StaminaManager : public Framework::GlobalSingleton<StaminaManager> {
public:
    using Clock = std::function<Framework::DateTime()>;

    /// Raised after each successful spend, with the amount.
    Engine::Event<std::int64_t> OnStaminaConsume;

    /// Whether the save holds at least amount stamina.
    bool IsEnough(std::int64_t amount) const;
    /// Spends amount with the reason; false, with nothing changed, when stamina is short. The
    /// recovery period starts when the spend takes stamina below the maximum.
    bool ConsumeStamina(std::int64_t amount, std::string_view reason);
    /// Adds the points regained since the period began (capped at the maximum) and keeps the
    /// partial period already elapsed.
    void UpdateStamina();
    /// Seconds until the next point; -1 while stamina is at or above the maximum; 0 or less
    /// when a point is due and UpdateStamina has not run.
    std::int32_t GetSecondsUntilNextRecovery() const;
    /// Adds stamina, beyond the maximum too; the recovery clock is left alone.
    void RecoverStamina(std::int64_t addAmount, std::string_view reason);

    /// The time it reads (default: the game clock's trusted UTC time).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

private:
    Common::GameSave* Save() const;
    Framework::DateTime Now() const;
    static std::int64_t ElapsedSeconds(const Framework::DateTime& now,
                                       const Framework::DateTime& since);

    Clock clock_;
};

}  // namespace Quarn::Game
