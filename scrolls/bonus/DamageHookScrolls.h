// DamageHookScrolls: scrolls that raise the hero's weapon damage against chosen enemies.
#pragma once

#include <memory>
#include <string>

#include "run/RunForward.h"
#include "scrolls/bonus/FormulaHookScroll.h"

namespace Quarn::Game {

class IWeapon;

/// More damage multiplier against every boss (the tower's included; no chest).
class BossStrikeScroll : public FormulaHookScroll {
public:
    explicit BossStrikeScroll(std::string assetName);
    float enhancedBossDmgMulti() { return CurrentLevelValue(); }
    float GetBossExtraMulti(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
};

/// The same rule as BossStrikeScroll under its own registration, so owning both adds both.
class BossPunisherScroll : public FormulaHookScroll {
public:
    explicit BossPunisherScroll(std::string assetName);
    float bossEnhancedDmgMulti() { return CurrentLevelValue(); }
    float GetBossExtraMulti(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
};

/// More damage multiplier against elite, ancient, level and tower-elite bosses.
class EliteSlayerScroll : public FormulaHookScroll {
public:
    explicit EliteSlayerScroll(std::string assetName);
    float atkEnhanceMulti() { return CurrentLevelValue(); }
    float CompareElite(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
};

/// Flying swords finish off wounded enemies: multiSwordDmgMulti more damage multiplier for a
/// sword hit on an enemy that is no normal enemy, while its health fraction is below the value.
class ExecuteBladeScroll : public FormulaHookScroll {
public:
    explicit ExecuteBladeScroll(std::string assetName);
    float enemyHpThreshold() { return CurrentLevelValue(); }
    float CheckEnemyAndHP(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
    void ReadOwnFields(RowReader& row) override;

    float multiSwordDmgMulti = 1.0f;
};

/// Damage multiplier growing with the distance to the enemy, full at maxDistance and beyond.
class LongRangeAssaultScroll : public FormulaHookScroll {
public:
    explicit LongRangeAssaultScroll(std::string assetName);
    float maxEnhancedDamageMulti() { return CurrentLevelValue(); }
    float CheckDist(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
    void ReadOwnFields(RowReader& row) override;

    float maxDistance = 20.0f;
};

/// Damage multiplier against enemies farther than minimalDist.
class LongRangeSniperScroll : public FormulaHookScroll {
public:
    explicit LongRangeSniperScroll(std::string assetName);
    float extraDmgMulti() { return CurrentLevelValue(); }
    float CheckDist(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
    void ReadOwnFields(RowReader& row) override;

    float minimalDist = 8.0f;
};

/// Final damage multiplier by enemy kind: the value against the chosen kind, another value
/// against the other.
class MonsterCounterScroll : public FormulaHookScroll {
public:
    enum class EnhanceTarget { Enemy = 0, Boss = 1 };

    explicit MonsterCounterScroll(std::string assetName);
    float enhanceValue() { return CurrentLevelValue(); }
    float ToEnemyDmgEnhancedMulti() {
        return enhanceTarget == EnhanceTarget::Enemy ? enhanceValue() : theOtherEnhanceValue;
    }
    float ToBossDmgEnhancedMulti() {
        return enhanceTarget == EnhanceTarget::Boss ? enhanceValue() : theOtherEnhanceValue;
    }
    float BoostByEnemyType(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
    void ReadOwnFields(RowReader& row) override;

    EnhanceTarget enhanceTarget = EnhanceTarget::Enemy;
    float theOtherEnhanceValue = 0.0f;
};

/// More crit damage on a boss: the value is added to the crit factor of a critical hit on a
/// boss; any other hit gets nothing.
class BossEpicCritDmgBoostScroll : public FormulaHookScroll {
public:
    explicit BossEpicCritDmgBoostScroll(std::string assetName);
    float dmgMultiplier() { return CurrentLevelValue(); }
    float CheckNonCrit(BaseEnemy* enemy, bool isCrit);
};

/// The health fraction of an enemy (0 for none or one without a maximum).
float EnemyHealthFraction(const BaseEnemy* enemy);
/// The straight distance between the enemy and the hero (0 when either is missing).
float HeroEnemyDistance(const BaseEnemy* enemy, const BaseHero* hero);

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeDamageHookScroll(const std::string& className,
                                                     const std::string& assetName);

}  // namespace Quarn::Game
