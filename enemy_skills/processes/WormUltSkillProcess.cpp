// WormUltSkillProcess: a straight shot whose cooldown shrinks cast after cast.
#include "enemy_skills/processes/WormUltSkillProcess.h"

#include "creatures/Creature.h"
#include "creatures/skills/BaseSkill.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "engine/async/Awaitables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Quarn::Game {

void WormUltSkillProcess::InitProcess(Creature::Creature& /*creature*/) {
    minusCDIndex = 0;
    fireTimes = 0;
    fullCD = skill != nullptr ? skill->GetFullCDTime() : 0.0f;
}

void WormUltSkillProcess::CutCooldown() {
    if (skill == nullptr) {
        return;
    }
    if (minusCDIndex < static_cast<int>(minusCDList.size())) {
        skill->fullCDTime -=
            minusCDList[static_cast<std::size_t>(minusCDIndex)] * skill->GetFullCDTime();
        ++minusCDIndex;
    }
    ++fireTimes;
    if (fireTimes > resetCDCount) {
        minusCDIndex = 0;
        fireTimes = 0;
        skill->fullCDTime += fullCD - skill->GetFullCDTime();
    }
}

Engine::Task<void> WormUltSkillProcess::SkillStart(Creature::Creature* creature) {
    CutCooldown();
    if (creature == nullptr) {
        co_return;
    }
    const Engine::CancellationToken destroyed = creature->GetSceneObject().DestroyToken();
    const Engine::Ref<Creature::Creature> caster(creature);
    if (EnemySteps::IsBehindHero(*creature)) {
        co_return;
    }
    const float delay = EnemySteps::ActionDelay(animDelay, *creature);
    if (IsAimHero) {
        co_await ContinueRotateToHero(creature, rotateToHeroDuration, kTurnInterval, kTurnMaxAngle);
    }
    if (destroyed.IsCancelled() || !caster) {
        co_return;
    }
    const glm::vec3 spawn = SpawnPoint(*caster.Get());
    const glm::vec3 dir =
        IsAimHero ? EnemySteps::NormalizeOrZero(EnemySteps::HeroPosition(*caster.Get()) - spawn)
                  : glm::vec3(0.0f, 0.0f, -1.0f);
    EnemySteps::PlayShotSound(shootSFX, kShotVolume, 0.0f);
    if (aimObj.IsValid()) {
        co_await Engine::Delay(kAimWait);
    }
    if (destroyed.IsCancelled() || !EnemySteps::IsAlive(caster)) {
        co_return;
    }
    co_await Engine::Delay(delay);
    if (destroyed.IsCancelled() || !caster) {
        co_return;
    }
    CreateProjectile(*caster.Get(), dir, spawn);
    co_await Engine::NextFrame();
}

}  // namespace Quarn::Game
