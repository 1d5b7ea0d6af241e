// WeaponEventBonus: weapon bonus scrolls that act on hero events or on an upgrade skill.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/chains/HeroHooks.h"

namespace Quarn::Skill {
class BaseSkillProcess;
}  // namespace Quarn::Skill

namespace Quarn::Game {

class FlySword;
class IWeapon;

/// The bonuses of an upgraded weapon that listen to the hero or change its upgrade skill:
/// - BigArrowSkillBonus: while the target skill's buffs last, big arrows deal
///   toBossDmgExtraMulti more damage multiplier to bosses (a hook of the damage formula, one
///   registration per start of the buffs, one taken away per end);
/// - BigSwordKillBonus: a big sword that kills keeps multiBigSwordCD of its remaining cooldown;
/// - PassiveSkillBonus: adds its extra buff to the target skill's process;
/// - MultiArrowHitBonus: each arrow hit lays one more arrow layer on the enemy (up to
///   maxLayer), each worth layerMulti more damage from every weapon;
/// - ThunderSwordSkillBonus: while the target skill's buffs last, thunder-sword strikes keep
///   the sword hit's critical flags.
/// The target skill is named by its upgrade skill ("targetSkill") and found in the run hero's
/// upgrade-skill container. Only ThunderSwordSkillBonus lets go of its events when removed; the
/// others stay in force for the rest of the run, and a grant after the removal adds nothing
/// twice. A reset lets go of everything.
class WeaponEventBonus : public BaseGameScroll {
public:
    enum class Kind { BigArrowSkill, BigSwordKill, PassiveSkill, MultiArrowHit, ThunderSwordSkill };

    WeaponEventBonus(std::string assetName, Kind kind);
    ~WeaponEventBonus() override;

    Kind KindOf() const { return kind_; }

    std::string targetSkill;
    std::string extendBuffKey;
    float extendBuffValue = 0.0f;
    float toBossDmgExtraMulti = 1.0f;
    float multiBigSwordCD = 0.1f;
    float layerMulti = 0.001f;
    std::int32_t maxLayer = 500;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    /// The boss hook: toBossDmgExtraMulti for a big arrow hitting a boss, else 0.
    float BossBigArrowMulti(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
    /// Registrations of the boss hook now in force.
    int BossHookRegistrations() const { return bossHooks_; }

private:
    bool IsTarget(const Skill::BaseSkillProcess* process) const;
    void DropBossHooks();

    void OnSkillStart(Skill::BaseSkillProcess* process);
    void OnSkillEnd(Skill::BaseSkillProcess* process);
    void OnBigSwordKill(BaseEnemy* enemy, FlySword* sword);
    void OnArrowHit(BaseEnemy* enemy, std::int64_t dmg, bool crit, bool hyper);

    Kind kind_;
    HeroHooks hooks_;
    bool extraBuffAdded_ = false;
    Engine::Ref<GameManager> bossHookRun_;
    int bossHooks_ = 0;
};

/// The bonus of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeWeaponEventBonus(const std::string& className,
                                                     const std::string& assetName);

}  // namespace Quarn::Game
