// RunSoundHooks: the running game's and its hero's events, hooked to the in-run sounds.
#include "run/audio/RunSoundHooks.h"

#include "creatures/hero/BaseHero.h"
#include "engine/async/Awaitables.h"
#include "framework/audio/AudioManager.h"
#include "run/GameManager.h"

namespace Quarn::Game {

// Forwards the events of a run and its hero to the audio manager as sound calls. The constructor
// subscribes to the run at once and starts a wait that hooks the hero when it exists; after that,
// events pass through small handlers or lambdas to the manager. The run and the hero are held as
// Refs and looked up again before use, since either may be gone first. The destructor cancels the
// wait, then releases the hero and the run.
RunSoundHooks::RunSoundHooks(Audio::AudioManager& sounds, GameManager& run)
    : sounds_(sounds), run_(&run) {
    run.OnEnemyDeath.Add(this, &RunSoundHooks::OnEnemyDeath);
    run.AddPlayerGetBuffListener(this, &RunSoundHooks::OnPlayerGetBuff);
    run.OnBigBossMeet.Add(this, &RunSoundHooks::OnBigBossMeet);
    // The task is detached, so nothing here awaits it, and the token is this object's one means of
    // stopping it.
    HookHeroWhenSpawned(waitForHero_.Token()).Detach();
}

RunSoundHooks::~RunSoundHooks() {
    waitForHero_.Cancel();
    UnhookHero();
    // With the run gone there is no event left to unsubscribe from, so an empty Ref skips the
    // removals.
    if (GameManager* run = run_.Get()) {
        run->OnEnemyDeath.Remove(this, &RunSoundHooks::OnEnemyDeath);
        run->RemovePlayerGetBuffListener(this, &RunSoundHooks::OnPlayerGetBuff);
        run->OnBigBossMeet.Remove(this, &RunSoundHooks::OnBigBossMeet);
    }
}

std::unique_ptr<Audio::RunSoundHook> RunSoundHooks::HookRunning(Audio::AudioManager& sounds) {
    GameManager* run = GameManager::IsExist() ? GameManager::Instance() : nullptr;
    if (run == nullptr) {
        return nullptr;
    }
    return std::make_unique<RunSoundHooks>(sounds, *run);
}

std::optional<int> RunSoundHooks::RunningMode() {
    GameManager* run = GameManager::IsExist() ? GameManager::Instance() : nullptr;
    if (run == nullptr) {
        return std::nullopt;
    }
    // The mode leaves as its plain number; the optional keeps a mode numbered 0 apart from having
    // no run.
    return static_cast<int>(run->CurMode());
}

// The token is taken by value so that the coroutine frame holds its own copy across the
// suspension.
Engine::Task<void> RunSoundHooks::HookHeroWhenSpawned(Engine::CancellationToken token) {
    // Waits (once per frame) for the hero; gives up when the run manager is gone or when the
    // hooks are (the token). The condition reads no member: it may run once more after the
    // hooks are gone, before the cancelled wait ends.
    auto spawned = Engine::WaitUntil(
        [run = run_] {
            GameManager* manager = run.Get();
            return manager == nullptr || manager->GameData().Hero() != nullptr;
        },
        token);
    co_await spawned;
    // This test has to come first after the wait: once cancelled, this object may be destroyed,
    // and reading run_ below would touch freed memory.
    if (token.IsCancelled()) {
        co_return;
    }
    // The wait also ends when the run is gone, so the run and the hero are both looked up again.
    if (GameManager* run = run_.Get(); run != nullptr && run->GameData().Hero() != nullptr) {
        HookHero(*run->GameData().Hero());
    }
}

void RunSoundHooks::HookHero(BaseHero& hero) {
    // Dropping the earlier hero first keeps events from being hooked twice, and the two tokens
    // below from being overwritten while their handlers are still attached.
    UnhookHero();
    hero_ = &hero;
    hero.OnArrowHitEnemy.Add(this, &RunSoundHooks::OnArrowHit);
    hero.OnArrowShoot.Add(this, &RunSoundHooks::OnArrowShoot);
    hero.OnArrowThunderHitEnemy.Add(this, &RunSoundHooks::OnArrowThunderHit);
    hero.OnSwordThunderHitEnemy.Add(this, &RunSoundHooks::OnSwordThunderHit);
    // The hooks die before the audio manager that owns them, so the manager outlives these.
    Audio::AudioManager* sounds = &sounds_;
    // A lambda cannot be removed by an object and method pair, so the token from Add is kept for
    // UnhookHero.
    swordHitToken_ = hero.OnSwordHitEnemy.Add(
        [sounds](BaseEnemy*, FlySword*, std::int64_t damage, bool crit, bool hyperCrit) {
            sounds->OnHeroSwordHit(damage, crit, hyperCrit);
        });
    healthToken_ = hero.OnHealthValueChange.Add(
        [sounds](IWeapon*, DamageOrigin origin, std::int64_t change, bool, bool) {
            sounds->OnHeroHealthValueChange(static_cast<int>(origin), change);
        });
}

void RunSoundHooks::UnhookHero() {
    BaseHero* hero = hero_.Get();
    // Cleared before the null test, so HeroHooked turns false in either case and a second call
    // does nothing.
    hero_ = nullptr;
    if (hero == nullptr) {
        return;
    }
    // These removals mirror the additions in HookHero; a handler added there without a removal
    // here would be called on a destroyed object.
    hero->OnArrowHitEnemy.Remove(this, &RunSoundHooks::OnArrowHit);
    hero->OnArrowShoot.Remove(this, &RunSoundHooks::OnArrowShoot);
    hero->OnArrowThunderHitEnemy.Remove(this, &RunSoundHooks::OnArrowThunderHit);
    hero->OnSwordThunderHitEnemy.Remove(this, &RunSoundHooks::OnSwordThunderHit);
    hero->OnSwordHitEnemy.Remove(swordHitToken_);
    hero->OnHealthValueChange.Remove(healthToken_);
}

void RunSoundHooks::OnEnemyDeath(BaseEnemy*) {
    sounds_.OnEnemyDeathSound();
}

void RunSoundHooks::OnBigBossMeet(BaseEnemy*) {
    sounds_.OnBigBossMeetSound();
}

void RunSoundHooks::OnPlayerGetBuff(const std::string& source, const std::string& key,
                                    float value) {
    sounds_.OnPlayerGetBuffSound(source, key, value);
}

void RunSoundHooks::OnArrowHit(BaseEnemy*, std::int64_t damage, bool crit, bool hyperCrit) {
    sounds_.OnHeroArrowHit(damage, crit, hyperCrit);
}

void RunSoundHooks::OnArrowShoot() {
    sounds_.OnHeroArrowShoot();
}

void RunSoundHooks::OnArrowThunderHit(BaseEnemy*, float damage) {
    sounds_.OnHeroArrowThunderHit(damage);
}

void RunSoundHooks::OnSwordThunderHit(BaseEnemy*, float damage, bool spread) {
    sounds_.OnHeroSwordThunderHit(damage, spread);
}

}  // namespace Quarn::Game
