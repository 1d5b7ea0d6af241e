// StackingScrolls: bonuses built up by boss kills, kills and new areas, and heals on kills.
#pragma once

#include <memory>
#include <string>

#include "framework/events/EventArgs.h"
#include "run/RunForward.h"
#include "scrolls/bonus/StackingScroll.h"

namespace Quarn::Game {

class FlySword;

/// Seconds of a buff that lasts for the rest of the run.
inline constexpr float kRunLongBuffSeconds = 2147483648.0f;

/// A damage bonus that grows by dmgMultiplier (up to the value) at each of its events: on the
/// sheet's sword damage multiplier (and the pets' too, when it says so) directly and on the
/// arrow damage multiplier as a run-long buff from its source. The bonus reached is resumed.
class DamageStackScroll : public StackingScroll {
public:
    float maxMultiplier() { return CurrentLevelValue(); }

    void ReadOwnFields(RowReader& row) override;

    float dmgMultiplier = 0.05f;
    float currentMultiplier = 0.0f;

protected:
    DamageStackScroll(std::string assetName, bool withPets, const char* source);
    /// One step of the bonus (nothing past the cap).
    void Raise();

private:
    void Restored() override;
    void Add(float step);

    bool withPets_;
    const char* source_;
};

/// Each boss of the small or big kind that dies raises the sword, pet and arrow damage.
class BountyHunterScroll : public DamageStackScroll {
public:
    explicit BountyHunterScroll(std::string assetName);

private:
    void Listen(GameManager& run) override;
    void OnBossDeath(BaseEnemy* enemy);
};

/// Each new area raises the sword and arrow damage.
class DungeonExpertScroll : public DamageStackScroll {
public:
    explicit DungeonExpertScroll(std::string assetName);

private:
    void Listen(GameManager& run) override;
    void AddPlayerDmg(Event::EventArgs& args);
};

/// Each boss of the small or big kind that dies adds addCritDmgStep (up to the value) of crit
/// damage as a run-long buff. The bonus reached is resumed.
class BossCritDmgStackScroll : public StackingScroll {
public:
    explicit BossCritDmgStackScroll(std::string assetName);
    float maxCritDmg() { return CurrentLevelValue(); }

    void ReadOwnFields(RowReader& row) override;

    float curAddValue = 0.0f;
    float addCritDmgStep = 0.03f;

private:
    void Listen(GameManager& run) override;
    void Restored() override;
    void AddCritDmg(BaseEnemy* enemy);
};

/// Each kill adds the value (up to maxEnhanceRate) to the arrow and sword damage multipliers,
/// while the damage the hero takes grows by getHurtEnhanceRate per kill, as run-long buffs.
/// Both are resumed.
class DoubleEdgeBladeScroll : public StackingScroll {
public:
    explicit DoubleEdgeBladeScroll(std::string assetName);
    float dmgEnhanceRate() { return CurrentLevelValue(); }

    void ReadOwnFields(RowReader& row) override;

    float getHurtEnhanceRate = 0.002f;
    float maxEnhanceRate = 2.0f;
    float getHurtMulti = 1.0f;
    float dmgEnhance = 0.0f;

private:
    void Listen(GameManager& run) override;
    void Restored() override { ApplyBuffs(); }
    void OnEnemyDeath(BaseEnemy* enemy);
    void ApplyBuffs();
};

/// Kills by one weapon less than buffExistTime apart build buffKey up by the value per kill
/// (to maxBoostMulti); the first kill after the buff ran out starts again at the value.
class KillBoostScroll : public StackingScroll {
public:
    KillBoostScroll(std::string assetName, bool bySword);
    float buffValueStep() { return CurrentLevelValue(); }

    void ReadOwnFields(RowReader& row) override;

    float curBoostMulti = 0.0f;
    std::string buffKey;
    float maxBoostMulti = 1.0f;
    float buffExistTime = 3.0f;

protected:
    void GiveTempBuff();
    void ResetCurBoostMulti(const std::string& buffSourceName);
    const char* Source() const;

    bool bySword_;

private:
    void Listen(GameManager& run) override;
    void ArrowKill(BaseEnemy* enemy);
    void SwordKill(BaseEnemy* enemy, FlySword* sword);
};

/// Arrow kills build the bonus.
class ArrowKillBoostScroll : public KillBoostScroll {
public:
    explicit ArrowKillBoostScroll(std::string assetName)
        : KillBoostScroll(std::move(assetName), false) {}
};

/// Flying-sword kills build the bonus.
class SwordKillBoostScroll : public KillBoostScroll {
public:
    explicit SwordKillBoostScroll(std::string assetName)
        : KillBoostScroll(std::move(assetName), true) {}
};

/// Each kill heals the hero by the value times its health, at most a tenth of the dead
/// enemy's maximum health.
class BattleFieldVeteranScroll : public StackingScroll {
public:
    using StackingScroll::StackingScroll;
    float addHealthRate() { return CurrentLevelValue(); }

private:
    void Listen(GameManager& run) override;
    void OnEnemyDeath(BaseEnemy* enemy);
};

/// An arrow kill within healDist heals the hero by hpEnhancedRate of its health, at most the
/// value.
class CloseRangeHealScroll : public StackingScroll {
public:
    using StackingScroll::StackingScroll;
    std::int64_t addMax() { return static_cast<std::int64_t>(CurrentLevelValue()); }

    void ReadOwnFields(RowReader& row) override;

    float healDist = 0.0f;
    float hpEnhancedRate = 0.02f;

private:
    void Listen(GameManager& run) override;
    void CheckEnemyDist(BaseEnemy* enemy);
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeStackingScroll(const std::string& className,
                                                   const std::string& assetName);

}  // namespace Quarn::Game
