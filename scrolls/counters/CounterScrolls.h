// CounterScrolls: scrolls whose bonus counts kills, owned scrolls, hits or revives.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/counters/EventHooks.h"

namespace Quarn::Game {

class FlySword;

/// Both final attack multipliers + the value for each curse scroll owned (a run-long buff
/// that follows grants and removals of curses).
class CurseCountScroll : public BaseGameScroll {
public:
    explicit CurseCountScroll(std::string assetName);
    float atkMultiPerCurse() { return CurrentLevelValue(); }

    int curseCnt = 0;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;

    void CurseCountUpdateEvent(BaseGameScroll* scroll);
    void CurseCountRemoveEvent(BaseGameScroll* scroll);

private:
    void Refresh();
    EventHooks hooks_;
};

/// ReviveTimes + the value (whole revives) while owned; on resume the revives already used in
/// the run are taken off again.
class LifeStrawScroll : public BaseGameScroll {
public:
    explicit LifeStrawScroll(std::string assetName);
    int addReviveTimes() { return static_cast<int>(CurrentLevelValue()); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
};

/// Every everyNKill-th kill adds the value to CritRate, up to maxAddCritRate (run-long).
class EnemyCritRateStackScroll : public BaseGameScroll {
public:
    static constexpr int everyNKill = 4;
    static constexpr float maxAddCritRate = 0.1f;

    explicit EnemyCritRateStackScroll(std::string assetName);
    float critRateStep() { return CurrentLevelValue(); }

    float currentAddCritRate = 0.0f;
    int killCnt = 0;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;

    void OnEnemyDeath(BaseEnemy* enemy);

private:
    EventHooks hooks_;
};

/// ExtraGoldMulti + the value for each kill, without a cap (run-long).
class WealthHarvestScroll : public BaseGameScroll {
public:
    explicit WealthHarvestScroll(std::string assetName);
    float extraGoldPercent() { return CurrentLevelValue(); }

    int killCnt = 0;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;

    void AddExtraGoldRate(BaseEnemy* enemy);

private:
    void Refresh();
    EventHooks hooks_;
};

/// CritRate + the value for each owned scroll, counting every later grant and removal.
class ScrollCollectorScroll : public BaseGameScroll {
public:
    explicit ScrollCollectorScroll(std::string assetName);
    float critRatePerScroll() { return CurrentLevelValue(); }

    int scrollCnt = 0;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;

    int GetScrollCount() const;
    void ScrollCountUpdateEvent(BaseGameScroll* scroll);
    void ScrollCountRemoveEvent(BaseGameScroll* scroll);

private:
    void Refresh();
    EventHooks hooks_;
};

/// Every eachLayerHits-th hit of arrows and swords on one enemy lays one more Scroll_Target
/// layer on it (up to maxLayers); the formula multiplies damage to it by 1 + layers x value.
class TargetDamageUpScroll : public BaseGameScroll {
public:
    explicit TargetDamageUpScroll(std::string assetName);
    float eachLayerMulti() { return CurrentLevelValue(); }

    float eachLayerHits = 5.0f;
    float maxLayers = 20.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    void AddLayer(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit);
    void AddSwordLayer(BaseEnemy* enemy, FlySword* sword, std::int64_t damage, bool isCrit,
                       bool isHyperCrit);
    /// The hits counted on that enemy so far.
    int HitCount(const BaseEnemy* enemy) const;

private:
    void ForgetEnemy(BaseEnemy* enemy);
    EventHooks hooks_;
    std::map<const BaseEnemy*, int> enemyLayerRecords;
};

/// A sword hit on an enemy closer to the hero than triggerDist cuts that sword's cooldown by
/// the value, once.
class SwordCloseCDScroll : public BaseGameScroll {
public:
    explicit SwordCloseCDScroll(std::string assetName);
    float cdMultiplier() { return 1.0f - CurrentLevelValue(); }

    float triggerDist = 0.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;

    void CheckEnemyDist(BaseEnemy* enemy, FlySword* sword, std::int64_t damage, bool isCrit,
                        bool isHyperCrit);

private:
    EventHooks hooks_;
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeCounterScroll(const std::string& className,
                                                  const std::string& assetName);

}  // namespace Quarn::Game
