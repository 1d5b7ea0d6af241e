// StraightProjectileSkillProcess: an enemy turns to the hero, may telegraph, and fires one
// straight projectile.
#include "enemy_skills/processes/StraightProjectileSkillProcess.h"

#include "creatures/Creature.h"
#include "creatures/enemy/IProjectileStart.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

namespace {

// Direction of a shot that does not aim at the hero, whatever way the enemy faces.
constexpr glm::vec3 kDownTheLane(0.0f, 0.0f, -1.0f);

}  // namespace

// Tries the sources in order: straight origin, heavy origin, shoot origin, then the enemy's own
// position. The first two need both the flag and a creature that implements the interface,
// otherwise the next one is tried.
glm::vec3 StraightProjectileSkillProcess::SpawnPoint(Creature::Creature& creature) const {
    glm::vec3 point;
    auto* straight = dynamic_cast<IStraightProjectile*>(&creature);
    auto* heavy = dynamic_cast<IHeavyProjectile*>(&creature);
    if (isInheritStraightProjectile && straight != nullptr) {
        point = straight->GetStraightProjectileStartPos();
    } else if (isInheritHeavyProjectile && heavy != nullptr) {
        point = heavy->GetHeavyProjectileStartPos();
    } else if (EnemySteps::HasShootOrigin(creature)) {
        point = EnemySteps::ShootOrigin(creature);
    } else {
        point = creature.GetTransform().Position();
        // The offset counts only in this last case.
        point.z += zOffset;
    }
    // Overwrites the height from any source, which makes the aimed direction level.
    point.y = EnemySteps::HeroPosition(creature).y;
    return point;
}

// Start point and direction are settled before the telegraph and the delay, so the shot follows
// the line shown even if the hero moves away.
Engine::Task<void> StraightProjectileSkillProcess::SkillStart(Creature::Creature* creature) {
    BeginCast();
    if (creature == nullptr) {
        co_return;
    }
    // The cast ends at its next check once the caster's object is destroyed; a caster that
    // only died (back in its pool) is caught by the alive check instead.
    const Engine::CancellationToken destroyed = creature->GetSceneObject().DestroyToken();
    const Engine::Ref<Creature::Creature> caster(creature);
    if (EnemySteps::IsBehindHero(*creature)) {
        co_return;
    }
    // Taken before the turn, so a later change of action speed does not alter this cast's delay.
    const float delay = EnemySteps::ActionDelay(animDelay, *creature);
    if (IsAimHero) {
        // Awaited, so its time adds to the cast and the aim below is read after the turning.
        co_await ContinueRotateToHero(creature, rotateToHeroDuration, kTurnInterval, kTurnMaxAngle);
    }
    if (destroyed.IsCancelled() || !caster) {
        co_return;
    }
    const glm::vec3 spawn = SpawnPoint(*caster.Get());
    const glm::vec3 dir =
        IsAimHero ? EnemySteps::NormalizeOrZero(EnemySteps::HeroPosition(*caster.Get()) - spawn)
                  : kDownTheLane;
    if (soundBeforeAim_) {
        EnemySteps::PlayShotSound(shootSFX, kShotVolume, 0.0f);
    }
    if (aimObj.IsValid()) {
        if (showAimObj_) {
            CreateAimObj(spawn, aimObj, dir, glm::vec3(0.0f));
        }
        co_await Engine::Delay(aimWait_);
    }
    // Last point where the enemy's death stops the shot.
    if (destroyed.IsCancelled() || !EnemySteps::IsAlive(caster)) {
        co_return;
    }
    co_await Engine::Delay(delay);
    // No alive check here: an enemy that died during the delay still fires from where it stood.
    if (destroyed.IsCancelled() || !caster) {
        co_return;
    }
    // Uses the stored start point, not the enemy's present one.
    CreateProjectile(*caster.Get(), dir, spawn);
    if (!soundBeforeAim_) {
        EnemySteps::PlayShotSound(shootSFX, kShotVolume, 0.0f);
    }
    co_await Engine::NextFrame();
}

Engine::SceneObject* StraightProjectileSkillProcess::CreateProjectile(
    Creature::Creature& creature, const glm::vec3& dir, const glm::vec3& castOriginPos) {
    if (config == nullptr) {
        return nullptr;
    }
    Engine::SceneObject* shot =
        EnemySteps::CreateProjectileObject(config->castObj, creature, castOriginPos);
    if (shot == nullptr) {
        return nullptr;
    }
    if (auto* projectile = shot->GetComponent<EnemyNormalProjectile>()) {
        Engine::Log::Info("Skill {}, atkMulti: {}", config->skillName, config->atkMultiplier);
        // Action speed scales the flight speed but not the acceleration: a flySpeed of 10 at
        // coefficient 1.5 flies at 15. The reach goes 2 units past the attack range, so a range of
        // 8 gives 10.
        const float coef = creature.GetActionCoef();
        projectile->Setup(creature.Attack() * config->atkMultiplier, config->flySpeed * coef,
                          config->atkRange + 2.0f, dir, nullptr, acceleration);
    }
    // Also covers an object without the projectile component, which is left as its template made
    // it.
    creature.RecordCastObj(shot);
    return shot;
}

}  // namespace Quarn::Game
