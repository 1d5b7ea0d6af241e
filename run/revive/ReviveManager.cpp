// ReviveManager: brings the dead hero back with health by difficulty and a short shield.
#include "run/revive/ReviveManager.h"

#include <cmath>
#include <limits>

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "framework/events/BusEvents.h"
#include "run/GameManager.h"
#include "run/buffs/TempBuffManager.h"

namespace Quarn::Game {

namespace {
constexpr float kHealthPerDifficulty = 50.0f;
constexpr const char* kShieldSource = "ReviveSheild";
constexpr const char* kShieldKey = "ReviveDefMultiplier";
}  // namespace

std::int64_t ReviveManager::ReviveHealth(float difficulty) {
    const float health = difficulty * kHealthPerDifficulty;
    if (!std::isfinite(health) || health < 1.0f) {
        // A broken difficulty must not bring the hero back dead or with a wrapped number.
        Engine::Log::Error("ReviveManager: difficulty {} gives no health; reviving with 1",
                           difficulty);
        return 1;
    }
    // The largest int64 has no exact float and rounds up to 2^63, so >= also catches the first
    // value whose cast would overflow, which is undefined behaviour.
    if (health >= static_cast<float>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    // The cast drops the fraction: difficulty 1.25 gives 62.5, so 62 health.
    return static_cast<std::int64_t>(health);
}

void ReviveManager::OnStart() {
    subscriptions_.Add(Bus::Subscribe<Bus::ReviveByAD>(this, &ReviveManager::RevivePlayerByAD));
    subscriptions_.Add(Bus::Subscribe<Bus::ReviveByGem>(this, &ReviveManager::RevivePlayerByGem));
    subscriptions_.Add(Bus::Subscribe<Bus::ReviveByAbility>(this, &ReviveManager::ReviveByAbility));
}

void ReviveManager::OnDestroy() {
    subscriptions_.Clear();
}

void ReviveManager::RevivePlayerByAD(Event::EventArgs&) {
    RevivePlayer();
}

void ReviveManager::RevivePlayerByGem(Event::EventArgs&) {
    RevivePlayer();
}

void ReviveManager::ReviveByAbility(Event::EventArgs&) {
    // The charge is booked at once, while the health follows at the end of the frame. With no run
    // nothing is spent, and RevivePlayer logs the error.
    if (GameManager* run = gameManager.Get()) {
        PlayerData& sheet = run->m_PlayerData();
        sheet.ReviveTimes = sheet.ReviveTimes - 1;
        sheet.UseStrawReviveTimes = sheet.UseStrawReviveTimes + 1;
    }
    RevivePlayer();
}

Engine::Task<void> ReviveManager::RevivePlayer() {
    GameManager* run = gameManager.Get();
    if (run == nullptr) {
        Engine::Log::Error("ReviveManager: no run to revive the hero in");
        co_return;
    }
    // Worked out before the wait, so a difficulty that changes later in this frame does not alter
    // the health given.
    const std::int64_t health = ReviveHealth(run->GetCurrentDifficulty());
    co_await Engine::EndOfFrame();
    // The run can go away during the wait, so it is looked up again rather than reusing the
    // earlier pointer; if it is gone, no shield is added either.
    if (GameManager* live = gameManager.Get()) {
        live->m_PlayerData().Health = health;
    } else {
        co_return;
    }
    // The health is already restored here, so a missing buff manager costs the shield but not the
    // revive.
    if (TempBuffManager* buffs = TempBuffManager::Instance()) {
        buffs->AddBuff(kShieldSource, kShieldKey, reviveSheildDefPerc, reviveSheildDuration);
    } else {
        Engine::Log::Error("ReviveManager: no timed buffs; the revive comes without its shield");
    }
}

}  // namespace Quarn::Game
