// UpgradeSkillBooster: the last level of each weapon chain, which speeds up its upgrade skill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "scrolls/BaseGameScroll.h"

namespace Quarn::Creature::Hero {
class BaseHero;
}  // namespace Quarn::Creature::Hero

namespace Quarn::Creature::Enemy {
class BaseEnemy;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Skill {
class BaseSkillProcess;
}  // namespace Quarn::Skill

namespace Quarn::Game {

class FlySword;

/// At its trigger the level listens to one event of the run's hero and, on it (or on every
/// minusCDNeedCnt-th one), cuts the remaining cooldown of the chain's upgrade skill by addCD
/// (negative seconds) when the hero has gained it. The big and multi levels also add their extra
/// buff to the skill's process asset; the thunder levels switch a damage value while the skill's
/// buffs last instead. Every number is a field of the asset; the book level is not read.
///
/// The target process is named by its upgrade skill ("targetSkill") and found in the run hero's
/// upgrade-skill container. A reset clears what scrolls added to that process, zeroes the
/// level's counters and drops its hero subscriptions, so a restarted run that grants the level
/// again cuts once per event, not twice.
class UpgradeSkillBooster : public BaseGameScroll {
public:
    /// Which chain's level it is; decides the event, the skill and the extra behaviour.
    enum class Chain { BigArrow, BigFlySword, MultiArrow, MultiSword, ThunderArrow, ThunderSword };

    UpgradeSkillBooster(std::string assetName, Chain chain);
    ~UpgradeSkillBooster() override;

    Chain ChainOf() const { return chain_; }
    /// The upgrade skill whose cooldown is cut ("MultiSword").
    const std::string& SkillName() const { return skillName_; }

    float addCD = -0.1f;
    /// Hits per cut of the multi levels (0 or less: every hit).
    std::int32_t minusCDNeedCnt = 10;
    /// Hits counted toward the next cut (multi levels, run state).
    std::int32_t curKillEnemyCnt = 0;
    std::string targetSkill;
    std::string extendBuffKey;
    float extendBuffValue = 0.0f;
    /// Thunder arrow: the damage bonus per extra target that holds between casts.
    float extraDmg = 0.5f;
    /// Thunder sword: the thunder damage coefficient added while the skill's buffs last.
    float bonusValue = 0.5f;
    /// Thunder sword: the part of that bonus added and not yet taken back (run state).
    float currentAddValue = 0.0f;

    void OnTrigger() override;
    void ResetValue() override;
    /// The multi levels keep their hit counter; the others have no resume data.
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

private:
    bool CountsHits() const { return chain_ == Chain::MultiArrow || chain_ == Chain::MultiSword; }
    bool AddsExtraBuff() const;
    void Subscribe(Creature::Hero::BaseHero& hero);
    void Unsubscribe();
    void CutCoolDown();
    void CountHit();
    bool IsTarget(const Skill::BaseSkillProcess* process);

    void OnBigCrit(Creature::Enemy::BaseEnemy* enemy, float dmg);
    void OnArrowHit(Creature::Enemy::BaseEnemy* enemy, std::int64_t dmg, bool crit, bool hyper);
    void OnSwordHit(Creature::Enemy::BaseEnemy* enemy, FlySword* sword, std::int64_t dmg, bool crit,
                    bool hyper);
    void OnThunderArrowHit(Creature::Enemy::BaseEnemy* enemy, float dmg);
    void OnThunderSwordKill(Creature::Enemy::BaseEnemy* enemy);
    void OnSkillStart(Skill::BaseSkillProcess* process);
    void OnSkillEnd(Skill::BaseSkillProcess* process);

    Chain chain_;
    std::string skillName_;
    /// The hero whose events this level listens to, and how many times it subscribed.
    Engine::Ref<Creature::Hero::BaseHero> hero_;
    int subscriptions_ = 0;
};

/// The level 7 of that class name ("MultiSwordLv7"), or null for any other name.
std::shared_ptr<BaseGameScroll> MakeUpgradeSkillBooster(const std::string& className,
                                                        const std::string& assetName);

}  // namespace Quarn::Game
