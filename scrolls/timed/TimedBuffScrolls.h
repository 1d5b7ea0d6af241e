// TimedBuffScrolls: short timed buffs of the hero on its crits, its hits and its hurts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "creatures/DamageOrigin.h"
#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/bonus/ScrollHooks.h"

namespace Quarn::Game {

class FlySword;
class TempBuffManager;

/// The timed-buff manager of the scroll's run, or null outside one.
TempBuffManager* RunTempBuffs(const BaseGameScroll& scroll);

/// A critical arrow or sword hit has a 15 % chance to add one layer (at most MaxLayer) of
/// crit damage, the value per layer, for 3 s; the layers start over once the buff runs out.
class BerserkChainScroll : public BaseGameScroll {
public:
    static constexpr float TriggerRate = 0.15f;
    static constexpr float ExistTime = 3.0f;

    explicit BerserkChainScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float EnhanceCritDamageMulti() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;

    int curLayer = 0;
    int MaxLayer = 10;

private:
    void OnCrit(BaseEnemy* enemy, float dmg);
    void ResetLayer(const std::string& sourceName);
    ScrollHooks hooks_;
};

/// A critical arrow or sword hit has a triggerRate chance to raise every key of buffKeys by the
/// value for buffExistTime seconds.
class BerserkWillScroll : public BaseGameScroll {
public:
    explicit BerserkWillScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float buffValue() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    float triggerRate = 0.01f;
    float buffExistTime = 3.0f;
    std::vector<std::string> buffKeys;

private:
    void CheckTriggerBerserk(BaseEnemy* enemy, float dmg);
    ScrollHooks hooks_;
};

/// Every arrow or sword hit adds one layer (at most one per 0.1 s of game time, at most
/// maxLayer) of sword and arrow damage multiplier, the value per layer, for existTime seconds;
/// the layers start over once the buff runs out. The layer count is resumed.
class ArrowSwordSurgeScroll : public BaseGameScroll {
public:
    /// Game seconds between two layers.
    static constexpr double kLayerGap = 0.1;

    explicit ArrowSwordSurgeScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float buffValue() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    int curLayer = 0;
    int maxLayer = 100;
    float existTime = 1.0f;
    bool isBlock = false;

private:
    void ArrowHitEnemy(BaseEnemy* enemy, std::int64_t change, bool isCrit, bool isHyperCrit);
    void SwordHitEnemy(BaseEnemy* enemy, FlySword* sword, std::int64_t change, bool isCrit,
                       bool isHyperCrit);
    void AddLayer();
    void ResetLayer(const std::string& sourceName);
    double Now() const;

    double blockedAt_ = 0.0;
    ScrollHooks hooks_;
};

/// Each hurt of the hero raises CritRate by the value for buffExistTime seconds.
class HurtCritRateUpScroll : public BaseGameScroll {
public:
    explicit HurtCritRateUpScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float addCritRate() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    float buffExistTime = 10.0f;

private:
    void AddBuff(DamageOrigin origin, float change, bool isCrit, bool isHyperCrit);
    ScrollHooks hooks_;
};

/// Each hurt of the hero raises every key of buffKey by the value for buffExistTime seconds.
class EyeForEyeScroll : public BaseGameScroll {
public:
    explicit EyeForEyeScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float buffValue() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    std::vector<std::string> buffKey;
    float buffExistTime = 10.0f;

private:
    void HurtAndStronger(DamageOrigin origin, float change, bool isCrit, bool isHyperCrit);
    ScrollHooks hooks_;
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeTimedBuffScroll(const std::string& className,
                                                    const std::string& assetName);

}  // namespace Quarn::Game
