// EnemyShotContent: one authored enemy per kind of enemy shot, and where the chapter puts them.
#include "content/run/enemy_shots/EnemyShotContent.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/run/enemy_shots/HealthLabelContent.h"
#include "content/run/world/EnemyContent.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "creatures/skills/DangerHint.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/AimPlayerFireSkillProcess.h"
#include "enemy_skills/processes/CastOnHeroSkillProcess.h"
#include "enemy_skills/processes/DelayAccelerationSkillProcess.h"
#include "enemy_skills/processes/StraightProjectileSkillProcess.h"
#include "enemy_skills/processes/WaterBallSkillProcess.h"
#include "enemy_skills/processes/WaterFallSkillProcess.h"
#include "enemy_skills/projectiles/BrotherFireBallProjectile.h"
#include "enemy_skills/projectiles/DelayAccelerationProjectile.h"
#include "enemy_skills/projectiles/DelayExplosionProjectile.h"
#include "enemy_skills/projectiles/EnemyThrowProjectile.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "run/pools/AutoDestroy.h"
#include "run/world/AreaInteractItem.h"

namespace Quarn::Content {

namespace {

using Creature::Enemy::EnemyConfig;
using Engine::Color;
using Engine::ShapeRenderer;

// A flat disc on the ground that goes after `seconds` of game time.
Engine::ObjectTemplate GroundMark(const std::string& key, float diameter, Color color,
                                  float seconds) {
    // The values are copied into the lambda, which runs after this call has returned.
    return Engine::ObjectTemplate(key, [diameter, color, seconds](Engine::SceneObject& root) {
        Shape(root, ShapeRenderer::Shape::Disc, glm::vec3(diameter), color);
        auto& end = root.AddComponent<Game::AutoDestroy>();
        end.destroyTime = seconds;
        end.ignoreTimeScale = false;
    });
}

// A ball that flies as a trigger: continuous, on a body that the shot steers.
template <class Shot>
Shot& BuildBall(Engine::SceneObject& root, float radius, Color color) {
    // The shot is added last, when the collider, body and shape are already on the object, and
    // returned so that a template can set its own fields on it.
    auto& ball = root.AddComponent<Engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(true);
    // Tests the path between two physics steps; without it a small, quick ball could pass through
    // a thin target.
    ball.SetContinuous(true);
    root.AddComponent<Engine::PhysicsBody>();
    // The shape takes a diameter and the collider a radius, so a 0.12 ball is drawn 0.24 wide and
    // matches what it hits.
    Shape(root, ShapeRenderer::Shape::Sphere, glm::vec3(radius * 2.0f), color);
    return root.AddComponent<Shot>();
}

// For shots that need no settings beyond size and colour; BoltTemplate calls BuildBall itself
// because it has fields to fill.
template <class Shot>
Engine::ObjectTemplate Ball(const std::string& key, float radius, Color color) {
    return Engine::ObjectTemplate(
        key, [radius, color](Engine::SceneObject& root) { BuildBall<Shot>(root, radius, color); });
}

Engine::ObjectTemplate BoltTemplate() {
    // Lent by the run's effect pool for the shot's lifetime of it: it must not end itself.
    const Engine::ObjectTemplate burst("Fx_BoltBurst", [](Engine::SceneObject& root) {
        Shape(root, ShapeRenderer::Shape::Disc, glm::vec3(0.5f), {0.6f, 1.0f, 1.0f, 0.8f});
    });
    // Takes the burst by copy, so each bolt built later carries its own handle to the template.
    return Engine::ObjectTemplate("Shot_Bolt", [burst](Engine::SceneObject& root) {
        auto& shot = BuildBall<Game::EnemyNormalProjectile>(root, 0.12f, {0.3f, 0.9f, 1.0f, 1.0f});
        shot.m_onHitEffect = burst;
        // The only limit on how long the burst shows, as it has no timer of its own.
        shot.m_hitEffectLifetime = 0.3f;
    });
}

// Stays where it is put, so it has no PhysicsBody and doesn't use BuildBall. The trigger's radius
// of 0.5 equals the warning disc's diameter of 1.0: the red area is the area that hurts.
Engine::ObjectTemplate BlastTemplate() {
    return Engine::ObjectTemplate("Shot_Blast", [](Engine::SceneObject& root) {
        auto& volume = root.AddComponent<Engine::SphereCollider>();
        volume.SetRadius(0.5f);
        volume.SetTrigger(true);
        auto& blast = root.AddComponent<Game::DelayExplosionProjectile>();
        // A child, so it moves and goes with the blast; raised by 0.05 so that it doesn't flicker
        // against the ground.
        Engine::SceneObject& warning = root.GetWorld().CreateObject("Warning", &root);
        Shape(warning, ShapeRenderer::Shape::Disc, glm::vec3(1.0f), {1.0f, 0.2f, 0.1f, 0.55f},
              glm::vec3(0.0f, 0.05f, 0.0f));
        blast.hintObj = &warning;
    });
}

// The trigger is 0.5 high while the drawn bar is 0.12, so height hardly matters for a hit; the
// widths are equal, so sideways it hits just where it is seen.
Engine::ObjectTemplate LanceTemplate() {
    return Engine::ObjectTemplate("Shot_Lance", [](Engine::SceneObject& root) {
        auto& volume = root.AddComponent<Engine::BoxCollider>();
        volume.SetSize(glm::vec3(0.12f, 0.5f, 0.4f));
        volume.SetTrigger(true);
        Shape(root, ShapeRenderer::Shape::Box, glm::vec3(0.12f, 0.12f, 0.5f),
              {0.75f, 0.35f, 1.0f, 1.0f}, glm::vec3(0.0f, 0.25f, 0.0f));
        root.AddComponent<Game::DelayAccelerationProjectile>();
    });
}

Engine::ObjectTemplate LaneStripTemplate() {
    return Engine::ObjectTemplate("Hint_LaneStrip", [](Engine::SceneObject& root) {
        // Lays the upright square flat: its thin z side becomes the height and its local y runs
        // along the lane. The face is 1 by 1, so a scale on x and y gives the width and length
        // directly.
        root.GetTransform().SetRotation(
            glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
        auto& strip = Shape(root, ShapeRenderer::Shape::Box, glm::vec3(1.0f, 1.0f, 0.02f), Color{});
        // The hint drives the strip's colour, which is why the shape gets an empty one. Alpha
        // rises from 0.15 to 0.6, so the strip grows stronger as the danger nears.
        auto& hint = root.AddComponent<Skill::SimpleDangerHint>();
        hint.hintSprite = &strip;
        hint.startColor = Color{0.75f, 0.35f, 1.0f, 0.15f};
        hint.endColor = Color{0.75f, 0.35f, 1.0f, 0.6f};
    });
}

// An enemy body: a block of that size and colour, its health label above it. A controller
// enemy, whose casts run only their process (a plain creature's cast would also drop a bare
// copy of the skill's template where it stands).
Engine::ObjectTemplate Body(const std::string& key, const glm::vec3& size, Color color,
                            ShapeRenderer::Shape shape = ShapeRenderer::Shape::Box) {
    return Engine::ObjectTemplate(key, [size, color, shape](Engine::SceneObject& root) {
        root.AddComponent<Engine::BoxCollider>().SetSize(size);
        // Raised by half its height so that it stands on the ground.
        Shape(root, shape, size, color, glm::vec3(0.0f, size.y * 0.5f, 0.0f));
        auto& enemy = root.AddComponent<Creature::Enemy::SimpleMonsterController>();
        AddEnemyParts(root, enemy);
        // The label takes the controller, so it comes after it, and sits 0.35 above the top: for
        // the bolter, 1.1 high, at 1.45.
        AddHealthLabel(root, enemy, size.y + 0.35f);
    });
}

// These enemies have exactly one skill each, so what a body does can be traced to a single
// process.
std::shared_ptr<EnemyConfig> Enemy(const std::string& id, Engine::ObjectTemplate body,
                                   std::shared_ptr<const Skill::SkillConfig> skill) {
    return AuthoredEnemy(id, std::move(body), {std::move(skill)});
}

// The processes are filled in before their skills take them. Marks belong to the process, while
// the shot itself is passed as the skill's template.
EnemyShotConfigs Make() {
    EnemyShotConfigs made;
    const Color water{0.25f, 0.5f, 1.0f, 1.0f};

    auto straight = Sounding(std::make_shared<Game::StraightProjectileSkillProcess>());
    straight->animDelay = 0.3f;
    made.bolter =
        Enemy("Bolter", Body("Enemy_Bolter", glm::vec3(0.5f, 1.1f, 0.5f), {0.2f, 0.7f, 0.8f, 1}),
              TimedSkill("Enemy_Bolt", straight, BoltTemplate(), 2.5f, 8.0f, 6.0f, 1.0f));

    // The empty template is right here: the fire ball is set on the process, in AimedFireProcess.
    made.imp = Enemy("FireImp",
                     Body("Enemy_FireImp", glm::vec3(0.45f, 0.8f, 0.45f), {0.9f, 0.3f, 0.15f, 1},
                          ShapeRenderer::Shape::Sphere),
                     TimedSkill("Enemy_AimedFire", AimedFireProcess(), {}, 3.0f, 9.0f, 6.0f, 1.0f));

    // The mark is 0.5 wide for a ball 0.36 wide, so it shows slightly more than the ball covers.
    auto ball = Sounding(std::make_shared<Game::WaterBallSkillProcess>());
    ball->hintObj = GroundMark("Mark_WaterBall", 0.5f, {0.3f, 0.6f, 1.0f, 0.5f}, 1.5f);
    made.tidecaller =
        Enemy("Tidecaller", Body("Enemy_Tidecaller", glm::vec3(0.55f, 1.0f, 0.55f), water),
              TimedSkill("Enemy_WaterBall", ball,
                         Ball<Game::EnemyThrowProjectile>("Shot_WaterBall", 0.18f, water), 3.0f,
                         9.0f, 1.0f, 1.0f));

    auto rain = Sounding(std::make_shared<Game::WaterFallSkillProcess>());
    rain->hintObj = GroundMark("Mark_WaterFall", 0.35f, {0.3f, 0.6f, 1.0f, 0.45f}, 1.5f);
    made.rainmaker = Enemy(
        "Rainmaker", Body("Enemy_Rainmaker", glm::vec3(0.8f, 1.3f, 0.8f), {0.1f, 0.3f, 0.8f, 1}),
        TimedSkill("Enemy_WaterFall", rain,
                   Ball<Game::EnemyThrowProjectile>("Shot_WaterDrop", 0.12f, water), 12.0f, 9.0f,
                   1.0f, 0.5f));

    // The blast's warning is part of its template, so no mark is set here; the 1.0 second delay is
    // the hero's time to step out of the disc.
    auto blast = Sounding(std::make_shared<Game::CastOnHeroSkillProcess>());
    blast->explosionDelay = 1.0f;
    made.sapper =
        Enemy("Sapper", Body("Enemy_Sapper", glm::vec3(0.6f, 0.7f, 0.6f), {0.45f, 0.35f, 0.2f, 1}),
              TimedSkill("Enemy_Blast", blast, BlastTemplate(), 3.5f, 8.0f, 1.0f, 1.5f));

    // Three lanes of 0.4 span 1.2 across. The wait of 0.8 seconds and the flight of 0.6 make 1.4
    // in all, and a lance 0.12 wide leaves 0.28 of its lane free.
    auto lanes = std::make_shared<Game::DelayAccelerationSkillProcess>();
    lanes->castType = Game::MapPos::Whole;
    lanes->castAmount = 3;
    lanes->gridWidth = 0.4f;
    lanes->delayTime = 0.8f;
    lanes->flyTime = 0.6f;
    lanes->hintTemplate = LaneStripTemplate();
    made.lancer =
        Enemy("Lancer", Body("Enemy_Lancer", glm::vec3(0.5f, 1.4f, 0.5f), {0.55f, 0.25f, 0.8f, 1}),
              TimedSkill("Enemy_LaneLances", lanes, LanceTemplate(), 5.0f, 9.0f, 1.0f, 1.0f));
    return made;
}

}  // namespace

// Makes a new process on each call, so a caller can change its own without touching the imp's.
std::shared_ptr<Game::AimPlayerFireSkillProcess> AimedFireProcess() {
    // Its cast plays no shot sound.
    auto fire = std::make_shared<Game::AimPlayerFireSkillProcess>();
    fire->castObj =
        Ball<Game::BrotherFireBallProjectile>("Shot_FireBall", 0.2f, {1.0f, 0.35f, 0.1f, 1.0f});
    // The aim mark stays 1.2 seconds and the splash 0.4. The splash is 0.8 wide, twice the ball,
    // so it is a sign of the hit and not its measure.
    fire->aimObj = GroundMark("Mark_FireAim", 0.6f, {1.0f, 0.4f, 0.1f, 0.6f}, 1.2f);
    fire->collisionObj = GroundMark("Fx_FireSplash", 0.8f, {1.0f, 0.7f, 0.2f, 0.8f}, 0.4f);
    return fire;
}

const EnemyShotConfigs& EnemyShotAssets() {
    // Built on the first call and then shared, so the areas refer to the same configs.
    static const EnemyShotConfigs configs = Make();
    return configs;
}

// Adds to whatever the area already lists and doesn't check for repeats, so one call per area.
// Names other than these two change nothing.
void AuthorEnemyShots(Game::AreaInteractItem& area) {
    const EnemyShotConfigs& e = EnemyShotAssets();
    auto& settings = area.enemyList.enemySettingData;
    if (area.name == "Area_Forest_Mix") {
        settings.push_back(At(15.0f, -0.4f, e.bolter));
        settings.push_back(At(25.0f, 0.4f, e.tidecaller));
        settings.push_back(At(35.0f, 0.0f, e.sapper));
    } else if (area.name == "Area_Forest_Elite") {
        // Spaced 12 apart, at 18, 30 and 42, against 10 apart in the mixed area; MoveEnemyContent
        // puts its charger at 27 and its wyrm at 45, 3 units from the last two.
        settings.push_back(At(18.0f, 0.5f, e.imp));
        settings.push_back(At(30.0f, 0.0f, e.lancer));
        settings.push_back(At(42.0f, -0.3f, e.rainmaker));
    }
}

}  // namespace Quarn::Content
