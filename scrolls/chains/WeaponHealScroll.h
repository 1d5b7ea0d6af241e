// WeaponHealScroll: scrolls that heal the hero through the hits of one upgraded weapon.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "scrolls/BaseGameScroll.h"
#include "scrolls/chains/HeroHooks.h"

namespace Quarn::Game {

class FlySword;

/// Listens to one hit event of the hero and heals it through its life-steal event by a small
/// amount (grown with the level's difficulty or with the damage dealt), capped by a fraction
/// of the weapon's base damage. The heal is rounded half to even, the cap truncated. Which
/// event, amount and cap is the class's (BigArrowHeal .. MultiArrowHeal); every number is a
/// field of the asset and the book level is not read. MultiArrowHeal heals on every
/// triggerHealThreshold-th arrow hit and keeps that count for a resume.
class WeaponHealScroll : public BaseGameScroll {
public:
    enum class Kind { BigArrow, BigSword, MultiSword, ThunderArrow, ThunderSword, MultiArrow };

    WeaponHealScroll(std::string assetName, Kind kind);

    Kind KindOf() const { return kind_; }

    float healRate = 0.1f;
    std::int32_t triggerHealThreshold = 100;
    /// Arrow hits since the last heal (MultiArrowHeal, run state).
    std::int32_t curCnt = 0;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    /// The heal of a raw amount x under a cap c: x rounded half to even, at most c truncated.
    static std::int64_t HealAmount(float raw, float cap);

private:
    void Heal(float raw, float cap);
    float Difficulty() const;

    void OnBigArrowCrit(BaseEnemy* enemy, float dmg);
    void OnBigSwordCrit(BaseEnemy* enemy, float dmg);
    void OnSwordHit(BaseEnemy* enemy, FlySword* sword, std::int64_t dmg, bool crit, bool hyper);
    void OnArrowThunderHit(BaseEnemy* enemy, float dmg);
    void OnSwordThunderHit(BaseEnemy* enemy, float dmg, bool spread);
    void OnArrowHit(BaseEnemy* enemy, std::int64_t dmg, bool crit, bool hyper);

    Kind kind_;
    HeroHooks hooks_;
};

/// The heal scroll of that class name ("ThunderSwordHeal"), or null for any other name.
std::shared_ptr<BaseGameScroll> MakeWeaponHealScroll(const std::string& className,
                                                     const std::string& assetName);

}  // namespace Quarn::Game
