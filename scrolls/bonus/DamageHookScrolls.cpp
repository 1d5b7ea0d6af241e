// DamageHookScrolls: scrolls that raise the hero's weapon damage against chosen enemies.
#include "scrolls/bonus/DamageHookScrolls.h"

#include <algorithm>
#include <array>
#include <functional>
#include <glm/geometric.hpp>
#include <string_view>
#include <utility>

#include "creatures/IWeapon.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "framework/tables/RowReader.h"
#include "framework/tables/TableSource.h"
#include "scrolls/bonus/ScrollClassTable.h"

namespace Quarn::Game {

namespace {

using Quarn::Enemy::EnemyType;

// Supplies terms for the damage formulas, picked by enemy type, remaining health, distance, weapon
// or crit. Each constructor binds one member function to a GameFormula list through Bind; the
// function only enters the run's list when OnTrigger registers it. From then on the formula calls
// it with the hit's details, and it answers a bonus or 0 for no effect. The size of the bonus, or
// for ExecuteBladeScroll the health threshold, comes from CurrentLevelValue, while other settings
// are read by ReadOwnFields. MakeDamageHookScroll creates these scrolls by class name.
bool IsBoss(const BaseEnemy* enemy) {
    return enemy != nullptr && enemy->IsBoss();
}

// Both sword kinds count; a hit without a weapon does not.
bool IsFlySword(const IWeapon* weapon) {
    return weapon != nullptr &&
           (weapon->Kind() == WeaponKind::Sword || weapon->Kind() == WeaponKind::BigSword);
}

// MakeFromTable compares these names exactly, so they must match the authored class names. A ninth
// row needs the array size raised too.
constexpr std::array<std::pair<std::string_view, ScrollMaker>, 8> kClasses = {{
    {"BossStrikeScroll", &MakeScrollOf<BossStrikeScroll>},
    {"BossPunisherScroll", &MakeScrollOf<BossPunisherScroll>},
    {"EliteSlayerScroll", &MakeScrollOf<EliteSlayerScroll>},
    {"ExecuteBladeScroll", &MakeScrollOf<ExecuteBladeScroll>},
    {"LongRangeAssaultScroll", &MakeScrollOf<LongRangeAssaultScroll>},
    {"LongRangeSniperScroll", &MakeScrollOf<LongRangeSniperScroll>},
    {"MonsterCounterScroll", &MakeScrollOf<MonsterCounterScroll>},
    {"BossEpicCritDmgBoostScroll", &MakeScrollOf<BossEpicCritDmgBoostScroll>},
}};

}  // namespace

float EnemyHealthFraction(const BaseEnemy* enemy) {
    // Guards the division below against a maximum of zero.
    if (enemy == nullptr || enemy->MaxHealth() <= 0) {
        return 0.0f;
    }
    // Both numbers become floats before the division, so 30 of 120 gives 0.25 and not a truncated
    // 0.
    return static_cast<float>(enemy->CurrentHealth()) / static_cast<float>(enemy->MaxHealth());
}

float HeroEnemyDistance(const BaseEnemy* enemy, const BaseHero* hero) {
    if (enemy == nullptr || hero == nullptr) {
        // A missing side looks the same as standing on the spot, so callers that reward closeness
        // must check for null themselves.
        return 0.0f;
    }
    return glm::distance(enemy->GetTransform().Position(), hero->GetHeroPosition());
}

BossStrikeScroll::BossStrikeScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgMultiplyActions, &BossStrikeScroll::GetBossExtraMulti);
}

float BossStrikeScroll::GetBossExtraMulti(BaseEnemy* enemy, BaseHero*, IWeapon*) {
    // The level value is asked for at each hit, not stored at registration.
    return IsBoss(enemy) ? enhancedBossDmgMulti() : 0.0f;
}

BossPunisherScroll::BossPunisherScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    // This goes into the same list as BossStrikeScroll but with its own object and method, so the
    // two registrations stay separate.
    Bind(&GameFormula::DmgMultiplyActions, &BossPunisherScroll::GetBossExtraMulti);
}

float BossPunisherScroll::GetBossExtraMulti(BaseEnemy* enemy, BaseHero*, IWeapon*) {
    return IsBoss(enemy) ? bossEnhancedDmgMulti() : 0.0f;
}

EliteSlayerScroll::EliteSlayerScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgMultiplyActions, &EliteSlayerScroll::CompareElite);
}

float EliteSlayerScroll::CompareElite(BaseEnemy* enemy, BaseHero*, IWeapon*) {
    if (enemy == nullptr) {
        return 0.0f;
    }
    // Matches listed types instead of asking IsBoss: a new elite type gets 0 until it is added
    // here.
    switch (enemy->EnemyType()) {
        case EnemyType::EliteBoss:
        case EnemyType::AncientBoss:
        case EnemyType::LevelBoss:
        case EnemyType::ChallengeElite:
            return atkEnhanceMulti();
        default:
            return 0.0f;
    }
}

ExecuteBladeScroll::ExecuteBladeScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgMultiplyActions, &ExecuteBladeScroll::CheckEnemyAndHP);
}

