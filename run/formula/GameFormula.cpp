// GameFormula: the run's number formulas over its hero sheet.
#include "run/formula/GameFormula.h"

#include <algorithm>

#include "creatures/IWeapon.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "creatures/skills/SkillTypes.h"
#include "framework/values/Rounding.h"
#include "run/GameManager.h"
#include "run/RunRandom.h"
#include "run/weapons/FlySword.h"

namespace Quarn::Game {

namespace {

// The chance is summed first (hooks included), then the draw is taken.
bool Roll(float chance) {
    // The comparison is strict, so a chance of 0 fails even on a draw of 0, and a chance above 1
    // succeeds on every draw. Sums of rates therefore need no clamping before they come here.
    return RunRandom::Draw() < chance;
}

}  // namespace

const PlayerData& GameFormula::Sheet() const {
    return run_.m_PlayerData();
}

BaseHero* GameFormula::RunHero() const {
    return run_.GameData().Hero();
}

// Compares the modes as integers, both ends included, so Sub1 to Sub4 must stay adjacent in the
// enum with no other mode between them.
bool GameFormula::InDailyChallenge() const {
    const auto mode = static_cast<int>(run_.CurMode());
    return mode >= static_cast<int>(Main::GameMode::Sub1) &&
           mode <= static_cast<int>(Main::GameMode::Sub4);
}

void GameFormula::Init() {
    DmgMultiplyActions.UnregisterAll();
    FinalDmgActions.UnregisterAll();
    DmgCheckCritActions.UnregisterAll();
    CritCheckActions.UnregisterAll();
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Widening to double is exact, so it
// does not move a tie.
std::int64_t GameFormula::Round(float value) {
    return Framework::Rounding::ToEvenInt64(static_cast<double>(value));
}

// Multiplies base, speed multiplier, crit, hyper crit, enemy condition, final multiplier and
// specialMulti, and rounds once at the end. With base 10, speed multiplier 1.5, crit factor 2 and
// the rest at 1, the result is 30. It draws nothing: the caller rolls the crits and passes the
// outcomes in.
std::int64_t GameFormula::GetEnemyHurtDmg(IWeapon* weapon, BaseEnemy* enemy, bool isCrit,
                                          bool isHyperCrit, float specialMulti) {
    const PlayerData& p = Sheet();
    // These starting values hold for a null weapon and for the Other kind. Base then stays 0 and
    // so does the damage, though the hook lists are still summed.
    float base = 0.0f;
    float critBase = 1.0f;
    float speedMulti = 0.0f;
    float finalMulti = 1.0f;
    float hyper = 1.0f;
    if (weapon != nullptr) {
        // Base damage and crit factor of the first class that holds (big weapons first).
        const auto pick = [&](float extraDmg, float coef, float extraCrit, float bigExtraCrit) {
            base = extraDmg * coef;
            // The factor already contains the 1 for the plain hit: CritDmgMulti 0.5 with an extra
            // of 0.25 gives 1.75, not 0.75.
            critBase = p.CritDmgMulti + 1.0f + extraCrit + bigExtraCrit;
        };
        const WeaponKind kind = weapon->Kind();
        switch (kind) {
            case WeaponKind::BigArrow:
                pick(p.NormalAtk_ExtraDmg, p.NormalAtk_BigArrowAtkCoef,
                     p.NormalAtk_ExtraCritDmgMulti, p.NormalAtk_BigArrowExtraCritDmgMulti);
                break;
            case WeaponKind::Arrow:
                pick(p.NormalAtk_ExtraDmg, p.NormalAtk_NormalArrowAtkCoef,
                     p.NormalAtk_ExtraCritDmgMulti, 0.0f);
                break;
            case WeaponKind::BigSword:
                pick(p.Skill_ExtraDmg, p.Skill_BigSwordAtkCoef, p.Skill_ExtraCritDmgMulti,
                     p.Skill_BigSwordExtraCritDmgMulti);
                break;
            case WeaponKind::Sword:
                pick(p.Skill_ExtraDmg, p.Skill_NormalSwordAtkCoef, p.Skill_ExtraCritDmgMulti, 0.0f);
                break;
            case WeaponKind::ThunderArrow:
                pick(p.NormalAtk_ExtraDmg, p.NormalAtk_ThunderAtkCoef,
                     p.NormalAtk_ExtraCritDmgMulti, 0.0f);
                break;
            case WeaponKind::ThunderSword:
                pick(p.Skill_ExtraDmg, p.Skill_ThunderSwordThunderAtkCoef,
                     p.Skill_ExtraCritDmgMulti, 0.0f);
                break;
            case WeaponKind::Other:
                break;
        }
        // The family, not the exact kind, selects the speed, final and hyper crit terms. A kind in
        // neither family keeps a speed multiplier of 0, leaving only the hooks to fill it.
        if (IsArrowFamily(kind)) {
            speedMulti = GetArrowDmgMulti();
            finalMulti = p.NormalAtk_FinalAtkMultiplier;
            // Hyper crit is a separate factor on top of the crit factor, and it applies even when
            // isCrit is false.
            if (isHyperCrit) {
                hyper = 1.0f + p.NormalAtk_HyperCritDmgMulti;
            }
        } else if (IsSwordFamily(kind)) {
            speedMulti = GetSwordDmgMulti();
            finalMulti = p.Skill_FinalAtkMultiplier;
            if (isHyperCrit) {
                hyper = 1.0f + p.Skill_HyperCritDmgMulti;
            }
        }
    }
    BaseHero* hero = RunHero();
    // Handlers receive these pointers unchecked, so they must cope with a null enemy, hero or
    // weapon.
    const float sumMul = DmgMultiplyActions.Sum(enemy, hero, weapon);
    const float sumFinal = FinalDmgActions.Sum(enemy, hero, weapon);
    const float cond = GetEnemyConditionDmgMulti(enemy);
    // The crit hooks are called for critical hits only; a normal hit uses 1 and ignores critBase.
    const float crit = isCrit ? critBase + DmgCheckCritActions.Sum(enemy, true) : 1.0f;

    // Hook results add to the multiplier instead of scaling it: 0.5 from speed and 0.25 from hooks
    // give 0.75. Keep the order of the float steps below, as regrouping can change the last bits
    // and tip a rounding.
    float d = base * (speedMulti + sumMul);
    d = d * crit;
    d = hyper * d;
    d = cond * d;
    d = (finalMulti + sumFinal) * d;
    d = d * specialMulti;
    return Round(d);
}

std::int64_t GameFormula::GetMonsterDmgToPlayer(BaseEnemy* /*enemy*/, float monsterDmg) {
    const PlayerData& p = Sheet();
    // Flat defence comes off after both multipliers and is not scaled by them. An attack of 20
    // with multipliers 1 and 0.5 and Def 4 does 6; with Def 15 it would be -5 and is raised to 0.
    const float taken = p.ReviveDefMultiplier * monsterDmg * p.DefMultiplier - p.Def;
    return Round(std::max(taken, 0.0f));
}

std::int64_t GameFormula::GetLifeSteal(IWeapon& weapon, const Skill::BaseSkill& skill, float dmg) {
    const PlayerData& p = Sheet();
    const float heal = weapon.GetHealMulti() * (skill.lifestealMultiplier() * dmg);
    // Only the rate is held at 0 or above. A hit of 200 with lifesteal 0.5, heal multiplier 1 and
    // rate 0.1 heals 10.
    return Round(std::max(p.HealRate.Value(), 0.0f) * heal);
}

bool GameFormula::GetArrowCrit(BaseEnemy* enemy) {
    const PlayerData& p = Sheet();
    const float hooks = CritCheckActions.Sum(enemy);
    return Roll(p.CritRate + p.NormalAtk_ExtraCritRate + hooks);
}

bool GameFormula::GetBigArrowCrit(BaseEnemy* enemy) {
    const PlayerData& p = Sheet();
    const float hooks = CritCheckActions.Sum(enemy);
    return Roll(p.CritRate + p.NormalAtk_ExtraCritRate + p.NormalAtk_BigArrowExtraCritRate + hooks);
}

bool GameFormula::GetSwordCrit(const FlySword* sword, BaseEnemy* enemy) {
    const PlayerData& p = Sheet();
    const float hooks = CritCheckActions.Sum(enemy);
    float chance = p.CritRate + p.Skill_ExtraCritRate;
    // A null sword is accepted and simply goes without this extra rate. With base rates adding up
    // to 0.3 and an extra of 0.15, the chance before hooks is 0.45.
    if (sword != nullptr && sword->ChangeTargetEver()) {
        chance = chance + p.Skill_ChangeTargetCritRate;
    }
    return Roll(chance + hooks);
}

bool GameFormula::GetBigSwordCrit(const FlySword* sword, BaseEnemy* enemy) {
    const PlayerData& p = Sheet();
    const float hooks = CritCheckActions.Sum(enemy);
    float chance = p.CritRate + p.Skill_ExtraCritRate + p.Skill_BigSwordExtraCritRate;
    if (sword != nullptr && sword->ChangeTargetEver()) {
        chance = chance + p.Skill_ChangeTargetCritRate;
    }
    return Roll(chance + hooks);
}

// Uses the general crit rate and the hooks alone; the normal-attack and skill crit extras do not
// count for the axe.
bool GameFormula::GetAxeCrit(BaseEnemy* enemy) {
    const PlayerData& p = Sheet();
    const float hooks = CritCheckActions.Sum(enemy);
    return Roll(p.CritRate + hooks);
}

// An independent draw: it neither looks at the ordinary crit result nor asks CritCheckActions.
bool GameFormula::GetArrowHyperCrit() {
    return Roll(Sheet().NormalAtk_HyperCritRate);
}

bool GameFormula::GetSwordHyperCrit() {
    return Roll(Sheet().Skill_HyperCritRate);
}

// The same product GetEnemyHurtDmg uses as its base for these kinds, before any multiplier; change
// both together.
float GameFormula::GetArrowBaseDamage(bool isBigArrow) {
    const PlayerData& p = Sheet();
    return p.NormalAtk_ExtraDmg *
           (isBigArrow ? p.NormalAtk_BigArrowAtkCoef : p.NormalAtk_NormalArrowAtkCoef);
}

float GameFormula::GetSwordBaseDamage(bool isBigSword) {
    const PlayerData& p = Sheet();
    return p.Skill_ExtraDmg * (isBigSword ? p.Skill_BigSwordAtkCoef : p.Skill_NormalSwordAtkCoef);
}

float GameFormula::GetArrowDmgMulti() {
    const PlayerData& p = Sheet();
    // The cap limits the speed part only, and the flat multiplier is added afterwards. Speed 20 at
    // 0.1 gives 2, capped at 1.5, and a DmgMultiplier of 1 makes 2.5.
    return std::min(GetArrowFlySpeed() * p.NormalAtk_SpeedToDmgMultiplier,
                    p.NormalAtk_SpeedToDmgMaxMulti.Value()) +
           p.NormalAtk_DmgMultiplier;
}

float GameFormula::GetSwordDmgMulti() {
    const PlayerData& p = Sheet();
    return std::min(GetFlySwordSpeed() * p.Skill_SpeedToDmgMultiplier,
                    p.Skill_SpeedToDmgMaxMulti.Value()) +
           p.Skill_DmgMultiplier;
}

float GameFormula::GetEnemyConditionDmgMulti(const BaseEnemy* enemy) {
    const PlayerData& p = Sheet();
    float m = 1.0f;
    if (enemy == nullptr) {
        return m;
    }
    const float s = enemy->GetStatusValue(EnemyCondition::Scroll_Target);
    if (s != 0.0f) {
        // Assigns m instead of adding to it, so this step must stay ahead of the Multi_Arrow one.
        m = s * p.Scroll_TargetDamageLayerMulti + 1.0f;
    }
    const float t = enemy->GetStatusValue(EnemyCondition::Multi_Arrow);
    if (t != 0.0f) {
        // Adds to the first bonus and does not compound with it: 3 layers at 0.1 and 2 at 0.05
        // give 1.4.
        m = m + t * p.NormalAtk_MultiArrowLayerCoef;
    }
    return m;
}

float GameFormula::GetPierceDmgMultiplier() {
    return Sheet().NormalAtk_PierceDmgMultiplier;
}

// Speed adds to the base damage here, and the speed cap of GetArrowDmgMulti is not applied. Extra
// damage 10, speed 8 at 0.5 and multiplier 1.5 give 21.
std::int64_t GameFormula::GetAxeDmgNoCrit(const Skill::BaseSkill& skill) {
    const PlayerData& p = Sheet();
    return Round(
        p.NormalAtk_DmgMultiplier *
        (p.Axe_ExtraDmg + p.NormalAtk_SpeedToDmgMultiplier * GetArrowFlySpeed(skill.flySpeed())));
}

std::int64_t GameFormula::GetDogDmg(float baseAttack) {
    const PlayerData& p = Sheet();
    // The flat bonus is added before the multiplier and so is scaled too: 2 * (5 + 10) is 30.
    return Round(p.Pet_DmgMultiplier * (p.Pet_DogExtraAtk + baseAttack));
}

std::int64_t GameFormula::GetDragonDmg(float baseAttack) {
    const PlayerData& p = Sheet();
    return Round(p.Pet_DmgMultiplier * (p.Pet_DragonExtraAtk + baseAttack));
}

// Applies the crit factor to a damage already worked out, without a roll and without the
// DmgCheckCritActions hooks that GetEnemyHurtDmg adds.
std::int64_t GameFormula::GetArrowCritDmg(float originDmg, bool isBigArrow) {
    const PlayerData& p = Sheet();
    float factor = p.CritDmgMulti + 1.0f + p.NormalAtk_ExtraCritDmgMulti;
    if (isBigArrow) {
        factor = factor + p.NormalAtk_BigArrowExtraCritDmgMulti;
    }
    return Round(factor * originDmg);
}

std::int64_t GameFormula::GetSwordCritDmg(float originDmg, bool isBigSword) {
    const PlayerData& p = Sheet();
    float factor = p.CritDmgMulti + 1.0f + p.Skill_ExtraCritDmgMulti;
    if (isBigSword) {
        factor = factor + p.Skill_BigSwordExtraCritDmgMulti;
    }
    return Round(factor * originDmg);
}

std::int64_t GameFormula::GetAxeCritDmg(float originDmg) {
    return Round((Sheet().CritDmgMulti + 1.0f) * originDmg);
}

std::int64_t GameFormula::GetArrowHyperCritDmg(float originDmg) {
    return Round((Sheet().NormalAtk_HyperCritDmgMulti + 1.0f) * originDmg);
}

std::int64_t GameFormula::GetSwordHyperCritDmg(float originDmg) {
    return Round((Sheet().Skill_HyperCritDmgMulti + 1.0f) * originDmg);
}

float GameFormula::GetArrowFlySpeed(float baseFlySpeed) {
    // The sum is rounded, not the parts: 0.5 extra on a base of 4 gives 4, on a base of 5 gives 6.
    // Speed-based damage therefore moves in whole steps of speed.
    return Framework::Rounding::ToEven(Sheet().NormalAtk_ExtraFlySpeed + baseFlySpeed);
}

float GameFormula::GetArrowFlySpeed() {
    const BaseHero* hero = RunHero();
    const Skill::BaseSkill* skill =
        hero != nullptr ? hero->GetSkill(Skill::SkillType::NormalAttack) : nullptr;
    return GetArrowFlySpeed(skill != nullptr ? skill->flySpeed() : 0.0f);
}

float GameFormula::GetArrowRange(float baseAttackRange) {
    return (Sheet().NormalAtk_ExtraDistance + baseAttackRange) * 0.5f;
}

float GameFormula::GetArrowRange() {
    const BaseHero* hero = RunHero();
    const Skill::BaseSkill* skill =
        hero != nullptr ? hero->GetSkill(Skill::SkillType::NormalAttack) : nullptr;
    return GetArrowRange(skill != nullptr ? skill->atkRange() : 0.0f);
}

float GameFormula::GetFlySwordDistance(float attackRange) {
    const float c = InDailyChallenge() ? 1.0f : 0.0f;
    // The challenge bonus is added before halving, so it is worth 0.5 in the result: reach 5 with
    // 2 extra gives 3.5 normally and 4 in a challenge.
    return (c + (Sheet().Skill_ExtraDistance + attackRange)) * 0.5f;
}

float GameFormula::GetFlySwordDistance() {
    const BaseHero* hero = RunHero();
    const Skill::BaseSkill* skill =
        hero != nullptr ? hero->GetSkill(Skill::SkillType::SkillAttack) : nullptr;
    return GetFlySwordDistance(skill != nullptr ? skill->atkRange() : 0.0f);
}

float GameFormula::GetFlySwordSpeed() {
    // The base speed is the fixed 3, not the skill's flySpeed, so no hero is needed.
    return Sheet().Skill_ExtraFlySpeed + 3.0f;
}

float GameFormula::GetFlySwordFullCoolDown(float baseCoolDown) {
    return Sheet().Skill_CoolDownMultiplier * baseCoolDown;
}

int GameFormula::GetPierceCount() {
    const PlayerData& p = Sheet();
    // All or nothing: the full pierce count or 0. The draw is taken even at a rate of 0, so each
    // call advances the random source once.
    return p.NormalAtk_PierceRate > RunRandom::Draw() ? p.NormalAtk_PierceCount.Value() : 0;
}

int GameFormula::GetArrowCount() {
    const PlayerData& p = Sheet();
    int count = p.NormalAtk_UnitCount;
    // Adds one arrow at most, however high the rate: a unit count of 2 fires 2 or 3.
    if (RunRandom::Draw() < p.NormalAtk_AddtionalArrowRate) {
        ++count;
    }
    return count;
}

int GameFormula::GetSwordHitCount() {
    return RunRandom::Draw() < Sheet().Skill_SecondAtkRate ? 2 : 1;
}

float GameFormula::GetPetDistance(const Skill::BaseSkill& skill) {
    // Only the sheet's bonus is scaled by 0.4: range 5 with 5 extra gives 7.
    return skill.atkRange() + Sheet().Pet_ExtraDistance * 0.4f;
}

float GameFormula::GetPlayerSpeedForward() {
    const PlayerData& p = Sheet();
    return p.SpeedForward * p.SpeedForwardMulti;
}

}  // namespace Quarn::Game
