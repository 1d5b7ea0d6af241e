// CritHookScrolls: scrolls that change crit chance, crit damage and damage per enemy.
#pragma once

#include <memory>
#include <string>

#include "run/RunForward.h"
#include "scrolls/bonus/FormulaHookScroll.h"

namespace Quarn::Game {

class IWeapon;

/// More crit chance against chests.
class ChestPunisherScroll : public FormulaHookScroll {
public:
    explicit ChestPunisherScroll(std::string assetName);
    float critRateIncreasePercent() { return CurrentLevelValue(); }
    float CheckCrit(BaseEnemy* enemy);
};

/// More crit chance against bosses (the tower's included).
class BossCritRateUpScroll : public FormulaHookScroll {
public:
    explicit BossCritRateUpScroll(std::string assetName);
    float critRateIncreasePercent() { return CurrentLevelValue(); }
    float CheckCrit(BaseEnemy* enemy);
};

/// More crit chance against enemies at or above hpThreshold of their health.
class HighHPCritScroll : public FormulaHookScroll {
public:
    explicit HighHPCritScroll(std::string assetName);
    float extraCritRate() { return CurrentLevelValue(); }
    float CheckCrit(BaseEnemy* enemy);
    void ReadOwnFields(RowReader& row) override;

    float hpThreshold = 0.8f;
};

/// More crit chance against enemies at or below hpThreshold of their health.
class LowHPCritScroll : public FormulaHookScroll {
public:
    explicit LowHPCritScroll(std::string assetName);
    float extraCritRate() { return CurrentLevelValue(); }
    float CheckCrit(BaseEnemy* enemy);
    void ReadOwnFields(RowReader& row) override;

    float hpThreshold = 0.2f;
};

/// More crit damage on bosses: the value is added to the crit factor of a critical hit on a
/// boss; any other hit gets nothing.
class BossRareCritDmgBoostScroll : public FormulaHookScroll {
public:
    explicit BossRareCritDmgBoostScroll(std::string assetName);
    float dmgMultiplier() { return CurrentLevelValue(); }
    float CheckNonCrit(BaseEnemy* enemy, bool isCrit);
};

/// More damage multiplier against chests.
class TreasureHuntScroll : public FormulaHookScroll {
public:
    explicit TreasureHuntScroll(std::string assetName);
    float extraDmgMulti() { return CurrentLevelValue(); }
    float CheckIsChest(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
};

/// More damage multiplier against enemies with more health left than the hero.
class StrongerKillerScroll : public FormulaHookScroll {
public:
    explicit StrongerKillerScroll(std::string assetName);
    float dmgMultiplier() { return CurrentLevelValue(); }
    float ComputeHPDiff(BaseEnemy* enemy, BaseHero* hero, IWeapon* weapon);
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeCritHookScroll(const std::string& className,
                                                   const std::string& assetName);

}  // namespace Quarn::Game
