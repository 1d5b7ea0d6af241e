// StrikeScrolls: damage of the scrolls' own, dealt on top of the hero's weapon hits.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "creatures/DamageOrigin.h"
#include "creatures/enemy/EnemyType.h"
#include "engine/assets/ObjectTemplate.h"
#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/bonus/ScrollHooks.h"

namespace Quarn::Skill {
class BaseSkillProcess;
}  // namespace Quarn::Skill

namespace Quarn::Game {

/// Hits the enemy through its health channel with no weapon and no crit, as a scroll's own
/// damage of that origin; nothing for an amount below 1 or an enemy nobody listens to.
void DeliverStrike(BaseEnemy& enemy, DamageOrigin origin, std::int64_t amount);

/// An arrow crit also strikes the enemy with the swords' multipliers: the value times the
/// arrow base damage, the sword damage multiplier and the sword final multiplier.
class BowSwordSyncScroll : public BaseGameScroll {
public:
    explicit BowSwordSyncScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float swordDmgRate() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;

private:
    void GiveSwordDmg(BaseEnemy* enemy, float dmg);
    ScrollHooks hooks_;
};

/// A sword crit also strikes the enemy with the arrows' multipliers.
class SwordBowSyncScroll : public BaseGameScroll {
public:
    explicit SwordBowSyncScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float arrowDmgRate() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;

private:
    void GiveArrowDmg(BaseEnemy* enemy, float dmg);
    ScrollHooks hooks_;
};

/// An arrow hit finishes an enemy of a listed kind whose health fraction it left below the
/// value.
class FatalArrowScroll : public BaseGameScroll {
public:
    explicit FatalArrowScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float fatalRemainHpPercent() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    std::vector<Quarn::Enemy::EnemyType> fatalEnemyTypes;

private:
    void FatalArrow(BaseEnemy* enemy, std::int64_t change, bool isCrit, bool isHyperCrit);
    ScrollHooks hooks_;
};

/// Every triggerNeedTimes-th arrow hit on one enemy strikes it for the value times the hero's
/// health, at most ten arrow hits' worth. The count is of one life: a death, or the pool's next
/// life of the same body, starts it again.
class HolyArrowScroll : public BaseGameScroll {
public:
    explicit HolyArrowScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float hpDmgPercent() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    int triggerNeedTimes = 5;
    std::map<const BaseEnemy*, int> curCountDict;

private:
    void OnArrowHitEnemy(BaseEnemy* enemy, std::int64_t change, bool isCrit, bool isHyperCrit);
    void ForgetEnemy(BaseEnemy* enemy);
    ScrollHooks hooks_;
};

/// The start of any upgrade skill strikes every enemy in sight for the value times the hero's
/// health, at most dmgMultiCeiling arrow hits with the swords' multipliers.
class SwordStrikeScroll : public BaseGameScroll {
public:
    /// Game seconds the strike's effect shows.
    static constexpr float kEffectSeconds = 0.25f;

    explicit SwordStrikeScroll(std::string assetName) : BaseGameScroll(std::move(assetName)) {}
    float hpPercentDmg() { return CurrentLevelValue(); }

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    Engine::ObjectTemplate swordStrikeFX;
    float dmgMultiCeiling = 10.0f;
    float dist = 13.0f;

private:
    void CastSwordStrike(Skill::BaseSkillProcess* skillProcess);
    ScrollHooks hooks_;
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakeStrikeScroll(const std::string& className,
                                                 const std::string& assetName);

}  // namespace Quarn::Game
