// DelayAccelerationProjectile: a lane shot that waits where it appeared, then rushes on.
#include "enemy_skills/projectiles/DelayAccelerationProjectile.h"

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/projectiles/HeroContact.h"
#include "engine/async/Awaitables.h"
#include "engine/async/Tweens.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

void DelayAccelerationProjectile::Setup(float dmg, float delay, float fly, const glm::vec3& dest) {
    damage = dmg;
    delayTime = delay;
    flyTime = fly;
    flyDest = dest;
    flight_ = StartFly();
}

Engine::Task<void> DelayAccelerationProjectile::StartFly() {
    co_await Engine::Delay(delayTime);
    // The wait is owned by this component, so a shot destroyed meanwhile never gets here.
    if (IsDestroyed()) {
        co_return;
    }
    flying_ = true;
    const Engine::Ref<Engine::SceneObject> self(&GetSceneObject());
    rush_ = Engine::Tweens::Move(GetTransform(), flyDest, flyTime).SetEase(easeType);
    rush_.OnComplete([self] {
        if (Engine::SceneObject* object = self.Get()) {
            object->Destroy();
        }
    });
}

void DelayAccelerationProjectile::OnTriggerEnter(Engine::Collider& other) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    if (BaseHero* hero = EnemyShot::HeroOf(other)) {
        EnemyShot::HurtHero(*hero, damage);
    }
}

}  // namespace Quarn::Game
