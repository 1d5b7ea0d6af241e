// CritHookScrolls: scrolls that change crit chance, crit damage and damage per enemy.
#include "scrolls/crit/CritHookScrolls.h"

#include <array>
#include <string_view>
#include <utility>

#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "framework/tables/RowReader.h"
#include "scrolls/bonus/DamageHookScrolls.h"
#include "scrolls/bonus/ScrollClassTable.h"

namespace Quarn::Game {

namespace {

using Quarn::Enemy::EnemyType;

// Crit and damage scrolls that answer one hit at a time. Each constructor binds one member
// function to a GameFormula action list, and that function returns the scroll's level value when
// the enemy meets its condition and 0 otherwise. Four classes feed CritCheckActions, one
// DmgCheckCritActions and two DmgMultiplyActions. They keep nothing between hits; the two health
// scrolls also hold a threshold read from their table row. MakeCritHookScroll builds them by class
// name through kClasses.
bool IsChest(const BaseEnemy* enemy) {
    return enemy != nullptr && enemy->EnemyType() == EnemyType::Chest;
}

bool IsBoss(const BaseEnemy* enemy) {
    return enemy != nullptr && enemy->IsBoss();
}

// The size has to match the rows. One too small does not compile; one too large compiles and
// leaves a last entry with an empty name and a null maker.
constexpr std::array<std::pair<std::string_view, ScrollMaker>, 7> kClasses = {{
    {"ChestPunisherScroll", &MakeScrollOf<ChestPunisherScroll>},
    {"BossCritRateUpScroll", &MakeScrollOf<BossCritRateUpScroll>},
    {"HighHPCritScroll", &MakeScrollOf<HighHPCritScroll>},
    {"LowHPCritScroll", &MakeScrollOf<LowHPCritScroll>},
    {"BossRareCritDmgBoostScroll", &MakeScrollOf<BossRareCritDmgBoostScroll>},
    {"TreasureHuntScroll", &MakeScrollOf<TreasureHuntScroll>},
    {"StrongerKillerScroll", &MakeScrollOf<StrongerKillerScroll>},
}};

}  // namespace

ChestPunisherScroll::ChestPunisherScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::CritCheckActions, &ChestPunisherScroll::CheckCrit);
}

float ChestPunisherScroll::CheckCrit(BaseEnemy* enemy) {
    return IsChest(enemy) ? critRateIncreasePercent() : 0.0f;
}

BossCritRateUpScroll::BossCritRateUpScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::CritCheckActions, &BossCritRateUpScroll::CheckCrit);
}

float BossCritRateUpScroll::CheckCrit(BaseEnemy* enemy) {
    return IsBoss(enemy) ? critRateIncreasePercent() : 0.0f;
}

HighHPCritScroll::HighHPCritScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::CritCheckActions, &HighHPCritScroll::CheckCrit);
}

float HighHPCritScroll::CheckCrit(BaseEnemy* enemy) {
    // An enemy without positive maximum health has no meaningful health fraction, so it gets no
    // bonus before the fraction is asked for.
    if (enemy == nullptr || enemy->MaxHealth() <= 0) {
        return 0.0f;
    }
    // The threshold itself counts. With hpThreshold 0.8 an enemy at 0.9 of its health gives the
    // extra rate, and one at 0.5 gives 0.
    return hpThreshold <= EnemyHealthFraction(enemy) ? extraCritRate() : 0.0f;
}

void HighHPCritScroll::ReadOwnFields(RowReader& row) {
    row.Read("hpThreshold", hpThreshold);
}

LowHPCritScroll::LowHPCritScroll(std::string assetName) : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::CritCheckActions, &LowHPCritScroll::CheckCrit);
}

float LowHPCritScroll::CheckCrit(BaseEnemy* enemy) {
    if (enemy == nullptr || enemy->MaxHealth() <= 0) {
        return 0.0f;
    }
    // Mirror of HighHPCritScroll, again with the threshold included. With 0.2 here and 0.8 there,
    // an enemy at 0.5 gets neither bonus.
    return EnemyHealthFraction(enemy) <= hpThreshold ? extraCritRate() : 0.0f;
}

void LowHPCritScroll::ReadOwnFields(RowReader& row) {
    row.Read("hpThreshold", hpThreshold);
}

BossRareCritDmgBoostScroll::BossRareCritDmgBoostScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgCheckCritActions, &BossRareCritDmgBoostScroll::CheckNonCrit);
}

float BossRareCritDmgBoostScroll::CheckNonCrit(BaseEnemy* enemy, bool isCrit) {
    // Summed into the crit factor: a hit this scroll is not about adds nothing.
    return isCrit && IsBoss(enemy) ? dmgMultiplier() : 0.0f;
}

TreasureHuntScroll::TreasureHuntScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgMultiplyActions, &TreasureHuntScroll::CheckIsChest);
}

float TreasureHuntScroll::CheckIsChest(BaseEnemy* enemy, BaseHero*, IWeapon*) {
    return IsChest(enemy) ? extraDmgMulti() : 0.0f;
}

StrongerKillerScroll::StrongerKillerScroll(std::string assetName)
    : FormulaHookScroll(std::move(assetName)) {
    Bind(&GameFormula::DmgMultiplyActions, &StrongerKillerScroll::ComputeHPDiff);
}

float StrongerKillerScroll::ComputeHPDiff(BaseEnemy* enemy, BaseHero* hero, IWeapon*) {
    if (enemy == nullptr || hero == nullptr) {
        return 0.0f;
    }
    // Compares health points, not fractions: a hero at 300 of 300 still gets the bonus against an
    // enemy with 400 of 1000 left. Equal health gives nothing.
    return hero->CurrentHealth() < enemy->CurrentHealth() ? dmgMultiplier() : 0.0f;
}

std::shared_ptr<BaseGameScroll> MakeCritHookScroll(const std::string& className,
                                                   const std::string& assetName) {
    return MakeFromTable(kClasses, className, assetName);
}

}  // namespace Quarn::Game
