// TrackPlayerProjectileSkillProcess: a caster's volley of homing orbs, one from each origin.
#include "enemy_skills/processes/TrackPlayerProjectileSkillProcess.h"

#include <cmath>

#include "creatures/Creature.h"
#include "creatures/enemy/IProjectileStart.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/hazards/DOTController.h"
#include "enemy_skills/hazards/TrackPlayerProjectile.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Game {

// Waits out the wind-up, then releases the orbs in turn, each with an optional effect before it
// and a pause after it.
Engine::Task<void> TrackPlayerProjectileSkillProcess::SkillStart(Creature::Creature* creature) {
    // The cast yields null for a null creature too, so this one test covers both cases.
    auto* origins = dynamic_cast<IMultiTrackPlayerProjectile*>(creature);
    if (origins == nullptr || ShotSteps::BoundConfig(*this, "TrackPlayerProjectile") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    co_await Engine::Delay(enemyAnimDelay);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    // Origins are read once after the wind-up; all orbs use these points even if the enemy moves
    // during the volley.
    std::vector<glm::vec3> starts = origins->GetProjectileStartPos();
    if (needShuffle) {
        Shuffle(starts);
    }
    for (const glm::vec3& at : starts) {
        // Death between two orbs ends the volley.
        if (!EnemySteps::IsAlive(caster) || config == nullptr) {
            co_return;
        }
        Creature::Creature& caller = *caster.Get();
        if (summonFX.IsValid()) {
            EnemySteps::CreateProjectileObject(summonFX, caller, at);
            co_await Engine::Delay(summonFXDelay);
            // Asks only whether the caster still exists: once its effect is shown, an orb appears
            // even if the enemy died in the meantime.
            if (!caster || config == nullptr) {
                co_return;
            }
        }
        EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
        // Fetched again because the wait above may have come between.
        Creature::Creature& shooter = *caster.Get();
        Engine::SceneObject* orb = EnemySteps::CreateProjectileObject(config->castObj, shooter, at);
        if (orb != nullptr) {
            if (auto* homing = orb->GetComponent<TrackPlayerProjectile>()) {
                GameManager* run = shooter.Run();
                // Flight starts only after the setup has supplied the target and speeds. The
                // callback holds this process by pointer, so the process must outlive the orbs.
                homing->Setup(
                    shooter.Attack() * config->atkMultiplier, flySpeed, acceleration,
                    run != nullptr ? run->m_HeroNode.Get() : nullptr, checkInterval, speedLimit,
                    [this](const glm::vec3& where) { CreateDestroyObj(where); }, delayStart);
                homing->StartFlight();
            }
            shooter.RecordCastObj(orb);
        }
        co_await Engine::Delay(summonIntervalDelay);
    }
}

// Leaves a zone where an orb ended. It works from the process's bound creature and configuration
// as they are at that moment, not as they were at launch.
void TrackPlayerProjectileSkillProcess::CreateDestroyObj(const glm::vec3& spawnPos) {
    Creature::Creature* bound = creature.Get();
    // A bound creature going away with its scene takes its orbs along, and leaves no zones.
    if (bound == nullptr || bound->IsDestroyed() || config == nullptr ||
        !destroyCreateObj.IsValid()) {
        return;
    }
    // The zone would be placed under this parent, so none is made once it is being destroyed.
    Engine::SceneObject* parent = bound->GetSceneObject().Parent();
    if (parent != nullptr && parent->IsDestroyed()) {
        return;
    }
    Engine::SceneObject* zoneObject =
        EnemySteps::CreateProjectileObject(destroyCreateObj, *bound, spawnPos);
    if (zoneObject == nullptr) {
        return;
    }
    // An orb that ended with its enemy's death leaves a zone that the dead enemy cannot take
    // away any more: it gets a life of its own instead of following the enemy's next life.
    const bool orphan = !EnemySteps::IsAlive(creature);
    // A positive existTime is kept in both cases. Only an orphan with zero or less gets the
    // substitute, as no enemy is left to end it.
    const float life = orphan && existTime <= 0.0f ? kOrphanZoneTime : existTime;
    if (auto* zone = zoneObject->GetComponent<DOTController>()) {
        // The zone deals a share of the orb's damage, rounded to a whole number.
        const float dmg = bound->Attack() * config->atkMultiplier * kZoneShare;
        zone->Setup(static_cast<std::int64_t>(std::nearbyint(dmg)), dotDelay, life);
    }
    if (!orphan) {
        bound->RecordCastObj(zoneObject);
    } else if (zoneObject->GetComponent<DOTController>() == nullptr) {
        // Without a controller nothing would apply the limited life, so an orphan of this kind is
        // removed at once.
        zoneObject->Destroy();
    }
}

}  // namespace Quarn::Game
