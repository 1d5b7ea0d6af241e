// ShotSteps: what the aimed, volley, ground and homing processes share beyond the common steps.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

#include "enemy_skills/projectiles/EnemyNormalProjectile.h"

namespace Engine {
class ObjectTemplate;
class SceneObject;
}  // namespace Engine

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Skill {
class BaseSkillProcess;
class SkillConfig;
}  // namespace Quarn::Skill

namespace Quarn::Game::ShotSteps {

/// The configuration the process was bound to, or null after a console error naming the
/// process: a cast without one is skipped instead of failing somewhere inside.
const Skill::SkillConfig* BoundConfig(const Skill::BaseSkillProcess& process, const char* name);

/// The template's object under the node holding `parentOf`, at `at`; when it is a straight
/// shot it is set up with the numbers given. Recorded on `recordOn` when that is set. Null
/// without a template.
Engine::SceneObject* FireStraight(const Engine::ObjectTemplate& shot, Creature::Creature& parentOf,
                                  const glm::vec3& at, float damage, float speed, float reach,
                                  const glm::vec3& dir, Creature::Creature* recordOn,
                                  EnemyNormalProjectile::HitAction hit = nullptr);

/// Attack x the bound configuration's multiplier, rounded half to even.
std::int64_t RoundedAttack(const Creature::Creature& creature, const Skill::SkillConfig& config);

/// The vector turned by degrees about the vertical (positive turns +z toward +x).
glm::vec3 TurnAboutUp(const glm::vec3& v, float degrees);

}  // namespace Quarn::Game::ShotSteps
