// ChainBehaviourLevels: the chain levels that listen to the hero besides changing attributes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scrolls/chains/HeroHooks.h"
#include "scrolls/chains/LevelStepScroll.h"

namespace Quarn::Skill {
class BaseSkillProcess;
}  // namespace Quarn::Skill

namespace Quarn::Game {

/// The first big-arrow level: after its steps it counts the hero's volleys and marks every
/// NormalAtk_BigArrowNeedShoot-th one for a big arrow in the volley after it. The count is run
/// state: a reset, or a replay of its chain, starts it at 0.
class BigArrowLv1 : public LevelStepScroll {
public:
    explicit BigArrowLv1(std::string assetName = "BigArrowLv1Scroll",
                         std::vector<LevelStep> ownSteps = {});

    std::int32_t curShootCount = 0;

    void OnTrigger() override;
    void ResetValue() override;
    ScrollExtraData GetSaveData() override;
    /// One trigger whatever activeTimes is, then the saved count.
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;

private:
    void OnArrowShoot();
    HeroHooks hooks_;
};

/// Base of the levels 4 that act while their upgrade skill's buffs last. The process is named
/// by its upgrade skill ("targetSkill") and found in the run hero's upgrade-skill container;
/// the start and end of any other process's buffs are ignored.
class UpgradeSkillWindowLevel : public LevelStepScroll {
public:
    using LevelStepScroll::LevelStepScroll;

    std::string targetSkill;

    void OnTrigger() override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

protected:
    virtual void OnWindowStart(PlayerData& sheet) = 0;
    virtual void OnWindowEnd(PlayerData& sheet) = 0;

private:
    bool IsTarget(const Skill::BaseSkillProcess* process) const;
    void OnSkillStart(Skill::BaseSkillProcess* process);
    void OnSkillEnd(Skill::BaseSkillProcess* process);
    HeroHooks hooks_;
};

/// The fourth multi-sword level: doubles the ordinary swords while "MultiSword"'s buffs last.
class MultiSwordLv4 : public UpgradeSkillWindowLevel {
public:
    explicit MultiSwordLv4(std::string assetName = "MultiSwordLv4Scroll",
                           std::vector<LevelStep> ownSteps = {});

    /// Swords this level added and has not taken back yet (run state).
    std::int32_t lastTimeAddSword = 0;

    void ResetValue() override;

protected:
    void OnWindowStart(PlayerData& sheet) override;
    void OnWindowEnd(PlayerData& sheet) override;
};

/// The fourth thunder-arrow level: switches the thunder chance and interval at the start and
/// the end of each "ThunderArrow" cast's buffs.
class ThunderArrowLv4 : public UpgradeSkillWindowLevel {
public:
    explicit ThunderArrowLv4(std::string assetName = "ThunderArrowLv4Scroll",
                             std::vector<LevelStep> ownSteps = {});

    float reduceCD = 0.25f;
    float originalCD = 1.0f;
    float originalCastRate = 0.25f;
    float activeCastRate = 0.5f;

    void ReadOwnFields(RowReader& row) override;

protected:
    void OnWindowStart(PlayerData& sheet) override;
    void OnWindowEnd(PlayerData& sheet) override;
};

/// The level of that class name when it is one of the classes above or a thunder level 1,
/// with its class steps (ownSteps); null for any other name.
std::shared_ptr<BaseGameScroll> MakeChainBehaviourLevel(const std::string& className,
                                                        const std::string& assetName,
                                                        const std::vector<LevelStep>& ownSteps);

}  // namespace Quarn::Game
