// ShotSteps: what the aimed, volley, ground and homing processes share beyond the common steps.
#include "enemy_skills/processes/ShotSteps.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "creatures/Creature.h"
#include "creatures/skills/BaseSkillProcess.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/EnemyProcessSteps.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Quarn::Game::ShotSteps {

// Callers use the result only as a gate and then read process.config themselves, so they must test
// that again after a wait.
const Skill::SkillConfig* BoundConfig(const Skill::BaseSkillProcess& process, const char* name) {
    if (process.config == nullptr) {
        Engine::Log::Error("[EnemySkill] {} cast without a skill configuration; skipped", name);
    }
    return process.config;
}

// The parent and the creature that records the shot are separate arguments, so a shot can be
// placed beside one creature and belong to another, or to none.
Engine::SceneObject* FireStraight(const Engine::ObjectTemplate& shot, Creature::Creature& parentOf,
                                  const glm::vec3& at, float damage, float speed, float reach,
                                  const glm::vec3& dir, Creature::Creature* recordOn,
                                  EnemyNormalProjectile::HitAction hit) {
    Engine::SceneObject* object = EnemySteps::CreateProjectileObject(shot, parentOf, at);
    if (object == nullptr) {
        return nullptr;
    }
    if (auto* projectile = object->GetComponent<EnemyNormalProjectile>()) {
        // The last argument is the acceleration, so these shots keep the speed they are given.
        projectile->Setup(damage, speed, reach, dir, std::move(hit), 0.0f);
    }
    // Done for an object without the projectile component too.
    if (recordOn != nullptr) {
        recordOn->RecordCastObj(object);
    }
    return object;
}

std::int64_t RoundedAttack(const Creature::Creature& creature, const Skill::SkillConfig& config) {
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<std::int64_t>(std::nearbyint(creature.Attack() * config.atkMultiplier));
}

// The rotation keeps the vector's length and its y component; 90 degrees takes (0, 0, 1) to (1, 0,
// 0).
glm::vec3 TurnAboutUp(const glm::vec3& v, float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)) * v;
}

}  // namespace Quarn::Game::ShotSteps
