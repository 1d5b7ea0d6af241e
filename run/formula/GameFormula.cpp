// First version: only the formulas the creatures and the hero's arrows call so far.
#include "run/formula/GameFormula.h"

#include <algorithm>
#include <cmath>

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/Random.h"
#include "run/GameManager.h"
#include "run/weapons/BasicArrow.h"

namespace Quarn::Game {

namespace {

// The run's sheet, or a sheet at its defaults outside a run.
PlayerData& Sheet() {
    static PlayerData defaults;
    GameManager* run = GameManager::IsExist() ? GameManager::Instance() : nullptr;
    return run != nullptr ? run->m_PlayerData() : defaults;
}

std::int64_t RoundEven(double value) {
    return static_cast<std::int64_t>(std::nearbyint(value));
}

float Draw() {
    return GameFormula::Random().Value();
}

}  // namespace

Engine::Random& GameFormula::Random() {
    static Engine::Random random(20260101u);
    return random;
}

std::int64_t GameFormula::GetEnemyHurtDmg(IWeapon* weapon, BaseEnemy*, bool isCrit,
                                          bool isHyperCrit, float specialMulti) {
    PlayerData& s = Sheet();
    float base = 0.0f;
    float critBase = 1.0f;
    float speedMulti = 0.0f;
    float finalMulti = 1.0f;
    float hyper = 1.0f;
    if (dynamic_cast<BigArrow*>(weapon) != nullptr) {
        base = s.NormalAtk_ExtraDmg * s.NormalAtk_BigArrowAtkCoef;
        critBase = s.CritDmgMulti + 1.0f + s.NormalAtk_ExtraCritDmgMulti +
                   s.NormalAtk_BigArrowExtraCritDmgMulti;
    } else if (dynamic_cast<BasicArrow*>(weapon) != nullptr) {
        base = s.NormalAtk_ExtraDmg * s.NormalAtk_NormalArrowAtkCoef;
        critBase = s.CritDmgMulti + 1.0f + s.NormalAtk_ExtraCritDmgMulti;
    }
    if (dynamic_cast<BasicArrow*>(weapon) != nullptr) {
        speedMulti = GetArrowDmgMulti();
        finalMulti = s.NormalAtk_FinalAtkMultiplier;
        if (isHyperCrit) {
            hyper = 1.0f + s.NormalAtk_HyperCritDmgMulti;
        }
    }
    const float crit = isCrit ? critBase : 1.0f;
    float d = base * speedMulti;
    d = d * crit;
    d = hyper * d;
    d = finalMulti * d;
    d = d * specialMulti;
    return RoundEven(d);
}

std::int64_t GameFormula::GetMonsterDmgToPlayer(BaseEnemy*, float monsterDmg) {
    PlayerData& s = Sheet();
    const float dmg = s.ReviveDefMultiplier * monsterDmg * s.DefMultiplier - s.Def;
    return RoundEven(std::max(dmg, 0.0f));
}

std::int64_t GameFormula::GetLifeSteal(IWeapon* weapon, Skill::BaseSkill* skill, float dmg) {
    if (weapon == nullptr || skill == nullptr) {
        return 0;
    }
    const float heal = std::max(Sheet().HealRate.Value(), 0.0f) *
                       (weapon->GetHealMulti() * (skill->lifestealMultiplier() * dmg));
    return RoundEven(heal);
}

bool GameFormula::GetArrowCrit(BaseEnemy*) {
    PlayerData& s = Sheet();
    return Draw() < s.CritRate + s.NormalAtk_ExtraCritRate;
}

bool GameFormula::GetArrowHyperCrit() {
    return Draw() < Sheet().NormalAtk_HyperCritRate;
}

float GameFormula::GetArrowDmgMulti() {
    PlayerData& s = Sheet();
    return std::min(GetArrowFlySpeed() * s.NormalAtk_SpeedToDmgMultiplier,
                    s.NormalAtk_SpeedToDmgMaxMulti.Value()) +
           s.NormalAtk_DmgMultiplier;
}

float GameFormula::GetPierceDmgMultiplier() {
    return Sheet().NormalAtk_PierceDmgMultiplier;
}

float GameFormula::GetArrowFlySpeed(float baseSpeed) {
    return static_cast<float>(std::nearbyint(Sheet().NormalAtk_ExtraFlySpeed + baseSpeed));
}

float GameFormula::GetArrowFlySpeed() {
    GameManager* run = GameManager::IsExist() ? GameManager::Instance() : nullptr;
    BaseHero* hero = run != nullptr ? run->GameData().Hero() : nullptr;
    Skill::BaseSkill* skill =
        hero != nullptr ? hero->GetSkill(Skill::SkillType::NormalAttack) : nullptr;
    return GetArrowFlySpeed(skill != nullptr ? skill->flySpeed() : 0.0f);
}

float GameFormula::GetArrowRange(float baseRange) {
    return (Sheet().NormalAtk_ExtraDistance + baseRange) * 0.5f;
}

int GameFormula::GetPierceCount() {
    PlayerData& s = Sheet();
    return s.NormalAtk_PierceRate > Draw() ? s.NormalAtk_PierceCount.Value() : 0;
}

int GameFormula::GetArrowCount() {
    PlayerData& s = Sheet();
    return s.NormalAtk_UnitCount + (Draw() < s.NormalAtk_AddtionalArrowRate ? 1 : 0);
}

float GameFormula::GetPlayerSpeedForward() {
    PlayerData& s = Sheet();
    return s.SpeedForward * s.SpeedForwardMulti;
}

}  // namespace Quarn::Game
