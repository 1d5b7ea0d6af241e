// A boss's double and triple attacks: shots one after another with rising damage.
#include "enemy_skills/processes/MultiShotProcesses.h"

#include "creatures/Creature.h"
#include "creatures/enemy/IProjectileStart.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

namespace {

// Fires a fixed series of shots with waits between them, each shot with its own template and
// damage factor. The double attack aims at the hero and scales its timing with the action speed;
// the triple attack fires along fixed tracks at fixed times. In both, SkillStart only keeps the
// schedule, while CastProjectile tests the shooter and config at the moment of firing. A death
// midway therefore drops the remaining shots, though the coroutine still runs to its end.
constexpr float kFirstTurnInterval = 0.2f;
constexpr float kSecondTurnInterval = 0.1f;
constexpr float kTurnMax = 5.0f;
constexpr glm::vec3 kDownTheLane(0.0f, 0.0f, -1.0f);

}  // namespace

Engine::Task<void> DoubleAttackSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "DoubleAttack") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    // Null for a creature without double starts; points then stays empty and the shoot origin
    // serves both shots.
    auto* starts = dynamic_cast<IDoubleProjectile*>(creature);
    std::vector<glm::vec3> points;
    if (starts != nullptr) {
        points = starts->GetDoubleProjectileStartPos();
    }
    glm::vec3 spawn = EnemySteps::ShootOrigin(*creature);
    if (!points.empty()) {
        // The start points are read once, before the first wait, so they do not follow an enemy
        // that moves during the cast.
        spawn = points[0];
    }
    const float coef = creature->GetActionCoef();
    // The coefficient shortens the waits and speeds up the shots alike: at 2, the first wait falls
    // from 1.0 s to 0.5 s and the flight speed rises from 1 to 2. It is read once, so a later
    // change does not affect this cast.
    const float w1 = firstCastWaitTime / coef;
    // Gets the same time as the wait below, so the turning is meant to last until the shot leaves.
    ContinueRotateToHero(creature, w1, kFirstTurnInterval, kTurnMax).Detach();
    co_await Engine::Delay(w1);
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    CastProjectile(spawn, firstProjectileTemplate, firstCastDmgMulti, firstFlySpeed * coef);
    // With a single start point the second shot leaves from the same place as the first.
    if (points.size() > 1) {
        spawn = points[1];
    }
    const float w2 = secondCastWaitTime / coef;
    // Guards the turn, which needs a living creature; the second shot is tested separately in
    // CastProjectile.
    if (EnemySteps::IsAlive(caster)) {
        ContinueRotateToHero(caster.Get(), w2, kSecondTurnInterval, kTurnMax).Detach();
    }
    co_await Engine::Delay(w2);
    CastProjectile(spawn, secondProjectileTemplate, secondCastDmgMulti, secondFlySpeed * coef);
}

// Uses the creature bound to the process, and reads the hero's position at firing time. With
// attack 100 and a multiplier of 1, the default factors give 120 and then 180.
void DoubleAttackSkillProcess::CastProjectile(const glm::vec3& spawn,
                                              const Engine::ObjectTemplate& shot,
                                              float extraDmgMulti, float speed) {
    if (!EnemySteps::IsAlive(creature) || config == nullptr) {
        return;
    }
    Creature::Creature& bound = *creature.Get();
    const glm::vec3 hero = EnemySteps::HeroCreaturePosition(bound);
    // Height is left out of the direction and the shot starts at the hero's height, so it flies
    // level. From spawn (1, 2, 5) to a hero at (1, 0, 1), it starts at (1, 0, 5) and flies along
    // (0, 0, -1).
    const glm::vec3 dir =
        EnemySteps::NormalizeOrZero(glm::vec3(hero.x - spawn.x, 0.0f, hero.z - spawn.z));
    ShotSteps::FireStraight(shot, bound, glm::vec3(spawn.x, hero.y, spawn.z),
                            bound.Attack() * config->atkMultiplier * extraDmgMulti, speed,
                            config->atkRange, dir, &bound);
}

Engine::Task<void> TripleAttackSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "TripleAttack") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    // These waits are not divided by the action coefficient. With the defaults the shots fall at
    // 0.8, 1.3 and 2.1 s after the start.
    co_await Engine::Delay(firstCastWaitTime);
    CastProjectile(caster, firstProjectileTemplate, -0.5f, firstCastDmgMulti, flySpeed);
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    co_await Engine::Delay(secondCastWaitTime);
    CastProjectile(caster, secondProjectileTemplate, 0.5f, secondCastDmgMulti, flySpeed);
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    co_await Engine::Delay(thirdCastWaitTime);
    CastProjectile(caster, thirdProjectileTemplate, 0.0f, thirdCastDmgMulti, flySpeed);
    EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
}

// Takes the caster's Ref from SkillStart, so a dead caster is noticed here before the shot is
// built.
void TripleAttackSkillProcess::CastProjectile(const Engine::Ref<Creature::Creature>& creature,
                                              const Engine::ObjectTemplate& shot, float posX,
                                              float extraDmgMulti, float speed) {
    if (!EnemySteps::IsAlive(creature) || config == nullptr) {
        return;
    }
    Creature::Creature& shooter = *creature.Get();
    const glm::vec3 self = shooter.GetTransform().Position();
    // posX is a world x, not an offset from the enemy; only height and depth follow it. The range
    // is kReach rather than the config's atkRange, so changing the config does not alter how far
    // these shots go.
    ShotSteps::FireStraight(shot, shooter, glm::vec3(posX, self.y, self.z),
                            shooter.Attack() * config->atkMultiplier * extraDmgMulti, speed, kReach,
                            kDownTheLane, &shooter);
}

}  // namespace Quarn::Game
