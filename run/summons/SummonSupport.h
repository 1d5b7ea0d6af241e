// SummonSupport: what the dog and the dragon read of their run.
#pragma once

#include <glm/vec3.hpp>

#include "run/RunForward.h"

namespace Quarn::Skill {
class BaseSkill;
}  // namespace Quarn::Skill

namespace Quarn::Game {

// Each reads the run the summon was handed (null: outside a run).

/// The run's hero, or null.
BaseHero* SummonHero(GameManager* run);
/// A summon skill's full cooldown times the sheet's pet cooldown multiplier (0 without a skill;
/// the multiplier is 1 without a run).
float SummonFullCoolDown(GameManager* run, const Skill::BaseSkill* skill);
/// The summon skill's reach (0 without a skill or a run).
float SummonReach(GameManager* run, const Skill::BaseSkill* skill);

}  // namespace Quarn::Game
