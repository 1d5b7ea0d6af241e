// Aimed shots: the knight's bolt, the telegraphed upward slash and magic blade, the face-hero
// shot and the fan of three fire balls.
#include "enemy_skills/processes/AimedShotProcesses.h"

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

namespace {

constexpr float kTurnWait = 0.25f;
constexpr glm::vec3 kAimLift(0.0f, 0.15f, 0.0f);
constexpr float kFaceTurnInterval = 0.1f;
constexpr float kFaceTurnMax = 5.0f;
// Added to the configured range of the face-hero shot: a range of 6 becomes 7.5.
constexpr float kFaceReachExtra = 1.5f;
constexpr float kFanVolume = 1.5f;

}  // namespace

Engine::Task<void> BlackKnightProjectileProcess::SkillStart(Creature::Creature* creature) {
    const Skill::SkillConfig* bound = ShotSteps::BoundConfig(*this, "BlackKnightProjectile");
    if (creature == nullptr || bound == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    RotateToHero(creature).Detach();
    co_await Engine::Delay(kTurnWait);
    // config is tested again because it is read after a wait; the check on entry speaks only for
    // the moment the cast began.
    if (!EnemySteps::IsAlive(caster) || config == nullptr) {
        co_return;
    }
    Creature::Creature& knight = *caster.Get();
    const glm::vec3 at = knight.GetTransform().Position();
    // Measured from the knight's own position, not from the raised start, so the bolt flies
    // parallel to that line, verticalOffset above it. The vector stays unnormalized: a hero 6
    // units away gives a length of 6, which scales speed and reach.
    const glm::vec3 dir = EnemySteps::HeroPosition(knight) - at;
    ShotSteps::FireStraight(config->castObj, knight, at + glm::vec3(0.0f, verticalOffset, 0.0f),
                            knight.Attack() * config->atkMultiplier, config->flySpeed,
                            config->atkRange, dir, &knight);
    co_await Engine::NextFrame();
}

// Shared by both blades; the subclasses supply only the show time and whether the task lasts one
// frame longer.
Engine::Task<void> TelegraphedBladeProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || !castObj.IsValid()) {
        co_return;
    }
    if (ShotSteps::BoundConfig(*this, "TelegraphedBlade") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    RotateToHero(creature).Detach();
    co_await Engine::Delay(kTurnWait);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    const glm::vec3 from = caster->GetTransform().Position();
    // The direction is frozen before the telegraph appears, which leaves the hero the whole wait
    // to step out of the marked line.
    const glm::vec3 fireDir = EnemySteps::HeroPosition(*caster.Get()) - from;
    CreateAimObj(from, aimObj, fireDir, kAimLift);
    // With the defaults, 0.9 to show and 0.2 to prepare make 1.1 seconds between telegraph and
    // blade.
    co_await Engine::Delay(ShowTime() + prepareTime);
    if (!EnemySteps::IsAlive(caster) || config == nullptr) {
        co_return;
    }
    Creature::Creature& caller = *caster.Get();
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    // The start is read anew while fireDir is the old one: a caster that has moved fires parallel
    // to its telegraph, not along it.
    ShotSteps::FireStraight(castObj, caller, caller.GetTransform().Position(),
                            caller.Attack() * config->atkMultiplier, config->flySpeed,
                            config->atkRange, fireDir, &caller);
    if (ClosingFrame()) {
        co_await Engine::NextFrame();
    }
}

Engine::Task<void> FaceHeroProjectileSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    // The turn gets the same animDelay as the wait below, and it runs even when the checks after
    // the wait end the cast without a shot.
    ContinueRotateToHero(creature, animDelay, kFaceTurnInterval, kFaceTurnMax).Detach();
    co_await Engine::Delay(animDelay);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    // Without a configuration or a template there is nothing to shoot: said, not thrown.
    const Skill::SkillConfig* bound = ShotSteps::BoundConfig(*this, "FaceHeroProjectile");
    if (bound == nullptr) {
        co_return;
    }
    if (!bound->castObj.IsValid()) {
        Engine::Log::Error("[EnemySkill] {} has no projectile template; skipped", bound->skillName);
        co_return;
    }
    Creature::Creature& shooter = *caster.Get();
    const glm::vec3 self = shooter.GetTransform().Position();
    const glm::vec3 hero = EnemySteps::HeroPosition(shooter);
    // The shot starts at the hero's x, so it needs no sideways part. With the enemy at (1, 0, 10)
    // and the hero at (-0.5, 0, 4), it starts at (-0.5, 0, 10) and heads along (0, 0, -6).
    const glm::vec3 dir(0.0f, hero.y - self.y, hero.z - self.z);
    // Speed comes from this process's own field, not from the configuration's flySpeed, while
    // attack and range do come from the configuration.
    Engine::SceneObject* shot =
        ShotSteps::FireStraight(bound->castObj, shooter, glm::vec3(hero.x, self.y, self.z),
                                shooter.Attack() * bound->atkMultiplier, speed,
                                bound->atkRange + kFaceReachExtra, dir, &shooter);
    // The sound follows the shot, so a shot that could not be made, or one without the projectile
    // component, stays silent.
    if (shot != nullptr && shot->GetComponent<EnemyNormalProjectile>() != nullptr) {
        EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    }
}

Engine::Task<void> ThreeFireBallSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    RotateToHero(creature).Detach();
    co_await Engine::Delay(kTurnWait);
    if (!EnemySteps::IsAlive(caster)) {
        co_return;
    }
    // Played once for the whole fan, not once per ball.
    EnemySteps::PlayShotSound(shootSFX, kFanVolume, 0.0f);
    // There is no wait inside the loop, so the three balls leave together and the caster needs no
    // new life check between them.
    for (const float angle : {0.0f, angleBetweenFire, -angleBetweenFire}) {
        CreateProjectile(*caster.Get(), angle);
    }
    co_await Engine::NextFrame();
}

void ThreeFireBallSkillProcess::CreateProjectile(Creature::Creature& creature, float rotateAngle) {
    if (config == nullptr || !config->castObj.IsValid()) {
        return;
    }
    const glm::vec3 at = creature.GetTransform().Position();
    // Normalized before turning, so unlike the knight's bolt these balls do not gain speed or
    // reach with distance. An enemy exactly on the hero's position gets a zero direction.
    const glm::vec3 dir = ShotSteps::TurnAboutUp(
        EnemySteps::NormalizeOrZero(EnemySteps::HeroPosition(creature) - at), rotateAngle);
    ShotSteps::FireStraight(config->castObj, creature, at,
                            creature.Attack() * config->atkMultiplier, config->flySpeed,
                            config->atkRange, dir, &creature);
}

}  // namespace Quarn::Game
