// WaterBallSkillProcess: one lob onto the point where the hero will be.
#include "enemy_skills/processes/WaterBallSkillProcess.h"

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/projectiles/EnemyThrowProjectile.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Game {

// Turns and winds up at the same time, then aims one lob at the hero's predicted position and
// marks that spot on the ground. The same arriveTime feeds the prediction and the flight, so ball
// and hero are due at the spot together. A caster that dies during the wind-up throws nothing.
Engine::Task<void> WaterBallSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    RotateToHero(creature).Detach();
    co_await Engine::Delay(animTime);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    Creature::Creature& thrower = *caster.Get();
    const glm::vec3 landing = PredictHeroPos(arriveTime);
    // A predicted point with a smaller z than the hero's current one cancels the cast before any
    // mark or sound.
    if (landing.z < EnemySteps::HeroCreaturePosition(thrower).z) {
        co_return;
    }
    EnemySteps::GroundHint(hintObj, thrower, landing.x, landing.z);
    glm::vec3 launch = EnemySteps::ShootOrigin(thrower);
    launch.y = EnemySteps::HeroPosition(thrower).y;
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    if (config == nullptr) {
        co_return;
    }
    Engine::SceneObject* ball =
        EnemySteps::CreateProjectileObject(config->castObj, thrower, launch);
    if (ball == nullptr) {
        co_return;
    }
    if (auto* lob = ball->GetComponent<EnemyThrowProjectile>()) {
        lob->Setup(thrower.Attack() * config->atkMultiplier, landing, arriveTime, nullptr);
    }
}

}  // namespace Quarn::Game
