// HurtScrolls: scrolls that answer the hero being hurt or healed, or hurt it for attack.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "creatures/DamageOrigin.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/counters/EventHooks.h"

namespace Quarn::Game {

/// Both damage multipliers + the value once noHurtRequireCountPerSec whole seconds pass without
/// a counted hurt (the hero's own scroll damage and stage items do not count), until the next.
class NoHurtBoostScroll : public BaseGameScroll {
public:
    explicit NoHurtBoostScroll(std::string assetName);
    float AddFinalAtkMulti() { return CurrentLevelValue(); }

    float noHurtRequireCountPerSec = 10.0f;
    bool isActive = false;
    int noHurtCountPerSec = 0;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    void ResetScroll();
    void OnPerSecond();
    void OnGetHurt(DamageOrigin origin, float damage, bool isCrit, bool isHyperCrit);
    void TriggerBuff();
    void RemoveBuff();

private:
    EventHooks hooks_;
};

/// Each hurt multiplies DefMultiplier by the value until buffExistTime seconds after the latest.
class HardDefenseScroll : public BaseGameScroll {
public:
    explicit HardDefenseScroll(std::string assetName);
    float dmgMultiplier() { return CurrentLevelValue(); }

    float buffExistTime = 5.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;

    void AddBuff(DamageOrigin origin, float damage, bool isCrit, bool isHyperCrit);

private:
    EventHooks hooks_;
};

/// At a level boss's death the hero heals the value x the health it lost in that fight.
class BattleRecoverScroll : public BaseGameScroll {
public:
    explicit BattleRecoverScroll(std::string assetName);
    float hpRecoverRate() { return CurrentLevelValue(); }

    float curTotalLoseHp = 0.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;

    void StartRecord(BaseEnemy* enemy);
    void RecordLoseHp(DamageOrigin origin, float damage, bool isCrit, bool isHyperCrit);
    void EndRecord(BaseEnemy* enemy);

private:
    EventHooks hooks_;
    EventHooks fight_;
};

/// Both final attack multipliers + the value, while the hero loses hurtSelfPercentDmg of its
/// health per second (never below 5 x the difficulty).
class PainRoadScroll : public BaseGameScroll {
public:
    explicit PainRoadScroll(std::string assetName);
    float dmgMultiplier() { return CurrentLevelValue(); }

    float hurtSelfPercentDmg = 0.01f;
    Engine::Ref<BaseHero> hero;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;

    void AddAttack();
    void SubAttack();
    void HurtSelf(float fixedDeltaTime);

private:
    EventHooks hooks_;
    Engine::Ref<GameManager> attackRun_;  // the run whose sheet holds the bonus
    float pendingLoss_ = 0.0f;            // the part of a health point lost but not taken yet
};

/// Enemies in sight share the value x the health the hero lost (Hurt) or gained (Heal) as
/// damage, at most once per reboundCD seconds; what comes during the wait strikes next time.
class ReboundScroll : public BaseGameScroll {
public:
    enum class Kind { Hurt, Heal };

    ReboundScroll(std::string assetName, Kind kind);
    ~ReboundScroll() override;
    float reboundRate() { return CurrentLevelValue(); }

    std::string reboundFX;  // template key of the flash on each struck enemy
    float reboundCD = 0.5f;
    float nextReboundTime = 0.0f;
    std::int64_t reboundValueDuringCD = 0;
    float dist = 13.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    void Rebound(std::int64_t diffValue);

private:
    void Unhook();

    Kind kind_;
    Engine::Ref<GameManager> hookedRun_;
    PlayerData* hookedSheet_ = nullptr;
};

/// Enemies in sight share the value x the health the hero lost.
class HurtReboundScroll : public ReboundScroll {
public:
    explicit HurtReboundScroll(std::string assetName)
        : ReboundScroll(std::move(assetName), Kind::Hurt) {}
    float hurtReboundRate() { return CurrentLevelValue(); }
};

/// Enemies in sight share the value x the health the hero gained.
class HealReboundScroll : public ReboundScroll {
public:
    explicit HealReboundScroll(std::string assetName)
        : ReboundScroll(std::move(assetName), Kind::Heal) {}
    float healReboundRate() { return CurrentLevelValue(); }
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeHurtScroll(const std::string& className,
                                               const std::string& assetName);

}  // namespace Quarn::Game
