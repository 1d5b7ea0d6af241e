// IdleIncomeButton: the fill display on the lobby's idle income button.
#include "economy/idle/IdleIncomeButton.h"

#include <algorithm>

#include "economy/idle/IdleIncome.h"
#include "engine/core/World.h"
#include "framework/keeper/GameSaveManager.h"
#include "framework/save/GameSave.h"
#include "lobby/unlock/UnlockEvents.h"

namespace Quarn::Lobby {

// Draws at once, so the button doesn't show an old fill until the first interval has passed.
void IdleIncomeButton::OnEnable() {
    subscriptions_.Add(Bus::Subscribe<Bus::UnlockSys>(this, &IdleIncomeButton::OnSysUnlock));
    waited_ = 0.0f;
    Redraw();
}

void IdleIncomeButton::OnDisable() {
    subscriptions_.Clear();
}

void IdleIncomeButton::OnUpdate() {
    waited_ += GetWorld().GetTime().deltaTime;
    if (waited_ >= updateInterval) {
        // Reset to zero instead of reduced by the interval, so a long frame causes one redraw and
        // no catching up.
        waited_ = 0.0f;
        Redraw();
    }
}

// Returns 0 without a save, while the system is locked, or when the cap isn't positive; the last
// case also keeps the division below from dividing by zero.
float IdleIncomeButton::Fill() {
    const Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr || !IdleIncome::IsUnlocked(*save) || save->MaxIdleSeconds.Value() <= 0) {
        return 0.0f;
    }
    const std::int64_t capped = IdleIncome::CappedSeconds(*save, IdleIncome::Now());
    return std::min(static_cast<float>(capped) / static_cast<float>(save->MaxIdleSeconds.Value()),
                    1.0f);
}

void IdleIncomeButton::Redraw() {
    const float fill = Fill();
    const auto n = static_cast<float>(objs.size());
    for (std::size_t i = 0; i < objs.size(); ++i) {
        if (Engine::SceneObject* segment = objs[i].Get()) {
            // A segment lights as soon as its share has begun: with 5 segments, a fill of 0.5
            // gives 2.5, which lights segments 0, 1 and 2. A fill of 0 lights none.
            segment->SetActive(fill * n > static_cast<float>(i));
        }
    }
    if (Engine::SceneObject* full = fullObj.Get()) {
        full->SetActive(fill >= 1.0f);
    }
}

void IdleIncomeButton::OnSysUnlock(Event::EventArgs& args) {
    // The pointer form of any_cast yields null for a payload of another type instead of throwing.
    const auto* system = args.empty() ? nullptr : std::any_cast<UnlockSys>(&args[0]);
    if (system == nullptr) {
        return;
    }
    if (*system == UnlockSys::OfflineIncome) {
        if (Common::GameSave* save = Common::GameSaveManager::CurrentSave()) {
            // Accrual starts at the unlock; otherwise the time before it, which for a new save
            // reaches past the cap, would count as collected.
            save->SetLastIdleIncome(IdleIncome::Now());
        }
    }
}

void IdleIncomeButton::TestAddTime() {
    Common::GameSave* save = Common::GameSaveManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    const Framework::DateTime last = save->GetLastIdleIncome();
    // Limited to the ticks the record holds, so the shifted time can't fall below zero ticks.
    const std::int64_t back = std::min(last.Ticks(), 10 * Framework::TimeSpan::kTicksPerMinute);
    save->SetLastIdleIncome(last.AddTicks(-back));
}

}  // namespace Quarn::Lobby
