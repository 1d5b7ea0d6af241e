// WeaponPower: the expected damage per second of the bow and of the flying swords.
#include "run_ui/pause/WeaponPower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "run/PlayerData.h"
#include "run/formula/GameFormula.h"

namespace Quarn::UI {

namespace {

// Turns a hero sheet and the run's damage formulas into one damage-per-second figure for each
// weapon. Both weapon functions take the same path: they fill in the odds of an ordinary shot,
// derive the big shot from a copy of it, average each kind with ExpectedHit and hand the damage of
// one period to PerSecond. Nothing is stored between calls, so a changed sheet shows in the next
// call. Crit rates are clamped to 0..1 here, while hyper-crit rates are used as the sheet gives
// them.
double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

double ExpectedHit(const ShotOdds& shot) {
    const double crit = 1.0 + shot.critBonus;
    // The terms are a plain hit, a crit without hyper and a hyper crit. With damage 100, both
    // rates 0.5 and both bonuses 1 they give 50 + 50 + 100 = 200.
    return (1.0 - shot.critRate) * shot.damage +
           shot.critRate * (1.0 - shot.hyperRate) * shot.damage * crit +
           shot.critRate * shot.hyperRate * shot.damage * crit * (1.0 + shot.hyperBonus);
}

std::int64_t PerSecond(double damagePerPeriod, double period) {
    if (period == 0.0) {
        return 0;
    }
    const double value = std::trunc(damagePerPeriod / period);
    // This test must come before the clamp, which would turn an infinite quotient into a huge
    // number and let NaN through to the integer cast.
    if (!std::isfinite(value)) {
        return 0;
    }
    constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    return static_cast<std::int64_t>(std::clamp(value, -kMax, kMax));
}

std::int64_t GetArrowPower(const Game::PlayerData& p, Game::GameFormula& formula,
                           float skillFullCDTime) {
    const double period =
        static_cast<double>(skillFullCDTime) * p.NormalAtk_CoolDownMultiplier.Value();
    ShotOdds shot;
    shot.critRate = Clamp01(p.CritRate.Value() + p.NormalAtk_ExtraCritRate.Value());
    shot.critBonus = p.CritDmgMulti.Value() + p.NormalAtk_ExtraCritDmgMulti.Value();
    shot.hyperRate = p.NormalAtk_HyperCritRate.Value();
    shot.hyperBonus = p.NormalAtk_HyperCritDmgMulti.Value();
    const double multi =
        static_cast<double>(formula.GetArrowDmgMulti()) * p.NormalAtk_FinalAtkMultiplier.Value();
    shot.damage = formula.GetArrowBaseDamage(false) * multi;
    const double count =
        static_cast<double>(p.NormalAtk_UnitCount.Value()) + p.NormalAtk_AddtionalArrowRate.Value();
    const int n = p.NormalAtk_BigArrowNeedShoot.Value();
    // Leaving here also keeps 1.0 / n below from dividing by zero.
    if (n < 1) {
        return PerSecond(ExpectedHit(shot) * count, period);
    }
    ShotOdds big = shot;
    big.damage = formula.GetArrowBaseDamage(true) * multi;
    big.critRate = Clamp01(shot.critRate + p.NormalAtk_BigArrowExtraCritRate.Value());
    big.critBonus = shot.critBonus + p.NormalAtk_BigArrowExtraCritDmgMulti.Value();
    // Big arrows replace ordinary ones instead of adding to them: with n = 4 and a count of 2, a
    // period holds 0.25 big and 1.75 ordinary arrows.
    const double bigShare = 1.0 / n;
    return PerSecond(ExpectedHit(big) * bigShare + ExpectedHit(shot) * (count - bigShare), period);
}

std::int64_t GetSwordPower(const Game::PlayerData& p, Game::GameFormula& formula,
                           float skillFullCDTime) {
    const double period = static_cast<double>(skillFullCDTime) * p.Skill_CoolDownMultiplier.Value();
    ShotOdds shot;
    shot.critRate = Clamp01(p.CritRate.Value() + p.Skill_ExtraCritRate.Value());
    shot.critBonus = p.CritDmgMulti.Value() + p.Skill_ExtraCritDmgMulti.Value();
    shot.hyperRate = p.Skill_HyperCritRate.Value();
    shot.hyperBonus = p.Skill_HyperCritDmgMulti.Value();
    const double multi =
        static_cast<double>(formula.GetSwordDmgMulti()) * p.Skill_FinalAtkMultiplier.Value();
    shot.damage = formula.GetSwordBaseDamage(false) * multi;
    double perPeriod = ExpectedHit(shot) * p.Skill_UnitCount.Value();
    // Unlike big arrows, big swords come on top of the full ordinary count.
    if (p.Skill_BigSwordUnitCount.Value() >= 1) {
        ShotOdds big = shot;
        big.damage = formula.GetSwordBaseDamage(true) * multi;
        big.critRate = Clamp01(shot.critRate + p.Skill_BigSwordExtraCritRate.Value());
        big.critBonus = shot.critBonus + p.Skill_BigSwordExtraCritDmgMulti.Value();
        perPeriod += ExpectedHit(big) * p.Skill_BigSwordUnitCount.Value();
    }
    return PerSecond(perPeriod, period);
}

}  // namespace Quarn::UI
