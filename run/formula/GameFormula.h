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

/// Every number formula of a run. Each reads the current values of the running game's hero
/// sheet at the call (nothing is cached), computes in 32-bit float in the order written and
/// rounds whole results half to even into 64 bits. A draw is a uniform float in [0, 1] from the
/// run's random source; a chance succeeds when the draw is below it. Scrolls add terms through
/// the four hook lists, which every run start empties.
///
/// Without a running game (no run manager) the formulas read a sheet at its defaults, with a
/// console error, rather than failing the caller. Main thread only.
class GameFormula {
public:
    /// Added to a weapon's speed damage multiplier.
    static FuncList<BaseEnemy*, BaseHero*, IWeapon*> DmgMultiplyActions;
    /// Added to a weapon's final damage multiplier.
    static FuncList<BaseEnemy*, BaseHero*, IWeapon*> FinalDmgActions;
    /// Added to the crit damage factor of a critical hit (always summed with true).
    static FuncList<BaseEnemy*, bool> DmgCheckCritActions;
    /// Added to the chance of every crit roll.
    static FuncList<BaseEnemy*> CritCheckActions;

    /// Empties the four hook lists, so that no handler of an earlier run survives.
    static void Init();

    /// Damage of one weapon hit on an enemy (0 for a weapon of no known class).
    static std::int64_t GetEnemyHurtDmg(IWeapon* weapon, BaseEnemy* enemy, bool isCrit,
                                        bool isHyperCrit, float specialMulti);
    /// Damage an enemy's attack value does to the hero; never below 0.
    static std::int64_t GetMonsterDmgToPlayer(BaseEnemy* enemy, float monsterDmg);
    /// Health the hero regains from a hit.
    static std::int64_t GetLifeSteal(IWeapon& weapon, const Skill::BaseSkill& skill, float dmg);

    static bool GetArrowCrit(BaseEnemy* enemy);
    static bool GetBigArrowCrit(BaseEnemy* enemy);
    static bool GetSwordCrit(const FlySword* sword, BaseEnemy* enemy);
    static bool GetBigSwordCrit(const FlySword* sword, BaseEnemy* enemy);
    static bool GetAxeCrit(BaseEnemy* enemy);
    static bool GetArrowHyperCrit();
    static bool GetSwordHyperCrit();
    static bool GetAxeHyperCrit() { return false; }

    static float GetArrowBaseDamage(bool isBigArrow);
    static float GetSwordBaseDamage(bool isBigSword);
    static float GetArrowDmgMulti();
    static float GetSwordDmgMulti();
    static float GetEnemyConditionDmgMulti(const BaseEnemy* enemy);
    static float GetPierceDmgMultiplier();
    static std::int64_t GetAxeDmgNoCrit(const Skill::BaseSkill& skill);
    static std::int64_t GetDogDmg(float baseAttack);
    static std::int64_t GetDragonDmg(float baseAttack);
    static std::int64_t GetArrowCritDmg(float originDmg, bool isBigArrow);
    static std::int64_t GetSwordCritDmg(float originDmg, bool isBigSword);
    static std::int64_t GetAxeCritDmg(float originDmg);
    static std::int64_t GetArrowHyperCritDmg(float originDmg);
    static std::int64_t GetSwordHyperCritDmg(float originDmg);

    /// The arrow's flight speed from a base speed, rounded half to even.
    static float GetArrowFlySpeed(float baseFlySpeed);
    /// The same with the hero's normal-attack skill's speed (0 without a hero or skill).
    static float GetArrowFlySpeed();
    static float GetArrowRange(float baseAttackRange);
    static float GetArrowRange();
    /// Half the sword's reach; one more in the daily challenges.
    static float GetFlySwordDistance(float attackRange);
    static float GetFlySwordDistance();
    static float GetFlySwordSpeed();
    static float GetFlySwordFullCoolDown(float baseCoolDown);
    static int GetPierceCount();
    static int GetArrowCount();
    static int GetSwordHitCount();
    static float GetPetDistance(const Skill::BaseSkill& skill);
    static float GetPlayerSpeedForward();

    /// A float result rounded half to even into 64 bits, as every whole-number formula does.
    static std::int64_t Round(float value);
};

}  // namespace Quarn::Game
