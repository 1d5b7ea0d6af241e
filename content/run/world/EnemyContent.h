// EnemyContent: the run's authored enemies, their bodies, skills and shots.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "creatures/enemy/EnemyConfig.h"
#include "engine/render/Color.h"
#include "engine/render/ShapeRenderer.h"
#include "run/world/StageEnemyData.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Skill {
class BaseSkillProcess;
}

namespace Quarn::Creature::Enemy {
class BaseEnemy;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Content {

/// The five enemy configurations of the chapters, made once and shared (their pools are keyed by
/// them). Each has its body template; the ranged ones have shot skills.
struct EnemyConfigs {
    /// A slow melee blob of the paths.
    std::shared_ptr<Creature::Enemy::EnemyConfig> slime;
    /// Shoots single shots from afar.
    std::shared_ptr<Creature::Enemy::EnemyConfig> archer;
    /// Heavy, with a slow strong shot.
    std::shared_ptr<Creature::Enemy::EnemyConfig> brute;
    /// A chest of the chest events; it does not fight back.
    std::shared_ptr<Creature::Enemy::EnemyConfig> chest;
    /// The bosses' configuration: a fan of three shots and a strong single shot.
    std::shared_ptr<Creature::Enemy::EnemyConfig> warlord;
};

/// The shared configurations.
const EnemyConfigs& EnemyConfigAssets();

/// The solid box of an enemy body, drawn standing on the ground.
void AddSolidBody(Engine::SceneObject& root, const glm::vec3& size, Engine::Color color);

/// What every enemy body carries besides its shape: its status set with the badges that show
/// its statuses over the body, and its floating numbers, bound to the enemy.
void AddEnemyParts(Engine::SceneObject& root, Creature::Enemy::BaseEnemy& enemy);

/// A shape drawn on object (bodies, effects, telegraphs), offset from its origin.
Engine::ShapeRenderer& Shape(Engine::SceneObject& object, Engine::ShapeRenderer::Shape shape,
                             const glm::vec3& size, Engine::Color color,
                             const glm::vec3& offset = glm::vec3(0));

/// A marker child of an enemy body at that offset (slots, origins, effects).
Engine::SceneObject& Child(Engine::SceneObject& root, const char* name, const glm::vec3& offset);

/// A path's enemy placed at z, at a fixed x.
Game::EnemySettingData At(float z, float x, std::shared_ptr<Creature::Enemy::EnemyConfig> config);

/// An authored enemy: its numbers from the row of id in the enemy table
/// (data/config/enemy_config.json), its body template and skills.
std::shared_ptr<Creature::Enemy::EnemyConfig> AuthoredEnemy(
    const std::string& id, Engine::ObjectTemplate body,
    std::vector<std::shared_ptr<const Skill::SkillConfig>> skills);

/// A ranged skill of the authored enemies: shots fired at once at the hero.
std::shared_ptr<const Skill::SkillConfig> EnemyShotSkill(const std::string& name, int shots,
                                                         float coolDown, float range,
                                                         float multiplier, float speed);

/// The clip the enemies' casts play at their shots (a key of the audio folder).
inline constexpr const char* kEnemyShotSound = "sfx/enemyShot";
/// The process with kEnemyShotSound as its shot sound, for the casts whose shots sound.
template <class Process>
std::shared_ptr<Process> Sounding(std::shared_ptr<Process> process) {
    process->shootSFX = kEnemyShotSound;
    return process;
}
/// A skill of the authored enemies cast on a timed cooldown: its process, the object it casts,
/// range, flight speed and attack multiplier.
std::shared_ptr<Skill::SkillConfig> TimedSkill(const std::string& name,
                                               std::shared_ptr<Skill::BaseSkillProcess> process,
                                               Engine::ObjectTemplate castObj, float coolDown,
                                               float range, float speed, float multiplier);

}  // namespace Quarn::Content
