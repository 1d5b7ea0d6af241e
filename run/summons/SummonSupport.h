// SummonSupport: what the dog and the dragon read of the running run.
#pragma once

#include <glm/vec3.hpp>

#include "run/RunForward.h"

namespace Quarn::Skill {
class BaseSkill;
}  // namespace Quarn::Skill

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// The running run's hero, or null.
BaseHero* SummonHero();
/// A summon skill's full cooldown times the sheet's pet cooldown multiplier (0 without a skill).
float SummonFullCoolDown(const Skill::BaseSkill* skill);
/// The summon skill's reach (0 without a skill).
float SummonReach(const Skill::BaseSkill* skill);
/// The run's cast-object node, or null.
Engine::SceneObject* SummonCastNode();

}  // namespace Quarn::Game
