// RunSoundHooks: the running game's and its hero's events, hooked to the in-run sounds.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "framework/audio/RunSoundHook.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// Hooks the run manager's kills, boss meeting and buff pickups at once, and the hero's hits,
/// volleys and hurts as soon as the hero has spawned; every hook goes with this object, also
/// when the run manager or the hero is gone first. The audio manager owns it from "GameStart"
/// to the run's end.
class RunSoundHooks final : public Audio::RunSoundHook {
public:
    RunSoundHooks(Audio::AudioManager& sounds, GameManager& run);
    ~RunSoundHooks() override;
    RunSoundHooks(const RunSoundHooks&) = delete;
    RunSoundHooks& operator=(const RunSoundHooks&) = delete;

    bool HeroHooked() const override { return hero_.Get() != nullptr; }

    /// The hook of the running game; null when no run is going.
    static std::unique_ptr<Audio::RunSoundHook> HookRunning(Audio::AudioManager& sounds);
    /// The mode of the running game; none when no run is going.
    static std::optional<int> RunningMode();

private:
    Engine::Task<void> HookHeroWhenSpawned(Engine::CancellationToken token);
    void HookHero(BaseHero& hero);
    void UnhookHero();

    void OnEnemyDeath(BaseEnemy* enemy);
    void OnBigBossMeet(BaseEnemy* boss);
    void OnPlayerGetBuff(const std::string& source, const std::string& key, float value);
    void OnArrowHit(BaseEnemy* enemy, std::int64_t damage, bool crit, bool hyperCrit);
    void OnArrowShoot();
    void OnArrowThunderHit(BaseEnemy* enemy, float damage);
    void OnSwordThunderHit(BaseEnemy* enemy, float damage, bool spread);

    Audio::AudioManager& sounds_;
    Engine::Ref<GameManager> run_;
    Engine::Ref<BaseHero> hero_;
    // Handles of the hero's handlers that need an adapter (the sword, the origin as a number).
    std::uint64_t swordHitToken_ = 0;
    std::uint64_t healthToken_ = 0;
    Engine::CancellationSource waitForHero_;
};

}  // namespace Quarn::Game
