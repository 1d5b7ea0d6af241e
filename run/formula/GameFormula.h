// GameFormula: the number formulas of a run (damage, crits, defence, life steal, speeds).
#pragma once

#include <cstdint>

#include "run/RunForward.h"
#include "run/formula/FuncList.h"

namespace Quarn::Skill {
class BaseSkill;
}  // namespace Quarn::Skill

namespace Quarn::Game {

class IWeapon;
class FlySword;

/// Every number formula of one run, owned by that run's manager. Each reads the current values
/// of the run's hero sheet at the call (nothing is cached), computes in 32-bit float in the
/// order written and rounds whole results half to even into 64 bits. A draw is a uniform float
/// in [0, 1] from the run's random source; a chance succeeds when the draw is below it. Scrolls
/// add terms through the four hook lists; they belong to this run alone, start empty with it,
/// and Init empties them again. The damage formula picks its terms by the weapon's kind.
/// Main thread only.
class GameFormula {
public:
    /// The formulas of run, which must outlive them (the run owns them).
    explicit GameFormula(GameManager& run) : run_(run) {}
    GameFormula(const GameFormula&) = delete;
    GameFormula& operator=(const GameFormula&) = delete;

    /// Added to a weapon's speed damage multiplier.
    FuncList<BaseEnemy*, BaseHero*, IWeapon*> DmgMultiplyActions;
    /// Added to a weapon's final damage multiplier.
    FuncList<BaseEnemy*, BaseHero*, IWeapon*> FinalDmgActions;
    /// Added to the crit damage factor of a critical hit (always summed with true).
    FuncList<BaseEnemy*, bool> DmgCheckCritActions;
    /// Added to the chance of every crit roll.
    FuncList<BaseEnemy*> CritCheckActions;

    /// Empties the four hook lists, so that no handler of an earlier run survives.
    void Init();

    /// Damage of one weapon hit on an enemy (0 for a weapon of the Other kind).
    std::int64_t GetEnemyHurtDmg(IWeapon* weapon, BaseEnemy* enemy, bool isCrit, bool isHyperCrit,
                                 float specialMulti);
    /// Damage an enemy's attack value does to the hero; never below 0.
    std::int64_t GetMonsterDmgToPlayer(BaseEnemy* enemy, float monsterDmg);
    /// Health the hero regains from a hit.
    std::int64_t GetLifeSteal(IWeapon& weapon, const Skill::BaseSkill& skill, float dmg);

    bool GetArrowCrit(BaseEnemy* enemy);
    bool GetBigArrowCrit(BaseEnemy* enemy);
    bool GetSwordCrit(const FlySword* sword, BaseEnemy* enemy);
    bool GetBigSwordCrit(const FlySword* sword, BaseEnemy* enemy);
    bool GetAxeCrit(BaseEnemy* enemy);
    bool GetArrowHyperCrit();
    bool GetSwordHyperCrit();
    bool GetAxeHyperCrit() { return false; }

    float GetArrowBaseDamage(bool isBigArrow);
    float GetSwordBaseDamage(bool isBigSword);
    float GetArrowDmgMulti();
    float GetSwordDmgMulti();
    float GetEnemyConditionDmgMulti(const BaseEnemy* enemy);
    float GetPierceDmgMultiplier();
    std::int64_t GetAxeDmgNoCrit(const Skill::BaseSkill& skill);
    std::int64_t GetDogDmg(float baseAttack);
    std::int64_t GetDragonDmg(float baseAttack);
    std::int64_t GetArrowCritDmg(float originDmg, bool isBigArrow);
    std::int64_t GetSwordCritDmg(float originDmg, bool isBigSword);
    std::int64_t GetAxeCritDmg(float originDmg);
    std::int64_t GetArrowHyperCritDmg(float originDmg);
    std::int64_t GetSwordHyperCritDmg(float originDmg);

    /// The arrow's flight speed from a base speed, rounded half to even.
    float GetArrowFlySpeed(float baseFlySpeed);
    /// The same with the hero's normal-attack skill's speed (0 without a hero or skill).
    float GetArrowFlySpeed();
    float GetArrowRange(float baseAttackRange);
    float GetArrowRange();
    /// Half the sword's reach; one more in the daily challenges.
    float GetFlySwordDistance(float attackRange);
    float GetFlySwordDistance();
    float GetFlySwordSpeed();
    float GetFlySwordFullCoolDown(float baseCoolDown);
    int GetPierceCount();
    int GetArrowCount();
    int GetSwordHitCount();
    float GetPetDistance(const Skill::BaseSkill& skill);
    float GetPlayerSpeedForward();

    /// A float result rounded half to even into 64 bits, as every whole-number formula does.
    static std::int64_t Round(float value);

private:
    const PlayerData& Sheet() const;
    BaseHero* RunHero() const;
    bool InDailyChallenge() const;

    GameManager& run_;
};

}  // namespace Quarn::Game
