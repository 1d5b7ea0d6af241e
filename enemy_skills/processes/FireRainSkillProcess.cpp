// FireRainSkillProcess: a telegraphed volley falling from above onto the hero's spot.
#include "enemy_skills/processes/FireRainSkillProcess.h"

#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/anim/Animator.h"

namespace Quarn::Game {

namespace {

// Drives a fire rain cast in timed stages: raise the casting flag, turn, mark the hero's spot,
// drop the volley there, then lower the flag. The spot is read once after the turn and shared by
// the hint and the volley, so the warning shows where the rain comes down. The flag lives on the
// enemy's animator and outlasts an interrupted cast, which is why InitProcess clears it too.
constexpr float kTurnWait = 0.25f;

// Also on a creature already back in its pool (inactive) at its death's end step.
Engine::Animator* AnimatorOf(Creature::Creature& creature) {
    return creature.GetSceneObject().GetComponentInChildren<Engine::Animator>(true);
}

}  // namespace

Engine::Task<void> FireRainSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || !castObj.IsValid()) {
        co_return;
    }
    Engine::Animator* animator = AnimatorOf(*creature);
    if (animator == nullptr) {
        Engine::Log::Error("[EnemySkill] fire rain on \"{}\" without an animator; skipped",
                           creature->GetSceneObject().Name());
        co_return;
    }
    const Skill::SkillConfig* bound = ShotSteps::BoundConfig(*this, "FireRain");
    if (bound == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    // Held by Ref as well, because the animator is needed again after the last wait and may be
    // gone by then.
    const Engine::Ref<Engine::Animator> casting(animator);
    // Raised only after the template, animator and config tests, so a cast that cannot start never
    // enters the casting pose.
    animator->SetBool(kCastingFlag, true);
    // The turn runs detached beside the fixed wait, so the cast goes on after kTurnWait whether or
    // not the turn has finished.
    RotateToHero(creature).Detach();
    co_await Engine::Delay(kTurnWait);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    const glm::vec3 hero = EnemySteps::HeroPosition(*caster.Get());
    const glm::vec3 spot(hero.x, 0.1f, hero.z);
    EnemySteps::GroundHint(hintObj, *caster.Get(), spot.x, spot.z);
    co_await Engine::Delay(aimObjShowTime_fire);
    if (!EnemySteps::IsAlive(caster) || config == nullptr) {
        co_return;
    }
    Creature::Creature& rainer = *caster.Get();
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    Engine::SceneObject* volley =
        EnemySteps::CreateProjectileObject(castObj, rainer, spot + rainSpawnOffset);
    if (volley != nullptr) {
        volley->GetTransform().SetRotation(glm::quat(-0.03f, 0.17f, 0.97f, 0.17f));
        // Attack 100 with a multiplier of 1 gives 33.3 for each drop, so three hits add up to
        // about one full attack.
        const float damage = rainer.Attack() * config->atkMultiplier * kRainShare;
        for (auto* drop : volley->GetComponentsInChildren<EnemyNormalProjectile>()) {
            // The volley starts at spot + rainSpawnOffset, so the negated offset leads back to the
            // spot: with the defaults the drops head down by 2.27 and along z by -2.83. Changing
            // the offset moves start and direction together.
            drop->Setup(damage, config->flySpeed, config->atkRange, -rainSpawnOffset, nullptr,
                        0.0f);
        }
        rainer.RecordCastObj(volley);
    }
    // Waited even when no volley was built, so the casting pose lasts equally long either way.
    co_await Engine::Delay(fireRainDuration);
    if (EnemySteps::IsAlive(caster)) {
        if (Engine::Animator* still = casting.Get()) {
            still->SetBool(kCastingFlag, false);
        }
    }
}

void FireRainSkillProcess::InitProcess(Creature::Creature& creature) {
    if (Engine::Animator* animator = AnimatorOf(creature)) {
        animator->SetBool(kCastingFlag, false);
    }
}

}  // namespace Quarn::Game
