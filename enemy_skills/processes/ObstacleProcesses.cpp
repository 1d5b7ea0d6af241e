// Obstacle processes: one obstacle rising under the hero, and a crack of obstacles running
// from the enemy to the hero.
#include "enemy_skills/processes/ObstacleProcesses.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/hazards/Obstacles.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "enemy_skills/processes/ShotSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/GameManager.h"

namespace Quarn::Game {

namespace {

// The ground attack turns in coarser steps than the crack, which takes its largest angle per step
// from a field instead of a constant.
constexpr float kAttackTurnInterval = 0.2f;
constexpr float kAttackTurnMax = 5.0f;
constexpr float kCrackTurnInterval = 0.1f;
constexpr float kTooShort = 1e-5f;

}  // namespace

// Waits out the wind-up, then places one obstacle at the hero's position of that moment. A hero
// who moves after the wait no longer shifts it.
Engine::Task<void> GroundAttackSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "GroundAttack") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    // Turning runs beside the wait below, not before it, so the wind-up lasts animDelay in total.
    ContinueRotateToHero(creature, animDelay, kAttackTurnInterval, kAttackTurnMax).Detach();
    co_await Engine::Delay(animDelay);
    // Both may have changed during the wait, so the checks made at the start no longer hold here.
    if (!EnemySteps::IsAlive(caster) || config == nullptr) {
        co_return;
    }
    Creature::Creature& caller = *caster.Get();
    const glm::vec3 hero = EnemySteps::HeroCreaturePosition(caller);
    Engine::SceneObject* made = EnemySteps::CreateProjectileObject(config->castObj, caller, hero);
    if (made == nullptr) {
        co_return;
    }
    if (auto* holder = made->GetComponent<ObstacleController>()) {
        holder->gameManager = caller.Run();
        // The arguments are damage, start, end, move time, start delay and lifetime. With the
        // default offset of -2, a hero at height 0 gets an obstacle that starts at -2 and climbs
        // to 0 in one second without delay.
        holder->Setup(ShotSteps::RoundedAttack(caller, *config),
                      hero + glm::vec3(0.0f, depthOffset, 0.0f), hero, riseTime, 0.0f, -1.0f);
        EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
    }
    // Recorded even when the object has no ObstacleController, unlike the crack's pieces.
    caller.RecordCastObj(made);
}

// Enemy and hero positions are read once after the wind-up, so the line stays fixed while the
// pieces appear. The first piece also supplies the depth that spaces the others.
Engine::Task<void> GroundCrackSkillProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || ShotSteps::BoundConfig(*this, "GroundCrack") == nullptr) {
        co_return;
    }
    const Engine::Ref<Creature::Creature> caster(creature);
    ContinueRotateToHero(creature, preCastTime, kCrackTurnInterval, maxAngleRotateEachIter)
        .Detach();
    co_await Engine::Delay(preCastTime);
    // The crack runs on after the enemy's death; only a destroyed enemy has no place left.
    Creature::Creature* caller = caster.Get();
    if (caller == nullptr) {
        co_return;
    }
    const glm::vec3 self = caller->GetTransform().Position();
    const glm::vec3 heroNode = EnemySteps::HeroPosition(*caller);
    const float distance = glm::length(heroNode - self);
    // Length left for the crack beyond its first piece; it is negative when the hero stands closer
    // than the offset.
    const float reach = distance - firstObstacleZOffset;
    // Avoids dividing by zero when both stand on one spot. The zero direction puts the first piece
    // on the enemy, and no others follow at a positive offset.
    const glm::vec3 dir = distance > kTooShort ? (heroNode - self) / distance : glm::vec3(0.0f);
    const glm::vec3 down(0.0f, kPieceDepth, 0.0f);
    const glm::vec3 first = self + dir * firstObstacleZOffset;
    Engine::SceneObject* piece = CreateObstacle(first, dir, first - down, first);
    auto* firstHolder = piece != nullptr ? piece->GetComponent<ObstacleController>() : nullptr;
    // Without a first piece there is no mesh to measure, so the whole cast ends.
    if (firstHolder == nullptr) {
        co_return;
    }
    // Measured now: the enemy's death during the wait takes its recorded first piece away, and
    // the crack still runs on to the hero.
    const float w = firstHolder->GetMeshSize().z;
    co_await Engine::Delay(eachObstacleInterval);
    // With distance 10, offset 0.5 and depth 2, reach is 9.5 and the quotient 3.75, which makes 4
    // further pieces. A zero depth gives a non-finite quotient and a near hero a negative one;
    // both mean no further pieces.
    const float quotient = (reach - w) / w;
    const int count =
        std::isfinite(quotient) && quotient > 0.0f ? static_cast<int>(std::ceil(quotient)) : 0;
    // The second piece touches the first, and the gap counts only from the third on: in the
    // example above they stand at 2.5, 4.6, 6.7 and 8.8.
    glm::vec3 pos = first + dir * w;
    for (int i = 0; i < count; ++i) {
        // The sound belongs to the later pieces; the first one rises silently.
        EnemySteps::PlayShotSound(shootSFX, 1.0f, 0.0f);
        CreateObstacle(pos, dir, pos - down, pos);
        co_await Engine::Delay(eachObstacleInterval);
        pos += dir * (w + kPieceGap);
    }
}

Engine::SceneObject* GroundCrackSkillProcess::CreateObstacle(const glm::vec3& createPos,
                                                             const glm::vec3& createDir,
                                                             const glm::vec3& startPos,
                                                             const glm::vec3& endPos) {
    // This is the process's bound creature, not the parameter of SkillStart. If it is gone, null
    // comes back and the running loop simply goes on without that piece.
    Creature::Creature* bound = creature.Get();
    if (bound == nullptr || config == nullptr) {
        return nullptr;
    }
    Engine::SceneObject* made =
        EnemySteps::CreateProjectileObject(config->castObj, *bound, createPos);
    if (made == nullptr) {
        return nullptr;
    }
    // A tilt of at most a degree about each axis, from the direction's components.
    made->GetTransform().SetRotation(glm::quat(glm::radians(createDir)));
    if (auto* holder = made->GetComponent<ObstacleController>()) {
        holder->gameManager = bound->Run();
        // The cast drops the fraction, so 7.5 becomes 7, where RoundedAttack would give 8.
        holder->Setup(static_cast<std::int64_t>(bound->Attack() * config->atkMultiplier), startPos,
                      endPos, obstacleMoveTime, startMoveDelay, obstacleExistTime);
        bound->RecordCastObj(made);
    }
    return made;
}

}  // namespace Quarn::Game
