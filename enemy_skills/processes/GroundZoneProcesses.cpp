// Ground zones: the beam that follows the hero, the poison patch at the enemy's feet and the
// zone at the hero or on the lane centre.
#include "enemy_skills/processes/GroundZoneProcesses.h"

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/hazards/DOTController.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

namespace {

// Three casts that place a lasting damage zone: one hangs it on the enemy as a beam, one lays it
// under the enemy and one puts it level with the hero. They share a pattern: test the config,
// start a detached turn, wait out the wind-up, then test again before building. The zone gets its
// damage through DOTController::Setup and is recorded on the creature as its cast object. The beam
// cast alone keeps running afterwards, to steer the enemy.
constexpr float kMushroomWait = 0.2f;
constexpr glm::vec3 kAboveFeet(0.0f, 0.1f, 0.0f);

}  // namespace

Engine::Task<void> CouninueAttackSkillProcess::SkillStart(Creature::Creature* creature) {
    const Skill::SkillConfig* bound = ShotSteps::BoundConfig(*this, "CouninueAttack");
    if (creature == nullptr || bound == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    RotateToHero(creature).Detach();
    co_await Engine::Delay(animDelay);
    if (!caster || config == nullptr) {
        co_return;
    }
    Creature::Creature& holder = *caster.Get();
    if (Engine::SceneObject* beam =
            attackObj.Instantiate(holder.GetWorld(), &holder.GetSceneObject())) {
        beam->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // The beam's forward is set opposite to the holder's own forward.
        beam->GetTransform().SetForward(-holder.GetTransform().Forward());
        if (auto* zone = beam->GetComponent<DOTController>()) {
            zone->Setup(ShotSteps::RoundedAttack(holder, *config), kBeamDelay, -1.0f);
        }
        holder.RecordCastObj(beam);
    }
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    // The cast to int drops a partial step: 3.0 / 0.1 gives 30 steps, while an interval of 0.4
    // gives 7 steps, or 2.8 s. The interval must not be zero.
    const int steps = static_cast<int>(duration / checkRotateInterval);
    for (int i = 0; i < steps; ++i) {
        if (!EnemySteps::IsAlive(caster)) {
            co_return;
        }
        // A turn is given one interval as its time and the wait below is equally long, so the next
        // turn starts about when this one ends and aims at the hero's newer position.
        RotateToHero(caster.Get(), 0.0f, checkRotateInterval, maxRotateAngleEachTime).Detach();
        co_await Engine::Delay(checkRotateInterval);
    }
}

Engine::Task<void> MushroomSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "Mushroom") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    RotateToHero(creature).Detach();
    co_await Engine::Delay(kMushroomWait);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    CreateDot(*caster.Get());
    co_await Engine::NextFrame();
}

// Repeats the config test because it is public and can be called outside SkillStart. The template
// comes from the config, not from a field of this process.
void MushroomSkillProcess::CreateDot(Creature::Creature& creature) {
    if (config == nullptr || !config->castObj.IsValid()) {
        return;
    }
    Engine::SceneObject* patch = EnemySteps::CreateProjectileObject(
        config->castObj, creature, creature.GetTransform().Position() + kAboveFeet);
    if (patch == nullptr) {
        return;
    }
    if (auto* zone = patch->GetComponent<DOTController>()) {
        zone->Setup(ShotSteps::RoundedAttack(creature, *config), kPatchDelay, -1.0f);
    }
    creature.RecordCastObj(patch);
}

Engine::Task<void> CastDOTOnCenter::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "CastDOTOnCenter") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    // Taken before the wind-up, so the hero has animDelay to step away from the zone.
    glm::vec3 spot = EnemySteps::HeroCreaturePosition(*creature);
    if (!changeToCastOnHero) {
        // Moves the spot to the lane centre but keeps the hero's depth: a hero at (1.5, 0, 4)
        // gives (0, 0, 4).
        spot.x = 0.0f;
    }
    RotateToPosition(&creature->GetTransform(), spot, 0.0f, 0.2f, -1.0f).Detach();
    co_await Engine::Delay(animDelay);
    // Only existence is asked here. An enemy already inactive still lays its zone, which
    // CastParent then puts under the run's cast-object node.
    if (!caster || config == nullptr) {
        co_return;
    }
    Creature::Creature& caller = *caster.Get();
    Engine::SceneObject* made = EnemySteps::CreateProjectileObject(config->castObj, caller, spot);
    if (made == nullptr) {
        co_return;
    }
    if (auto* zone = made->GetComponent<DOTController>()) {
        zone->Setup(ShotSteps::RoundedAttack(caller, *config), dotDelay, existTime);
        caller.RecordCastObj(made);
        EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    }
}

}  // namespace Quarn::Game
