/*
 * Carries one creature's skill between its shared configuration and its cooldown counters. The
 * constructor reads the full time and kill count from the configuration, and the cooldown setters
 * hand such values on to skillCDManager. Casting and ending only call the handlers that a process
 * has bound, so an unbound skill does nothing when cast.
 */
#include "creatures/skills/BaseSkill.h"

#include <algorithm>
#include <utility>

#include "creatures/skills/BaseSkillProcess.h"
#include "run/GameManager.h"

namespace Quarn::Skill {

namespace {

float FirstCount(const std::vector<CoolDownData>& list, SkillCDType type) {
    for (const CoolDownData& data : list) {
        if (data.coolDownType == type) {
            return data.coolDownCount;
        }
    }
    return 0.0f;
}

}  // namespace

// Members are initialised in the header's order: the reads through config must come before
// skillConfig takes it over by move.
BaseSkill::BaseSkill(std::shared_ptr<const SkillConfig> config, Game::GameManager* run)
    : summonCount(0),
      isSummonType(!config->summonCountName.empty()),
      isAutoCast(config->IsAutoCast),
      fullCDTime(FirstCount(config->CoolDownList, SkillCDType::Time)),
      fullKillAmount(FirstCount(config->CoolDownList, SkillCDType::KillEnemy)),
      skillConfig(std::move(config)),
      run_(run),
      skillCDManager(*this, skillConfig->CoolDownList) {
    if (skillConfig->InitialDisable) {
        SetFullCD(1.0f);
    }
}

void BaseSkill::CastSkill(Creature::Creature& creature) {
    if (castSkillAction) {
        castSkillAction(creature);
    }
}

void BaseSkill::EndSkillProcess() {
    // A snapshot: an end step may bind or unbind handlers.
    const auto handlers = endSkillAction;
    for (const auto& handler : handlers) {
        handler();
    }
}

// The animation time is a floor the multiplier cannot undercut: 4 s full, multiplier 0.5 and a 3 s
// floor give max(3, 2) = 3 s. The kill count is not scaled.
void BaseSkill::SetFullCD(float coolDownMultiplier) {
    const float time =
        std::max(skillConfig->animPlayOtherCoolDown, fullCDTime * coolDownMultiplier);
    skillCDManager.SetFullCD(time, static_cast<int>(fullKillAmount));
}

void BaseSkill::SetCDTime(float cdTime, float fullCD) {
    if (fullCD > 0.0f) {
        skillCDManager.SetFullCD(fullCD, 0);
    }
    skillCDManager.SetCurCDTime(cdTime);
}

void BaseSkill::Reset() {
    skillCDManager.Reset();
    if (skillConfig->skillProcess) {
        skillConfig->skillProcess->ResetProcess();
    }
}

}  // namespace Quarn::Skill
