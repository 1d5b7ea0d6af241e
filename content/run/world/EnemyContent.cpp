/*
 * Builds enemy configurations by joining numbers from the enemy table with body templates and
 * skills written here in code. A template only stores a build function; the colliders, shapes and
 * enemy component come into being when an object is made from it. EnemyConfigAssets assembles the
 * five shared configurations once, on first use, which also loads the table through AuthoredEnemy.
 * The small public helpers supply the same building blocks to the content of other enemies.
 */
#include "content/run/world/EnemyContent.h"

#include "content/run/world/EnemyConfigTable.h"
#include "content/run/world/StatusBadgeContent.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/EnemyProjectile.h"
#include "creatures/enemy/EnemyShotProcess.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "run/status/AbnormalStatusManager.h"

namespace Quarn::Content {

// Gives the collider and the drawn box the same size, so what is seen matches what is hit in
// extent. AddEnemyParts reads the collider's height, so this goes first.
void AddSolidBody(Engine::SceneObject& root, const glm::vec3& size, Engine::Color color) {
    root.AddComponent<Engine::BoxCollider>().SetSize(size);
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = Engine::ShapeRenderer::Shape::Box;
    shape.size = size;
    shape.color = color;
    // Lifts the drawn box by half its height so that its underside lies at the root: the warlord's
    // height of 2.0 gives an offset of 1.0.
    shape.offset = glm::vec3(0.0f, size.y * 0.5f, 0.0f);
}

// Expects the body's box collider to be on the root already; without one, the badge height is
// worked out as if the body were 1 unit tall.
void AddEnemyParts(Engine::SceneObject& root, Creature::Enemy::BaseEnemy& enemy) {
    auto& statuses = root.AddComponent<Game::AbnormalStatusManager>();
    // The badges stand over the health label, which floats just above the body.
    const auto* body = root.GetComponent<Engine::BoxCollider>();
    // A slime 0.6 tall gets its badges at 1.35; a body without a box gets them at 1.75.
    AddStatusBadges(statuses, (body != nullptr ? body->Size().y : 1.0f) + 0.75f);
    // The enemy holds a plain pointer to a component on its own root, so both belong to the same
    // object.
    enemy.castedStatusManager = &statuses;
    AddEnemyNumbers(root, enemy);
}

Engine::ShapeRenderer& Shape(Engine::SceneObject& object, Engine::ShapeRenderer::Shape shape,
                             const glm::vec3& size, Engine::Color color, const glm::vec3& offset) {
    auto& renderer = object.AddComponent<Engine::ShapeRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.color = color;
    renderer.offset = offset;
    return renderer;
}

// Creates the child in the root's scene and parents it at once, so the offset set next is relative
// to the enemy.
Engine::SceneObject& Child(Engine::SceneObject& root, const char* name, const glm::vec3& offset) {
    Engine::SceneObject& child = root.GetScene().CreateObject(name, &root);
    child.GetTransform().SetLocalPosition(offset);
    return child;
}

Game::EnemySettingData At(float z, float x, std::shared_ptr<Creature::Enemy::EnemyConfig> config) {
    Game::EnemySettingData setting;
    setting.PosZ = z;
    setting.Config = std::move(config);
    // The flag makes the given x count. PathEnemies in the world content leaves both unset, and
    // its enemies get a drawn x instead.
    setting.isAssignPosX = true;
    setting.PosX = x;
    return setting;
}

namespace {

using Creature::Enemy::EnemyConfig;
using Creature::Enemy::EnemyShotProcess;

// The shot is a trigger, so it reports contact without pushing bodies. The sphere's drawn size is
// a diameter: 0.3 matches the collider radius of 0.15.
Engine::ObjectTemplate ShotTemplate() {
    return Engine::ObjectTemplate("EnemyShot", [](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.15f);
        ball.SetTrigger(true);
        auto& shape = root.AddComponent<Engine::ShapeRenderer>();
        shape.shape = Engine::ShapeRenderer::Shape::Sphere;
        shape.size = glm::vec3(0.3f);
        shape.color = Engine::Color{1.0f, 0.55f, 0.1f, 1.0f};
        shape.offset = glm::vec3(0.0f, 0.5f, 0.0f);
        root.AddComponent<Creature::Enemy::EnemyProjectile>();
    });
}

// An enemy body: a solid block of that size and colour with the enemy component.
Engine::ObjectTemplate BodyTemplate(const std::string& key, const glm::vec3& size,
                                    Engine::Color color) {
    // Size and colour are captured by value because the function runs later, long after
    // BodyTemplate has returned. The solid body comes first so that AddEnemyParts finds its
    // collider.
    return Engine::ObjectTemplate(key, [size, color](Engine::SceneObject& root) {
        AddSolidBody(root, size, color);
        AddEnemyParts(root, root.AddComponent<Game::BaseEnemy>());
    });
}

// Makes a fresh process and skill on each call, so two skills never share a process. The shot
// count and speed go to the process, while range, multiplier and cooldown belong to the skill.
std::shared_ptr<const Skill::SkillConfig> ShotSkill(const std::string& name, int shots,
                                                    float coolDown, float range, float multiplier,
                                                    float speed) {
    auto process = std::make_shared<EnemyShotProcess>();
    process->projectile = ShotTemplate();
    process->shotCount = shots;
    process->speed = speed;
    auto skill = std::make_shared<Skill::SkillConfig>();
    skill->skillName = name;
    skill->atkRange = range;
    skill->atkMultiplier = multiplier;
    skill->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    skill->skillProcess = process;
    return skill;
}

}  // namespace

