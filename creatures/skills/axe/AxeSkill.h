// AxeSkill: the throwing-axe skill, whose axes in hand live on the hero's sheet.
#pragma once

#include <memory>

#include "creatures/skills/BaseSkill.h"

namespace Quarn::Game {
class PlayerData;
}  // namespace Quarn::Game

namespace Quarn::Skill {

/// Keeps no counts of its own: the axes owned, the axes in hand and the return time are the
/// sheet's Axe_MaxUnitCount, Axe_CurUnitCount and Axe_BackTime, so scrolls and the heads-up
/// display change and show them. A cast spends one axe; every way an axe ends gives it back,
/// never above the maximum. A change of the maximum moves the axes in hand by the same amount
/// (also below 0: the skill then waits until enough axes come back).
class AxeSkill : public BaseSkill {
public:
    /// run: the run whose hero sheet holds the axes (null outside a run: no axes).
    explicit AxeSkill(std::shared_ptr<const SkillConfig> config, Game::GameManager* run = nullptr);
    ~AxeSkill() override;

    int remainAxeCount() const;
    int maxAxeCount() const;
    bool conditionPass() const override;
    void CastSkill(Creature::Creature& creature) override;
    void OnAttackTargetChange(Creature::Creature* creature) override;
    void OnAxeUnitCountChange(std::int32_t value);
    void CatchAxe();

private:
    /// The run's sheet, or null without a run.
    Game::PlayerData* Sheet() const;
    Game::PlayerData* subscribedSheet_ = nullptr;
};

/// The axe skill's configuration: it builds an AxeSkill bound to its process.
class AxeSkillConfig : public SkillConfig {
public:
    std::unique_ptr<BaseSkill> Create(Creature::Creature& creature) const override;
};

}  // namespace Quarn::Skill
