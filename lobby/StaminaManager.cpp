// StaminaManager: spends stamina for story runs and adds what the elapsed time has regained.
#include "lobby/StaminaManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "framework/clock/TimeManager.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "framework/vocab/LogEnums.h"

namespace Quarn::Game {

Common::GameSave* StaminaManager::Save() const {
    return Common::GameSaveManager::CurrentSave();
}

Framework::DateTime StaminaManager::Now() const {
    if (clock_) {
        return clock_();
    }
    return Framework::TimeManager::Instance()->GetNow();
}

std::int64_t StaminaManager::ElapsedSeconds(const Framework::DateTime& now,
                                            const Framework::DateTime& since) {
    // Whole seconds of each side first: the tick difference of year 1 and today fits 64 bits,
    // but its second count no longer fits the 32-bit arithmetic it once went through.
    return (now.Ticks() - since.Ticks()) / Framework::TimeSpan::kTicksPerSecond;
}

bool StaminaManager::IsEnough(std::int64_t amount) const {
    const Common::GameSave* save = Save();
    return save != nullptr && save->CurrentStamina.Value() >= amount;
}

bool StaminaManager::ConsumeStamina(std::int64_t amount, std::string_view reason) {
    Common::GameSave* save = Save();
    if (save == nullptr || save->CurrentStamina.Value() < amount) {
        return false;
    }
    const std::int64_t current = save->CurrentStamina.Value();
    const std::int64_t maximum = save->CurrentMaxStamina();
    if (current >= maximum && current - amount < maximum) {
        save->SetLastStaminaUpdate(Now());
    }
    save->CurrentStamina.Add(-amount, reason);
    OnStaminaConsume.Invoke(amount);
    return true;
}

void StaminaManager::UpdateStamina() {
    Common::GameSave* save = Save();
    if (save == nullptr) {
        return;
    }
    const std::int64_t current = save->CurrentStamina.Value();
    const std::int64_t maximum = save->CurrentMaxStamina();
    if (current >= maximum) {
        return;
    }
    const std::int64_t rate = save->StaminaRecoveryRate.Value();
    if (rate <= 0) {
        Engine::Log::Error("StaminaManager: StaminaRecoveryRate {} is not positive", rate);
        return;
    }
    // In ticks: the part of the period already elapsed is kept to the tick, so the clock does
    // not fall behind by the fraction of a second each recovery would otherwise drop.
    const Framework::DateTime now = Now();
    const std::int64_t elapsed = now.Ticks() - save->GetLastStaminaUpdate().Ticks();
    const std::int64_t period = rate * Framework::TimeSpan::kTicksPerSecond;
    const std::int64_t points = elapsed / period;
    if (points <= 0) {
        return;
    }
    // The cap first, so that points from centuries of elapsed time cannot overflow the sum.
    const std::int64_t gained = std::min(points, maximum - current);
    save->CurrentStamina.Set(current + gained, Log::ResourceReason::TimeRecover);
    save->SetLastStaminaUpdate(now.AddTicks(-(elapsed % period)));
}

std::int32_t StaminaManager::GetSecondsUntilNextRecovery() const {
    const Common::GameSave* save = Save();
    if (save == nullptr || save->CurrentStamina.Value() >= save->CurrentMaxStamina()) {
        return -1;
    }
    const std::int64_t rate = save->StaminaRecoveryRate.Value();
    const std::int64_t left = rate - ElapsedSeconds(Now(), save->GetLastStaminaUpdate());
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        left, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void StaminaManager::RecoverStamina(std::int64_t addAmount, std::string_view reason) {
    if (Common::GameSave* save = Save()) {
        save->CurrentStamina.Add(addAmount, reason);
    }
}

}  // namespace Quarn::Game