// The ID must match a row of the enemy table. An unknown one does not fail: the enemy is still
// made, with fallback numbers and a logged error.
std::shared_ptr<EnemyConfig> AuthoredEnemy(
    const std::string& id, Engine::ObjectTemplate body,
    std::vector<std::shared_ptr<const Skill::SkillConfig>> skills) {
    auto config = std::make_shared<EnemyConfig>();
    ShippedEnemyConfigTable().Apply(id, *config);
    config->AssetRefPrefab3D = std::move(body);
    config->Skills = std::move(skills);
    return config;
}

std::shared_ptr<const Skill::SkillConfig> EnemyShotSkill(const std::string& name, int shots,
                                                         float coolDown, float range,
                                                         float multiplier, float speed) {
    return ShotSkill(name, shots, coolDown, range, multiplier, speed);
}

// Unlike ShotSkill, this leaves the flight speed and the cast object on the skill itself and takes
// any process. The result is not const, so a caller can set further fields before sharing it.
std::shared_ptr<Skill::SkillConfig> TimedSkill(const std::string& name,
                                               std::shared_ptr<Skill::BaseSkillProcess> process,
                                               Engine::ObjectTemplate castObj, float coolDown,
                                               float range, float speed, float multiplier) {
    auto skill = std::make_shared<Skill::SkillConfig>();
    skill->skillName = name;
    skill->atkRange = range;
    skill->flySpeed = speed;
    skill->atkMultiplier = multiplier;
    skill->castObj = std::move(castObj);
    skill->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    skill->skillProcess = std::move(process);
    return skill;
}

const EnemyConfigs& EnemyConfigAssets() {
    // Built once because pools are keyed by these pointers; making new configurations per run
    // would give each run keys of its own.
    static const EnemyConfigs configs = [] {
        // These skills are shared objects: the brute and the warlord hold the same heavy shot.
        // Changing its numbers here changes both enemies.
        const auto straight = ShotSkill("Enemy_StraightShot", 1, 2.5f, 8.0f, 1.0f, 6.0f);
        const auto heavy = ShotSkill("Enemy_HeavyShot", 1, 4.0f, 6.0f, 2.0f, 4.0f);
        const auto fan = ShotSkill("Enemy_FanShot", 3, 3.0f, 9.0f, 0.8f, 5.0f);
        EnemyConfigs made;
        // An empty skill list leaves the slime without a ranged attack. Its health and attack are
        // not set here but come from the "Slime" row.
        made.slime = AuthoredEnemy("Slime",
                                   BodyTemplate("Enemy_Slime", glm::vec3(0.7f, 0.6f, 0.7f),
                                                Engine::Color{0.4f, 0.85f, 0.3f, 1.0f}),
                                   {});
        made.archer = AuthoredEnemy("Archer",
                                    BodyTemplate("Enemy_Archer", glm::vec3(0.5f, 1.2f, 0.5f),
                                                 Engine::Color{0.85f, 0.75f, 0.3f, 1.0f}),
                                    {straight});
        made.brute = AuthoredEnemy("Brute",
                                   BodyTemplate("Enemy_Brute", glm::vec3(0.9f, 1.4f, 0.9f),
                                                Engine::Color{0.6f, 0.3f, 0.2f, 1.0f}),
                                   {heavy});
        made.chest = AuthoredEnemy("Chest",
                                   BodyTemplate("Enemy_Chest", glm::vec3(0.6f, 0.5f, 0.5f),
                                                Engine::Color{0.9f, 0.7f, 0.1f, 1.0f}),
                                   {});
        made.warlord = AuthoredEnemy("Warlord",
                                     BodyTemplate("Enemy_Warlord", glm::vec3(1.2f, 2.0f, 1.2f),
                                                  Engine::Color{0.7f, 0.1f, 0.5f, 1.0f}),
                                     {fan, heavy});
        // The ultimate is the same fan skill that also stands in the warlord's ordinary list, not
        // a second copy.
        made.warlord->UltimateSkill = fan;
        return made;
    }();
    return configs;
}

}  // namespace Quarn::Content
