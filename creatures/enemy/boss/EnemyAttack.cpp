/*
 * Switches its volume off at the start, switches it on after a delay, and from then on logs
 * touches by the player.
 */
#include "creatures/enemy/boss/EnemyAttack.h"

#include "creatures/enemy/boss/WholeMilliseconds.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace Quarn::Creature::Enemy {

void EnemyAttack::OnStart() {
    if (Engine::Collider* collider = attackCollider.Get()) {
        collider->SetEnabled(false);
        StartDetectCollision().Detach();
    }
}

Engine::Task<void> EnemyAttack::StartDetectCollision() {
    co_await Engine::Delay(WholeMilliseconds(delayDetectCollision));
    // Looked up again because the collider may have been destroyed during the delay.
    if (Engine::Collider* collider = attackCollider.Get()) {
        collider->SetEnabled(true);
    }
}

void EnemyAttack::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetSceneObject().Tag() == "Player") {
        // With the default values this logs 1.0 x 1.2 = 1.2.
        Engine::Log::Info("HitPlayer {}", baseAttack * powerRate);
    }
}

}  // namespace Quarn::Creature::Enemy
