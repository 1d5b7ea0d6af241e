// ChargeScrolls: scrolls that follow the run's seconds and build up or lose a bonus with them.
#pragma once

#include <memory>
#include <string>

#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/counters/EventHooks.h"

namespace Quarn::Game {

/// Each second without a critical hit adds the value to CritRate (a run-long buff that grows
/// without limit); any critical hit of an arrow or a sword takes the whole charge away.
class CritChargeUpScroll : public BaseGameScroll {
public:
    explicit CritChargeUpScroll(std::string assetName);
    float critRateEnhancedPerSec() { return CurrentLevelValue(); }

    int addCritCount = 0;  // seconds counted since the last critical hit

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;

    void AddCritRate();
    void ClearCritBonus(BaseEnemy* enemy, float dmg);

private:
    EventHooks hooks_;
};

/// Both final attack multipliers start at FinalDmgInitValue and rise by addPerNSec x 0.01 every
/// addPerNSec seconds up to the value; refreshed each second until the cap is reached.
class LastStandFightScroll : public BaseGameScroll {
public:
    explicit LastStandFightScroll(std::string assetName);
    float MaxFinalDmg() { return CurrentLevelValue(); }

    float FinalDmgInitValue = -0.4f;
    float addFinalDmg = 0.0f;
    int secondCount = 0;
    int addPerNSec = 5;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    void AddFinalDmg();
    void ClearFinalDmg();

private:
    void ApplyBuffs() const;
    EventHooks hooks_;
};

/// Both final attack multipliers + the value once targetSecond seconds pass without an enemy
/// left behind, until the next one is.
class NeverMissEnemyScroll : public BaseGameScroll {
public:
    explicit NeverMissEnemyScroll(std::string assetName);
    float addFinalDmgMulti() { return CurrentLevelValue(); }

    int targetSecond = 30;
    int curSecond = 30;
    bool isActive = false;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    void CountSecond();
    void CheckActive();
    void RemoveBuff(BaseEnemy* enemy);

private:
    EventHooks hooks_;
};

/// CritRate starts at the value and falls by 0.001 every addPerNSec seconds to
/// MinCritRateValue (a run-long buff refreshed each second).
class SkyWalkerScroll : public BaseGameScroll {
public:
    explicit SkyWalkerScroll(std::string assetName);
    float CritRateInitValue() { return CurrentLevelValue(); }

    float MinCritRateValue = 0.01f;
    float addCritRate = 0.0f;
    int secondCount = 0;
    int addPerNSec = 3;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    void MinusCritRate();
    void ClearCritRate();

private:
    EventHooks hooks_;
};

/// Every periodSecond seconds both final attack multipliers get a fresh random amount between
/// the value and maxAtkEnhanceRate for the rest of the period.
class RumbleAttackScroll : public BaseGameScroll {
public:
    explicit RumbleAttackScroll(std::string assetName);
    float minAtkEnhanceRate() { return CurrentLevelValue(); }

    float maxAtkEnhanceRate = 0.6f;
    float currentSecondCnt = 0.0f;
    int periodSecond = 10;
    float lastEnhanceValue = 0.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    void FixedUpdateEvent(float deltaTime);
    void RumbleAttack();

private:
    void ApplyBuffs(float amount) const;
    EventHooks hooks_;
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeChargeScroll(const std::string& className,
                                                 const std::string& assetName);

}  // namespace Quarn::Game