float ExecuteBladeScroll::CheckEnemyAndHP(BaseEnemy* enemy, BaseHero*, IWeapon* weapon) {
    // The maximum health check matters because EnemyHealthFraction answers 0 for such an enemy,
    // which would pass as below any positive threshold.
    if (enemy == nullptr || enemy->EnemyType() == EnemyType::NormalEnemy || !IsFlySword(weapon) ||
        enemy->MaxHealth() <= 0) {
        return 0.0f;
    }
    // Here the level value is the threshold and the row's field is the bonus. The comparison is
    // strict: at a threshold of 0.25, an enemy with 25 of 100 health gives nothing and one with 24
    // gives the bonus.
    return EnemyHealthFraction(enemy) < enemyHpThreshold() ? multiSwordDmgMulti : 0.0f;
}

void ExecuteBladeScroll::ReadOwnFields(RowReader& row) {
    row.Read("multiSwordDmgMulti", multiSwordDmgMulti);
}

LongRangeAssaultScroll::LongRangeAssaultScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgMultiplyActions, &LongRangeAssaultScroll::CheckDist);
}

float LongRangeAssaultScroll::CheckDist(BaseEnemy* enemy, BaseHero* hero, IWeapon*) {
    // Written as a negated test so that a NaN maxDistance is refused as well as zero or less,
    // before it is used as a divisor.
    if (enemy == nullptr || hero == nullptr || !(maxDistance > 0.0f)) {
        return 0.0f;
    }
    const float d = HeroEnemyDistance(enemy, hero);
    // Grows in a straight line up to the cap: with maxDistance 20 and a level value of 0.5,
    // distance 10 gives 0.25 and distance 35 gives 0.5.
    return std::min(d, maxDistance) / maxDistance * maxEnhancedDamageMulti();
}

void LongRangeAssaultScroll::ReadOwnFields(RowReader& row) {
    row.Read("maxDistance", maxDistance);
    if (!(maxDistance > 0.0f)) {
        row.Source().Warn(row.Path(), "maxDistance must be above 0; 20 used");
        maxDistance = 20.0f;
    }
}

LongRangeSniperScroll::LongRangeSniperScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgMultiplyActions, &LongRangeSniperScroll::CheckDist);
}

float LongRangeSniperScroll::CheckDist(BaseEnemy* enemy, BaseHero* hero, IWeapon*) {
    // Without this check a missing side would count as distance 0, which still beats a negative
    // minimalDist.
    if (enemy == nullptr || hero == nullptr) {
        return 0.0f;
    }
    // Strictly farther: at exactly minimalDist there is no bonus, and beyond it the full value
    // applies at once.
    return minimalDist < HeroEnemyDistance(enemy, hero) ? extraDmgMulti() : 0.0f;
}

void LongRangeSniperScroll::ReadOwnFields(RowReader& row) {
    row.Read("minimalDist", minimalDist);
}

MonsterCounterScroll::MonsterCounterScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    // Uses FinalDmgActions, a different list from the DmgMultiplyActions of the scrolls above.
    Bind(&GameFormula::FinalDmgActions, &MonsterCounterScroll::BoostByEnemyType);
}

float MonsterCounterScroll::BoostByEnemyType(BaseEnemy* enemy, BaseHero*, IWeapon*) {
    if (enemy == nullptr) {
        return 0.0f;
    }
    // Either kind gets an answer: with Boss chosen, a level value of 0.5 and theOtherEnhanceValue
    // 0.2, a boss gives 0.5 and others 0.2.
    return enemy->IsBoss() ? ToBossDmgEnhancedMulti() : ToEnemyDmgEnhancedMulti();
}

void MonsterCounterScroll::ReadOwnFields(RowReader& row) {
    // Read as a plain number so it can be checked before it becomes an EnhanceTarget.
    std::int32_t target = static_cast<std::int32_t>(enhanceTarget);
    row.Read("enhanceTarget", target).Read("theOtherEnhanceValue", theOtherEnhanceValue);
    // A value such as 2 would match neither target, and both enemy kinds would then get
    // theOtherEnhanceValue.
    if (target != 0 && target != 1) {
        row.Source().Warn(row.Path(), "enhanceTarget is 0 (enemies) or 1 (bosses); 0 used");
        target = 0;
    }
    enhanceTarget = static_cast<EnhanceTarget>(target);
}

BossEpicCritDmgBoostScroll::BossEpicCritDmgBoostScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    // This list passes the enemy and a crit flag; Bind takes the argument types from the method.
    Bind(&GameFormula::DmgCheckCritActions, &BossEpicCritDmgBoostScroll::CheckNonCrit);
}

float BossEpicCritDmgBoostScroll::CheckNonCrit(BaseEnemy* enemy, bool isCrit) {
    // The list is summed into the crit factor: a crit on anything but a boss is not this
    // scroll's to raise, so it adds nothing there.
    return isCrit && IsBoss(enemy) ? dmgMultiplier() : 0.0f;
}

std::shared_ptr<BaseGameScroll> MakeDamageHookScroll(const std::string& className,
                                                     const std::string& assetName) {
    // Null for an unknown name is what lets MakeDamageFamilyScroll go on to the next family.
    return MakeFromTable(kClasses, className, assetName);
}

}  // namespace Quarn::Game
