// GameFormula: the run's number formulas.
// First version: only the formulas the creatures and the hero's arrows call so far.
#pragma once

#include <cstdint>

#include "run/RunForward.h"

namespace Engine {
class Random;
}  // namespace Engine

namespace Quarn::Skill {
class BaseSkill;
}  // namespace Quarn::Skill

namespace Quarn::Game {

class IWeapon;

class GameFormula {
public:
    static std::int64_t GetEnemyHurtDmg(IWeapon* weapon, BaseEnemy* enemy, bool isCrit,
                                        bool isHyperCrit, float specialMulti);
    static std::int64_t GetMonsterDmgToPlayer(BaseEnemy* enemy, float monsterDmg);
    static std::int64_t GetLifeSteal(IWeapon* weapon, Skill::BaseSkill* skill, float dmg);
    static bool GetArrowCrit(BaseEnemy* enemy);
    static bool GetArrowHyperCrit();
    static float GetArrowDmgMulti();
    static float GetPierceDmgMultiplier();
    static float GetArrowFlySpeed(float baseSpeed);
    static float GetArrowFlySpeed();
    static float GetArrowRange(float baseRange);
    static int GetPierceCount();
    static int GetArrowCount();
    static float GetPlayerSpeedForward();
    /// The run's draws in [0, 1].
    static Engine::Random& Random();
};

}  // namespace Quarn::Game
