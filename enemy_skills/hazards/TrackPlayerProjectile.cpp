// TrackPlayerProjectile: a slow orb that steps toward the hero and can be shot down.
#include "enemy_skills/hazards/TrackPlayerProjectile.h"

#include <glm/geometric.hpp>

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Quarn::Game {

namespace {

// A step covers speed times checkInterval, so a speed of 2 with an interval of 0.03 moves 0.06,
// which is short enough to land inside this radius instead of jumping back and forth across it.
constexpr float kArrived = 0.1f;
constexpr float kTooShort = 1e-5f;

}  // namespace

void TrackPlayerProjectile::Setup(float dmg, float startSpeed, float accel,
                                  Engine::SceneObject* homeOn, float interval,
                                  const glm::vec2& speedLimit, DestroyAction onDestroy,
                                  float startDelay) {
    // An earlier flight must be cancelled before its source is replaced, or the old loop would
    // keep moving the orb beside the new one.
    Cancel();
    cts_ = Engine::CancellationSource();
    hasCts_ = true;
    // A reused orb still has this set from its last end; left set, hits and arrows would be
    // ignored and the destroy action would not run.
    ended_ = false;
    damage = dmg;
    speed = startSpeed;
    acceleration = accel;
    target = homeOn;
    destroyAction = std::move(onDestroy);
    checkInterval = interval;
    minSpeed = speedLimit.x;
    maxSpeed = speedLimit.y;
    delayStart = startDelay;
}

Engine::Task<void> TrackPlayerProjectile::FollowPlayer() {
    const Engine::CancellationToken token = cts_.Token();
    while (!token.IsCancelled()) {
        Engine::SceneObject* homeOn = target.Get();
        if (homeOn == nullptr) {
            co_return;
        }
        const glm::vec3 toTarget = homeOn->GetTransform().Position() - GetTransform().Position();
        const float distance = glm::length(toTarget);
        // Arriving stops only the steps: the orb is not ended, so it stays in place and can still
        // hurt the hero or be shot.
        if (distance < kArrived) {
            co_return;
        }
        const glm::vec3 dir = distance > kTooShort ? toTarget / distance : glm::vec3(0.0f);
        // Target and speed are read anew each step, so the orb bends after a moving hero and picks
        // up the drift applied in OnUpdate.
        GetTransform().SetPosition(GetTransform().Position() + dir * speed * checkInterval);
        auto wait = Engine::Delay(checkInterval, token).Quietly();
        if (!co_await wait) {
            co_return;
        }
    }
}

void TrackPlayerProjectile::OnUpdate() {
    speed += acceleration * GetWorld().GetTime().deltaTime;
    if (speed < minSpeed) {
        speed = minSpeed;
    }
    if (speed > maxSpeed) {
        speed = maxSpeed;
    }
}

void TrackPlayerProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (ended_) {
        return;
    }
    BaseHero* hero = EnemyShot::HeroOf(other);
    if (hero == nullptr) {
        return;
    }
    Engine::Log::Info("[EnemyProjectile] hit hero cause {} damage, {}", damage,
                      GetSceneObject().Name());
    EnemyShot::HurtHero(*hero, damage);
    if (hitAction) {
        hitAction(other, GetTransform().Position());
    }
    // Ending comes before the destruction so that the action hears the hit position; the later
    // call from OnDestroy then finds ended_ set and does nothing.
    End();
    GetSceneObject().Destroy();
}

void TrackPlayerProjectile::OnArrowHit(BasicArrow* /*arrow*/) {
    if (ended_) {
        return;
    }
    End();
    GetSceneObject().Destroy();
}

void TrackPlayerProjectile::OnDestroy() {
    // Destroyed with its enemy's cast objects: it ends here, leaving its zone.
    End();
}

void TrackPlayerProjectile::OnDespawn() {
    // The actions are cleared only after End, since End still has to call the destroy action.
    End();
    destroyAction = nullptr;
    hitAction = nullptr;
    target = nullptr;
}

void TrackPlayerProjectile::End() {
    if (ended_) {
        return;
    }
    // Set before the action runs, so an action that destroys the orb cannot enter here twice.
    ended_ = true;
    Cancel();
    // Taken out first: whatever the action does, it runs once.
    DestroyAction action = std::move(destroyAction);
    destroyAction = nullptr;
    if (action) {
        action(GetTransform().Position());
    }
}

void TrackPlayerProjectile::Cancel() {
    if (hasCts_) {
        cts_.Cancel();
        hasCts_ = false;
    }
}

}  // namespace Quarn::Game
