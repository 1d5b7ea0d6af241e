// BaseSkill: one creature's runtime skill, built from a shared configuration.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creatures/skills/SkillConfig.h"
#include "creatures/skills/SkillCounters.h"
#include "engine/core/Event.h"

namespace Quarn::Skill {

/// A skill owned by one creature: its cooldown counters and the handle through which a cast
/// starts the process. The configuration is shared and read only.
class BaseSkill {
public:
    /// run: the run whose hero and enemies the skill's counters follow (null outside a run).
    explicit BaseSkill(std::shared_ptr<const SkillConfig> config, Game::GameManager* run = nullptr);
    virtual ~BaseSkill() = default;
    BaseSkill(const BaseSkill&) = delete;
    BaseSkill& operator=(const BaseSkill&) = delete;

    virtual bool conditionPass() const { return true; }
    virtual void OnAttackTargetChange(Creature::Creature* /*creature*/) {}
    /// Starts the bound process's cast step for the caster; the task is not awaited.
    virtual void CastSkill(Creature::Creature& creature);
    /// Runs the process's end step.
    virtual void EndSkillProcess();

    bool IsAvailable() const { return skillCDManager.IsReady() && conditionPass(); }
    void SetFullCD(float coolDownMultiplier);
    void SetCDTime(float cdTime, float fullCD);
    float GetCurCDTime() const { return skillCDManager.GetCurCDTime(); }
    float GetFullCDTime() const { return skillCDManager.GetFullCDTime(); }
    void AddCurCD(float addAmount) { skillCDManager.SetCurCDTime(GetCurCDTime() + addAmount); }
    void AddMaxCD(float addAmount) { fullCDTime += addAmount; }
    void SetCoolDownFinish() { skillCDManager.SetCurCDTime(0.0f); }
    void Reset();

    const std::string& GetSkillName() const { return skillConfig->skillName; }
    const std::string& name() const { return skillConfig->skillName; }
    const SkillConfig& config() const { return *skillConfig; }
    const std::shared_ptr<const SkillConfig>& configPtr() const { return skillConfig; }
    float atkMultiplier() const { return skillConfig->atkMultiplier; }
    float flySpeed() const { return skillConfig->flySpeed; }
    float atkRange() const { return skillConfig->atkRange; }
    const Engine::ObjectTemplate& castObj() const { return skillConfig->castObj; }
    const std::string& summonCountName() const { return skillConfig->summonCountName; }
    float baseAtk() const { return skillConfig->baseAtk; }
    float animPlayCoolDown() const { return skillConfig->animPlayOtherCoolDown; }
    float animatorDelayTime() const { return skillConfig->animatorDelayTime; }
    const std::string& anitmatorCondition() const { return skillConfig->anitmatorCondition; }
    float lifestealMultiplier() const { return skillConfig->lifestealMultiplier; }
    SkillType skillType() const { return skillConfig->skillType; }
    AimType aimType() const { return skillConfig->aimType; }
    const std::vector<CoolDownData>& cdDataList() const { return skillConfig->CoolDownList; }
    bool IsInitialDisable() const { return skillConfig->InitialDisable; }
    float fullCoolDown() const { return fullCDTime; }
    /// The run the skill was made in, or null.
    Game::GameManager* Run() const { return run_.Get(); }

    int summonCount = 0;
    bool isSummonType = false;
    bool isAutoCast = true;
    std::function<void(Creature::Creature&)> castSkillAction;
    std::vector<std::function<void()>> endSkillAction;
    std::vector<std::function<void()>> onAttackTargetChange;
    Engine::Event<float> OnCDUpdate;
    Engine::Event<> OnCDFinish;
    float fullCDTime = 0.0f;
    float fullKillAmount = 0.0f;

private:
    std::shared_ptr<const SkillConfig> skillConfig;
    Engine::Ref<Game::GameManager> run_;

public:
    // After the configuration: the counters name this skill, which must be set up first.
    SkillCDManager skillCDManager;
};

}  // namespace Quarn::Skill
