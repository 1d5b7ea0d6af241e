/*
 * Ends an object through one exit, DestroyObj, reached either from a cancellable timer coroutine
 * or from a per-frame distance check against the hero. Enabling or starting arms the timer and
 * disabling cancels it, so lifetime_ holds a source only between the two. The particle variant
 * also restarts its effects on enabling.
 */
#include "run/pools/AutoDestroy.h"

#include "creatures/hero/BaseHero.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/render/fx/ParticleSystem.h"
#include "run/GameManager.h"

namespace Quarn::Game {

void AutoDestroy::SetDestroyAction(std::function<void()> action) {
    destroyAction_ =
        action ? std::make_shared<const std::function<void()>>(std::move(action)) : nullptr;
}

void AutoDestroy::DestroyObj() {
    if (destroyAction_) {
        const std::shared_ptr<const std::function<void()>> action = destroyAction_;
        (*action)();
        return;
    }
    GetSceneObject().Destroy();
}

void AutoDestroy::OnEnable() {
    // The first enabling happens while the object is being built, before its builder has set
    // the fields; that lifetime begins at start instead.
    if (HasStarted()) {
        BeginLifetime();
    }
}

void AutoDestroy::OnStart() {
    // A lifetime already armed by an enabling is kept, so the start does not restart its
    // countdown.
    if (IsActiveAndEnabled() && !lifetime_) {
        BeginLifetime();
    }
}

void AutoDestroy::BeginLifetime() {
    if (destroyType != DestroyType::Time) {
        return;
    }
    if (lifetime_) {
        lifetime_->Cancel();
    }
    lifetime_.emplace();
    // The time and clock are passed by value: changing the fields later affects only the next
    // lifetime.
    RunLifetime(this, destroyTime, ignoreTimeScale, lifetime_->Token());
}

void AutoDestroy::OnDisable() {
    if (lifetime_) {
        lifetime_->Cancel();
        lifetime_.reset();
    }
}

void AutoDestroy::OnUpdate() {
    if (destroyType != DestroyType::HeroDist) {
        return;
    }
    GameManager* run = gameManager.Get();
    BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    if (hero == nullptr) {
        return;
    }
    // Only z counts: with heroDist 10 and the object at z 15, a hero at 25 leaves it alone and one
    // at 25.5 ends it; an object ahead gives a negative difference and stays.
    if (hero->GetTransform().Position().z - GetTransform().Position().z > heroDist) {
        DestroyObj();
    }
}

Engine::Task<void> AutoDestroy::RunLifetime(AutoDestroy* self, float seconds, bool realTime,
                                            Engine::CancellationToken token) {
    auto wait =
        Engine::Delay(seconds, realTime ? Engine::TimeMode::Unscaled : Engine::TimeMode::Scaled,
                      token)
            .Quietly();
    if (!co_await wait) {
        co_return;  // given back or destroyed before its time: nothing to end
    }
    // Checked before self is touched, since a cancelled lifetime must not end an object that has
    // since been disabled or handed out again.
    if (token.IsCancelled()) {
        co_return;
    }
    self->DestroyObj();
}

void AutoDestroyParticle::OnEnable() {
    AutoDestroy::OnEnable();
    for (const Engine::Ref<Engine::ParticleSystem>& system : particles) {
        if (system) {
            system->Clear();
            system->Play();
        }
    }
}

}  // namespace Quarn::Game
