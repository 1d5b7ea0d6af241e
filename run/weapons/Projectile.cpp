/*
 * Runs the flight shared by projectiles: Setup gives the body its velocity and clears the
 * counters, OnUpdate adds up distance until the range is passed, and trigger contacts go to
 * OnContact while the flight lasts. DestroyProjectile is the one way a flight ends here, and
 * ended_ keeps it to a single ending until the next Setup. The count of hit effects per frame is
 * static, so all projectiles draw on the same allowance.
 */
#include "run/weapons/Projectile.h"

#include <glm/geometric.hpp>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "run/GameManager.h"
#include "run/pools/HeroCastObjPoolManager.h"

namespace Quarn::Game {

namespace {

constexpr float kHitFxLifetime = 0.5f;

}  // namespace

void Projectile::Setup(Skill::BaseSkill* skill, float speed, float liveDistance, int pierceCount,
                       const glm::vec3& dir) {
    baseSkill = skill;
    speedForward = speed;
    lifeDistance = liveDistance;
    curDir = dir;
    rb_ = GetComponent<Engine::PhysicsBody>();
    if (!rb_) {
        Engine::Log::Error("Projectile '{}' has no physics body and cannot fly",
                           GetSceneObject().Name());
    } else {
        const float length = glm::length(dir);
        // Dividing by the length makes speed alone set the pace: direction (0, 0, 2) at speed 5
        // flies at (0, 0, 5). A near-zero direction has no unit vector and would divide by zero,
        // so the body stands still instead.
        rb_->SetVelocity(length > 1e-5f ? dir / length * speed : glm::vec3(0.0f));
    }
    UpdateRotation(dir);
    currentPierceTimes = 0;
    moveDistance = 0.0f;
    maxPierceTimes = pierceCount;
    hasAddPierceTimes = false;
    // Arms a reused object again; until this line its contacts are ignored and DestroyProjectile
    // does nothing.
    ended_ = false;
}

void Projectile::Setup(Skill::BaseSkill*, float, float, float, int, float, const glm::vec3&, bool,
                       bool) {
    Engine::Log::Error(
        "[Obstacle function] this projectile set-up takes no damage any more; "
        "use Setup(skill, speed, range, pierce, direction)");
}

void Projectile::Setup(Skill::BaseSkill* skill, float damage, float speed, float liveDistance,
                       int maxPierce, float pierceDmgMulti, bool crit, bool hyperCrit) {
    // Goes through the virtual overload, so a derived class that overrides it receives this call
    // too, with a zero direction.
    Setup(skill, damage, speed, liveDistance, maxPierce, pierceDmgMulti, glm::vec3(0.0f), crit,
          hyperCrit);
}

void Projectile::OnUpdate() {
    CheckAlive();
}

void Projectile::CheckAlive() {
    // Speed 5 and range 10 end the flight just after 2 seconds. At speed 0 the distance never
    // grows, so range alone will not end such a flight.
    moveDistance += speedForward * GetWorld().GetTime().deltaTime;
    if (moveDistance > lifeDistance) {
        DestroyProjectile();
    }
}

void Projectile::OnTriggerEnter(Engine::Collider& other) {
    // An ended flight may still hear contacts of the step that ended it; they belong to no one.
    if (ended_ || !IsActiveAndEnabled()) {
        return;
    }
    OnContact(other);
}

void Projectile::OnHitEnemy(BaseEnemy*, std::int64_t, bool, bool) {
    Engine::Log::Info(" projectile hit enemy");
}

void Projectile::OnKillEnemy(BaseEnemy*) {
    Engine::Log::Info(" projectile kill enemy");
}

void Projectile::UpdateRotation(const glm::vec3& dir) {
    Engine::Transform& t = GetTransform();
    const glm::quat before = t.Rotation();
    // Without a heading there is nothing to look along, so the rotation stays as it is.
    if (glm::length(dir) <= 1e-5f) {
        return;
    }
    const glm::quat look = Engine::Transform::LookRotation(dir);
    // The look rotation stands on the left, so the rotation the object already had applies first
    // and the turn towards dir comes after it.
    t.SetRotation(look * before);
}

void Projectile::DestroyProjectile() {
    if (ended_) {
        return;
    }
    // Set before the action runs, so a call that comes back here from inside it, or a second
    // contact in the same step, cannot hand the object back twice.
    ended_ = true;
    if (destroyAction_) {
        destroyAction_();
    } else {
        GetSceneObject().Destroy();
    }
}

void Projectile::ShowHitFX(const glm::vec3& pos) {
    if (!hitFX.IsValid()) {
        return;
    }
    const double now = GetWorld().GetTime().timeSinceLevelLoad;
    // A changed level time means a new frame and a fresh count; the starting value of -1 makes the
    // first call reset as well. At an unchanged time the third effect is refused, because the
    // count is already 2.
    if (now != thisFrameTime) {
        thisFrameTime = now;
        thisFrameFxCount = 0;
    } else if (thisFrameFxCount >= thisFrameFxMaxCount) {
        return;
    }
    // The run's pool reuses the effect, which gives itself back when it ends; only a scene
    // without the pool makes one to throw away.
    if (HeroCastObjPoolManager* pool = HeroCastObjPoolManager::Instance()) {
        if (Engine::SceneObject* fx = pool->GetCastObj(hitFX, CastObjNode())) {
            fx->GetTransform().SetPosition(pos);
            // Counted only once an effect was obtained, so a failed request does not use up the
            // frame's allowance.
            ++thisFrameFxCount;
        }
        return;
    }
    Engine::SceneObject* fx = hitFX.Instantiate(GetWorld(), CastObjNode());
    if (fx == nullptr) {
        return;
    }
    fx->GetTransform().SetPosition(pos);
    ++thisFrameFxCount;
    // The delayed call holds a reference and not the raw pointer, because the effect may be
    // destroyed by something else within that half second.
    const Engine::Ref<Engine::SceneObject> owner(fx);
    Engine::Tweens::DelayedCall(kHitFxLifetime, [owner] {
        if (Engine::SceneObject* live = owner.Get()) {
            live->Destroy();
        }
    }).SetTarget(fx);
}

BaseEnemy* Projectile::EnemyOf(Engine::Collider& collider) {
    Engine::SceneObject& object = collider.GetSceneObject();
    if (auto* enemy = object.GetComponent<BaseEnemy>()) {
        return enemy;
    }
    return object.GetComponentInParent<BaseEnemy>();
}

BaseHero* Projectile::RunHero() const {
    GameManager* run = gameManager.Get();
    return run != nullptr ? run->GameData().Hero() : nullptr;
}

PlayerData* Projectile::Sheet() const {
    GameManager* run = gameManager.Get();
    return run != nullptr ? &run->m_PlayerData() : nullptr;
}

}  // namespace Quarn::Game
