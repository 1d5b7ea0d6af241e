// HazardEnemyContent: one authored enemy per kind of aimed shot, volley, lob, ground zone,
// hazard and homing orb, and where the chapters put them.
#include "content/run/enemy_hazards/HazardEnemyContent.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "content/run/enemy_shots/HealthLabelContent.h"
#include "content/run/world/EnemyContent.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/enemy/anim/AnimStateBehaviours.h"
#include "creatures/enemy/controllers/ShamanMonsterController.h"
#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "creatures/skills/DangerHint.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/hazards/BlackHoleController.h"
#include "enemy_skills/hazards/DOTController.h"
#include "enemy_skills/hazards/Obstacles.h"
#include "enemy_skills/hazards/TrackPlayerProjectile.h"
#include "enemy_skills/processes/AimedShotProcesses.h"
#include "enemy_skills/processes/CastOnHeroSkillProcess.h"
#include "enemy_skills/processes/DragonFireSkillProcess.h"
#include "enemy_skills/processes/FireRainSkillProcess.h"
#include "enemy_skills/processes/GroundZoneProcesses.h"
#include "enemy_skills/processes/MultiShotProcesses.h"
#include "enemy_skills/processes/ObstacleProcesses.h"
#include "enemy_skills/processes/TrackPlayerProjectileSkillProcess.h"
#include "enemy_skills/processes/VolleyProcesses.h"
#include "enemy_skills/processes/WormUltSkillProcess.h"
#include "enemy_skills/projectiles/EnemyNormalProjectile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/fx/LineRenderer.h"
#include "run/pools/AutoDestroy.h"
#include "run/world/AreaInteractItem.h"

namespace Quarn::Content {

namespace {

using Creature::Enemy::EnemyConfig;
using Engine::Color;
using Engine::ShapeRenderer;
using Process = std::shared_ptr<Skill::BaseSkillProcess>;

// The countdown runs on scaled time, so a telegraph slows down or freezes together with the cast
// it announces.
void EndAfter(Engine::SceneObject& root, float seconds) {
    auto& end = root.AddComponent<Game::AutoDestroy>();
    end.destroyTime = seconds;
    end.ignoreTimeScale = false;
}

// A flat marker that goes after `seconds` of game time (telegraphs, summoning glows).
Engine::ObjectTemplate Mark(const std::string& key, float diameter, Color color, float seconds) {
    // The builder runs when the template is made into an object, after this function has returned,
    // so it captures its arguments by value; references would dangle.
    return Engine::ObjectTemplate(key, [diameter, color, seconds](Engine::SceneObject& root) {
        Shape(root, ShapeRenderer::Shape::Disc, glm::vec3(diameter), color);
        EndAfter(root, seconds);
    });
}

// A line drawn from the attacker to the hero, lifted over the lane, for `seconds`.
Engine::ObjectTemplate LineMark(const std::string& key, Color color, float seconds) {
    return Engine::ObjectTemplate(key, [color, seconds](Engine::SceneObject& root) {
        auto& line = root.AddComponent<Engine::LineRenderer>();
        line.SetWidth(5.0f, 2.0f);
        line.SetColors(color, color);
        // The hint component draws through the line made just above, so the line has to be added
        // first.
        root.AddComponent<Skill::DangerHintLineRenderer>().lineRenderer = &line;
        EndAfter(root, seconds);
    });
}

// A range on the ground whose gauge fills while it turns from `from` to `to` over `seconds`.
Engine::ObjectTemplate RangeMark(const std::string& key, float diameter, Color from, Color to,
                                 float seconds) {
    return Engine::ObjectTemplate(key, [diameter, from, to, seconds](Engine::SceneObject& root) {
        auto& area = Shape(root, ShapeRenderer::Shape::Disc, glm::vec3(diameter), from);
        Engine::SceneObject& gauge = root.GetWorld().CreateObject("Gauge", &root);
        // The gauge is a child box a tenth of the disc's diameter wide: the magic blade's 0.6 mark
        // gets one 0.06 wide.
        Shape(gauge, ShapeRenderer::Shape::Box, glm::vec3(diameter * 0.1f, 0.5f, 0.02f), to);
        auto& range = root.AddComponent<Skill::DangerHintRange>();
        range.spriteRender = &area;
        range.inner = &gauge;
        // The same colour the disc was drawn with, so the turn towards the target colour starts
        // without a jump.
        range.originColor = from;
        range.targetColor = to;
        // Uses the same time as the mark's own end, so the gauge is full just as the mark goes;
        // change both together.
        range.showTime = seconds;
        EndAfter(root, seconds);
    });
}

// A marker that turns half a circle and shrinks to half before it goes after `seconds`.
Engine::ObjectTemplate SpinMark(const std::string& key, float diameter, Color color,
                                float seconds) {
    return Engine::ObjectTemplate(key, [diameter, color, seconds](Engine::SceneObject& root) {
        Shape(root, ShapeRenderer::Shape::Disc, glm::vec3(diameter), color);
        auto& spin = root.AddComponent<Skill::AutoRotateScale>();
        // The wait and the turn add up to the mark's whole life: with 0.9 s it rests for 0.225 s
        // and turns for 0.675 s, so the turn ends as the mark is removed.
        spin.waitTime = seconds * 0.25f;
        spin.showTime = seconds * 0.75f;
        EndAfter(root, seconds);
    });
}

// A straight shot: a swept trigger ball, so a fast shot never passes through the hero.
void AddShot(Engine::SceneObject& root, float radius, Color color) {
    // Works on whatever object it is handed, so the same parts serve a lone shot's root and each
    // drop of the fire rain.
    auto& ball = root.AddComponent<Engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(true);
    ball.SetContinuous(true);
    root.AddComponent<Engine::PhysicsBody>();
    // The drawn size is a diameter and the collider's is a radius, hence the doubling: a 0.12 shot
    // is drawn 0.24 across and hits where it is seen.
    Shape(root, ShapeRenderer::Shape::Sphere, glm::vec3(radius * 2.0f), color);
    root.AddComponent<Game::EnemyNormalProjectile>();
}

Engine::ObjectTemplate Shot(const std::string& key, float radius, Color color) {
    return Engine::ObjectTemplate(
        key, [radius, color](Engine::SceneObject& root) { AddShot(root, radius, color); });
}

// Five drops that fall together along the volley's line.
Engine::ObjectTemplate FireRainVolley() {
    // The drops form a plus: one in the middle and four at 0.3 along x and z. Each is 0.24 across,
    // so a gap of 0.06 stays between the middle drop and its neighbours. Each drop is a child with
    // its own collider, body and projectile; the root itself has none of these.
    return Engine::ObjectTemplate("Shot_FireRain", [](Engine::SceneObject& root) {
        for (const glm::vec3 offset :
             {glm::vec3(0.0f), glm::vec3(-0.3f, 0.0f, 0.0f), glm::vec3(0.3f, 0.0f, 0.0f),
              glm::vec3(0.0f, 0.0f, 0.3f), glm::vec3(0.0f, 0.0f, -0.3f)}) {
            Engine::SceneObject& drop = root.GetWorld().CreateObject("Drop", &root);
            drop.GetTransform().SetLocalPosition(offset);
            AddShot(drop, 0.12f, {1.0f, 0.45f, 0.1f, 1.0f});
        }
    });
}

// A damage zone: a disc trigger of that diameter on the ground.
Engine::ObjectTemplate Zone(const std::string& key, float diameter, Color color, bool slow,
                            bool grow) {
    // The three zones made here differ in their flags as well as in size and colour: the poison
    // patch grows, the hex zone grows and slows, and the remains of an orb do neither.
    return Engine::ObjectTemplate(key, [diameter, color, slow, grow](Engine::SceneObject& root) {
        auto& volume = root.AddComponent<Engine::BoxCollider>();
        volume.SetSize(glm::vec3(diameter, 0.6f, diameter));
        volume.SetTrigger(true);
        Shape(root, ShapeRenderer::Shape::Disc, glm::vec3(diameter), color);
        auto& zone = root.AddComponent<Game::DOTController>();
        // The damage component is told which collider is its volume, so the box has to exist
        // before this line.
        zone.col = &volume;
        zone.UseSlow = slow;
        zone.UseDoScale = grow;
        zone.targetScale = glm::vec3(1.0f);
        zone.enlargeTime = 0.5f;
        zone.damageInterval = 0.5f;
    });
}

// A beam ahead of its holder, along its forward axis.
Engine::ObjectTemplate Beam() {
    return Engine::ObjectTemplate("Zone_Beam", [](Engine::SceneObject& root) {
        // One length feeds the trigger, its centre and the drawn box, so they stay in step when it
        // changes.
        constexpr float kLength = 2.5f;
        auto& volume = root.AddComponent<Engine::BoxCollider>();
        volume.SetSize(glm::vec3(0.25f, 0.6f, kLength));
        // Centred at half its length, the box runs from the holder at z 0 to z 2.5 ahead; its
        // height of 0.6 around 0.3 puts its foot on the ground. Centred on zero it would reach
        // behind the holder as well.
        volume.SetCenter(glm::vec3(0.0f, 0.3f, kLength * 0.5f));
        volume.SetTrigger(true);
        Shape(root, ShapeRenderer::Shape::Box, glm::vec3(0.08f, 0.08f, kLength),
              {1.0f, 0.95f, 0.4f, 0.8f}, glm::vec3(0.0f, 0.4f, kLength * 0.5f));
        // Only the volume is set; slowing, growth and the damage interval keep the component's own
        // defaults, unlike in the zones above.
        root.AddComponent<Game::DOTController>().col = &volume;
    });
}

Engine::ObjectTemplate BlackHole() {
    return Engine::ObjectTemplate("Hazard_BlackHole", [](Engine::SceneObject& root) {
        auto& volume = root.AddComponent<Engine::SphereCollider>();
        // The reach of 0.6 matches the hint disc, which is 1.2 across; resize both together so
        // that the drawn edge stays the real one.
        volume.SetRadius(0.6f);
        volume.SetTrigger(true);
        auto& hole = root.AddComponent<Game::BlackHoleController>();
        Engine::SceneObject& core = root.GetWorld().CreateObject("Hole", &root);
        Shape(core, ShapeRenderer::Shape::Sphere, glm::vec3(0.5f), {0.15f, 0.0f, 0.25f, 1.0f});
        Engine::SceneObject& hint = root.GetWorld().CreateObject("Hint", &root);
        // The core and the hint are separate children, so the controller can handle each on its
        // own while the trigger stays on the root.
        hole.holeRoot = &core;
        hole.hintRoot = &Shape(hint, ShapeRenderer::Shape::Disc, glm::vec3(1.2f),
                               {0.5f, 0.1f, 0.7f, 0.1f}, glm::vec3(0.0f, 0.02f, 0.0f));
        // The same purple as the hint starts with, at alpha 0.6 instead of 0.1, so the hint grows
        // stronger without changing hue.
        hole.targetHintColor = {0.5f, 0.1f, 0.7f, 0.6f};
    });
}

// A holder with a rock that rises; an exploding rock lights its own fuse on a sensor at the
// top of its rise, so it blows up a second after it stood up.
template <class Part>
Engine::ObjectTemplate Rock(const std::string& key, const glm::vec3& size, Color color) {
    return Engine::ObjectTemplate(key, [size, color](Engine::SceneObject& root) {
        // The controller sits on the root and the rock on a child, so the rock can move against a
        // holder that stays where it was put.
        auto& holder = root.AddComponent<Game::ObstacleController>();
        Engine::SceneObject& piece = root.GetWorld().CreateObject("Rock", &root);
        auto& box = piece.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        Shape(piece, ShapeRenderer::Shape::Box, size, color);
        Part& rock = piece.AddComponent<Part>();
        holder.obstacle = &rock;
        // Decided at compile time: for a plain obstacle the block is dropped, so that type need
        // not have the explosion fields used in it.
        if constexpr (std::is_same_v<Part, Game::ExplosionObstacle>) {
            Engine::SceneObject& warning = root.GetWorld().CreateObject("Warning", &piece);
            // The warning hangs on the rock and moves with it. It starts at alpha 0, so it is
            // unseen until something raises its colour.
            rock.explosionSprite = &Shape(warning, ShapeRenderer::Shape::Disc, glm::vec3(3.0f),
                                          {1.0f, 0.3f, 0.1f, 0.0f}, glm::vec3(0.0f, 0.05f, 0.0f));
            rock.explosionRadius = 1.0f;
            // The blast mark is 2.0 across, matching the explosion radius of 1.0 set above.
            rock.explosionFXTemplate = Mark("Fx_RockBlast", 2.0f, {1.0f, 0.6f, 0.2f, 0.8f}, 0.3f);
            // The sensor hangs on the root and not on the rock, so it keeps its place while the
            // rock rises to it.
            Engine::SceneObject& sensor = root.GetWorld().CreateObject("Sensor", &root);
            auto& trigger = sensor.AddComponent<Engine::SphereCollider>();
            trigger.SetRadius(0.2f);
            trigger.SetTrigger(true);
            sensor.AddComponent<Game::ObstacleTrigger>();
        }
    });
}

// Has the same swept trigger ball as a straight shot but a homing projectile in place of the
// normal one, which is why it does not go through AddShot.
Engine::ObjectTemplate Orb() {
    return Engine::ObjectTemplate("Shot_HomingOrb", [](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.15f);
        ball.SetTrigger(true);
        ball.SetContinuous(true);
        root.AddComponent<Engine::PhysicsBody>();
        Shape(root, ShapeRenderer::Shape::Sphere, glm::vec3(0.3f), {0.6f, 0.2f, 1.0f, 1.0f});
        root.AddComponent<Game::TrackPlayerProjectile>();
    });
}

// An enemy body: a block of that size and colour with its health label; extra adds parts.
// A controller enemy: its casts run only its process (a plain creature's cast would also drop
// a bare copy of the skill's template where it stands).
template <class E = Creature::Enemy::SimpleMonsterController>
Engine::ObjectTemplate Body(const std::string& key, const glm::vec3& size, Color color,
                            std::function<void(Engine::SceneObject&, E&)> extra = {}) {
    // The order matters: the label and the enemy parts need the enemy component, and the extra
    // step comes last so that it gets a finished enemy to add to.
    return Engine::ObjectTemplate(key, [size, color, extra](Engine::SceneObject& root) {
        AddSolidBody(root, size, color);
        auto& enemy = root.AddComponent<E>();
        // The label floats 0.35 above the top of the block: a body 1.3 high gets it at 1.65.
        AddHealthLabel(root, enemy, size.y + 0.35f);
        AddEnemyParts(root, enemy);
        // Most bodies pass no extra step, and calling an empty std::function would throw.
        if (extra) {
            extra(root, enemy);
        }
    });
}

// Wraps the single skill into the list that AuthoredEnemy takes, so an enemy made through here has
// exactly one skill.
std::shared_ptr<EnemyConfig> Enemy(const std::string& id, Engine::ObjectTemplate body,
                                   std::shared_ptr<const Skill::SkillConfig> skill) {
    return AuthoredEnemy(id, std::move(body), {std::move(skill)});
}

// Idle and the held casting pose of the fire caller, switched by "isCasting". The pose plays
// quicker than the idle and counts how long it has been held in "castTime".
std::shared_ptr<const Engine::AnimatorControllerAsset> CastingController() {
    static const auto asset = [] {
        // Has to come before the parse, because the JSON names two behaviour types, the speed
        // control and the timer reset.
        Creature::Enemy::RegisterAnimStateBehaviours();
        std::string error;
        auto made = Engine::AnimatorControllerAsset::FromJson(nlohmann::ordered_json::parse(R"({
          "parameters": [{"name": "isCasting", "type": "bool"},
                         {"name": "castTime", "type": "float"}],
          "defaultState": "Idle",
          "states": [{"name": "Idle", "length": 1.0, "loop": true},
                     {"name": "Casting", "length": 1.0, "loop": true, "behaviours": [
                       {"type": "AttackStateSpeedControl", "speed": 1.5},
                       {"type": "ResetTimer", "timerName": "castTime"}]}],
          "transitions": [
            {"from": "Idle", "to": "Casting",
             "conditions": [{"parameter": "isCasting", "mode": "if"}], "duration": 0},
            {"from": "Casting", "to": "Idle",
             "conditions": [{"parameter": "isCasting", "mode": "ifNot"}], "duration": 0}]
        })"),
                                                              error);
        // A failed parse is logged once, and the null is kept and shared, so the fire caller's
        // animator would then be handed no controller.
        if (made == nullptr) {
            Engine::Log::Error("[Content] the fire caller's animator does not parse: {}", error);
        }
        return made;
    }();
    return asset;
}

const Color kBolt{0.85f, 0.85f, 1.0f, 1.0f};
const Color kFire{1.0f, 0.4f, 0.1f, 1.0f};
const Color kArrow{0.9f, 0.8f, 0.5f, 1.0f};

// Makes the first eight configs and returns the struct that the two later makers go on to fill;
// their members are not set yet at this point.
HazardEnemyConfigs MakeShooters() {
    HazardEnemyConfigs m;
    m.knight =
        Enemy("HexKnight", Body("Enemy_HexKnight", {0.6f, 1.3f, 0.6f}, {0.2f, 0.2f, 0.3f, 1}),
              TimedSkill("Knight_Bolt", std::make_shared<Game::BlackKnightProjectileProcess>(),
                         Shot("Shot_KnightBolt", 0.12f, kBolt), 4.0f, 8.0f, 0.8f, 1.0f));

    // Sounding hands the process back under its own type, so its fields can still be set
    // afterwards.
    auto slash = Sounding(std::make_shared<Game::UpwardSlashSkillProcess>());
    slash->castObj = Shot("Shot_Slash", 0.15f, {0.9f, 0.9f, 0.9f, 1.0f});
    slash->aimObj = LineMark("Aim_Slash", {1.0f, 1.0f, 1.0f, 0.6f}, 1.1f);
    // The shot lives in the process's castObj, so the skill's own template is left empty. The
    // blade, twin, trident, fire rain, drake and beam skills do the same.
    m.slasher = Enemy("Slasher", Body("Enemy_Slasher", {0.5f, 1.0f, 0.5f}, {0.6f, 0.6f, 0.7f, 1}),
                      TimedSkill("Enemy_UpwardSlash", slash, {}, 4.0f, 8.0f, 1.0f, 1.0f));

    auto blade = Sounding(std::make_shared<Game::MagicBladeSkillProcess>());
    blade->castObj = Shot("Shot_MagicBlade", 0.15f, {0.5f, 0.7f, 1.0f, 1.0f});
    // The gauge turns from the blade's blue to red over the mark's 1.1 s.
    blade->aimObj =
        RangeMark("Aim_MagicBlade", 0.6f, {0.5f, 0.7f, 1.0f, 0.4f}, {1.0f, 0.2f, 0.2f, 0.6f}, 1.1f);
    m.bladeMage =
        Enemy("BladeMage", Body("Enemy_BladeMage", {0.5f, 1.2f, 0.5f}, {0.3f, 0.4f, 0.9f, 1}),
              TimedSkill("Enemy_MagicBlade", blade, {}, 4.0f, 8.0f, 1.0f, 1.0f));

    auto face = Sounding(std::make_shared<Game::FaceHeroProjectileSkillProcess>());
    face->speed = 1.0f;
    // The member is called watcher, but the id, the body and the shot all say Gazer, so search for
    // both names when changing it.
    m.watcher =
        Enemy("Gazer", Body("Enemy_Gazer", {0.5f, 0.9f, 0.5f}, {0.2f, 0.6f, 0.4f, 1}),
              TimedSkill("Enemy_FaceHeroShot", face,
                         Shot("Shot_Gazer", 0.12f, {0.3f, 1.0f, 0.5f, 1}), 4.0f, 8.0f, 1.0f, 1.0f));

    // No field of the process is set, so it is made in place and runs on its defaults.
    m.pyromancer =
        Enemy("Pyromancer", Body("Enemy_Pyromancer", {0.5f, 1.1f, 0.5f}, {0.8f, 0.3f, 0.1f, 1}),
              TimedSkill("Enemy_ThreeFireBalls",
                         Sounding(std::make_shared<Game::ThreeFireBallSkillProcess>()),
                         Shot("Shot_FanFire", 0.12f, kFire), 4.0f, 8.0f, 3.0f, 0.8f));

    auto twin = Sounding(std::make_shared<Game::DoubleAttackSkillProcess>());
    // The second shot is the larger and redder of the two, 0.16 against 0.12, so the player can
    // tell them apart.
    twin->firstProjectileTemplate = Shot("Shot_TwinFirst", 0.12f, {1.0f, 0.8f, 0.3f, 1});
    twin->secondProjectileTemplate = Shot("Shot_TwinSecond", 0.16f, {1.0f, 0.5f, 0.2f, 1});
    twin->firstFlySpeed = 4.0f;
    twin->secondFlySpeed = 4.0f;
    m.twinshot =
        Enemy("Twinshot", Body("Enemy_Twinshot", {0.7f, 1.2f, 0.7f}, {0.7f, 0.5f, 0.2f, 1}),
              TimedSkill("Enemy_DoubleAttack", twin, {}, 5.0f, 8.0f, 4.0f, 0.6f));

    auto triple = Sounding(std::make_shared<Game::TripleAttackSkillProcess>());
    // Loops over pointers so that the assignment reaches the process's own three fields; a loop
    // over values would only change copies.
    for (Engine::ObjectTemplate* t :
         {&triple->firstProjectileTemplate, &triple->secondProjectileTemplate,
          &triple->thirdProjectileTemplate}) {
        *t = Shot("Shot_Trident", 0.14f, {0.3f, 0.8f, 0.9f, 1});
    }
    triple->flySpeed = 3.0f;
    m.trident = Enemy("Trident", Body("Enemy_Trident", {0.7f, 1.2f, 0.7f}, {0.1f, 0.5f, 0.6f, 1}),
                      TimedSkill("Enemy_TripleAttack", triple, {}, 6.0f, 8.0f, 3.0f, 0.5f));

    auto worm = Sounding(std::make_shared<Game::WormUltSkillProcess>());
    worm->minusCDList = {0.1f, 0.1f, 0.1f};
    worm->animDelay = 0.3f;
    m.worm = Enemy("Worm", Body("Enemy_Worm", {0.8f, 0.5f, 1.0f}, {0.6f, 0.4f, 0.3f, 1}),
                   TimedSkill("Worm_Ult", worm, Shot("Shot_WormSpit", 0.13f, {0.7f, 0.9f, 0.2f, 1}),
                              4.0f, 8.0f, 5.0f, 1.0f));
    return m;
}

// Fills the fire caller, the volleyer, the row archer and the drake in the struct it is given, and
// leaves the other members alone.
void MakeVolleysAndLobs(HazardEnemyConfigs& m) {
    auto rain = Sounding(std::make_shared<Game::FireRainSkillProcess>());
    rain->castObj = FireRainVolley();
    // The outer drops reach 0.3 plus their radius of 0.12, which is 0.42 from the middle, so the
    // mark's radius of 0.45 covers the whole plus. Widen the mark if the drops are spread further.
    rain->hintObj = Mark("Mark_FireRain", 0.9f, {1.0f, 0.4f, 0.1f, 0.5f}, 1.2f);
    // The lambda is wrapped in its full std::function type because Body deduces the enemy type
    // from that argument, and a bare lambda would not compile. The orb shaman names the type on
    // Body instead.
    m.firecaller = Enemy(
        "Firecaller",
        Body("Enemy_Firecaller", {0.5f, 1.2f, 0.5f}, {0.9f, 0.2f, 0.2f, 1},
             std::function<void(Engine::SceneObject&, Creature::Enemy::SimpleMonsterController&)>(
                 [](Engine::SceneObject& root, Creature::Enemy::SimpleMonsterController&) {
                     root.AddComponent<Engine::Animator>().SetController(CastingController());
                 })),
        TimedSkill("Enemy_FireRain", rain, {}, 6.0f, 8.0f, 1.5f, 1.0f));

    auto four = std::make_shared<Game::FourArrowSkillProcess>();
    m.volleyer =
        Enemy("Volleyer", Body("Enemy_Volleyer", {0.5f, 1.1f, 0.5f}, {0.5f, 0.6f, 0.2f, 1}),
              TimedSkill("Enemy_FourArrows", four, Shot("Shot_VolleyArrow", 0.08f, kArrow), 5.0f,
                         8.0f, 6.0f, 0.5f));

    auto rows = std::make_shared<Game::RowArrowSkillProcess>();
    // Every arrow takes a quarter of the hero's health: one short sweep, seldom.
    rows->rowNum = 1;
    rows->shootNum = 3;
    rows->eachArrowWaitTime = 0.1f;
    m.rowArcher =
        Enemy("RowArcher", Body("Enemy_RowArcher", {0.5f, 1.2f, 0.5f}, {0.4f, 0.5f, 0.1f, 1}),
              TimedSkill("Enemy_RowArrows", rows, Shot("Shot_RowArrow", 0.07f, kArrow), 10.0f, 8.0f,
                         5.0f, 0.2f));

    auto dragon = Sounding(std::make_shared<Game::DragonFireSkillProcess>());
    // The drake has two fire templates, the second larger at 0.22 against 0.15; both sit in the
    // process, so the skill's template stays empty.
    dragon->castObj_1 = Shot("Shot_DrakeFire", 0.15f, kFire);
    dragon->castObj_2 = Shot("Shot_DrakeBlaze", 0.22f, {1.0f, 0.25f, 0.05f, 1});
    dragon->aimObj = SpinMark("Aim_DrakeFire", 0.5f, {1.0f, 0.4f, 0.1f, 0.5f}, 0.9f);
    m.drake = Enemy("Drake", Body("Enemy_Drake", {0.9f, 0.9f, 1.1f}, {0.7f, 0.15f, 0.1f, 1}),
                    TimedSkill("Dragon_Fire", dragon, {}, 6.0f, 8.0f, 3.0f, 1.0f));
}

// Fills the last seven members. What is cast travels as the skill's template here, except for the
// beam, which is set on the process.
void MakeGround(HazardEnemyConfigs& m) {
    m.sporeling = Enemy(
        "Sporeling", Body("Enemy_Sporeling", {0.5f, 0.6f, 0.5f}, {0.5f, 0.3f, 0.6f, 1}),
        TimedSkill("Enemy_PoisonPatch", Sounding(std::make_shared<Game::MushroomSkillProcess>()),
                   Zone("Zone_Poison", 1.0f, {0.5f, 0.9f, 0.2f, 0.45f}, false, true), 8.0f, 8.0f,
                   1.0f, 0.5f));

    auto centre = Sounding(std::make_shared<Game::CastDOTOnCenter>());
    // With the zone's damage interval of 0.5 s, a life of 3 s leaves room for about six rounds of
    // damage.
    centre->existTime = 3.0f;
    m.hexer = Enemy("Hexer", Body("Enemy_Hexer", {0.5f, 1.1f, 0.5f}, {0.4f, 0.2f, 0.5f, 1}),
                    TimedSkill("Enemy_CentreZone", centre,
                               Zone("Zone_Hex", 0.8f, {0.6f, 0.2f, 0.9f, 0.45f}, true, true), 7.0f,
                               8.0f, 1.0f, 0.5f));

    auto beam = Sounding(std::make_shared<Game::CouninueAttackSkillProcess>());
    // The beam is 2.5 long, so that is the distance ahead of the holder at which it can still
    // touch the hero.
    beam->attackObj = Beam();
    m.beamer = Enemy("Beamer", Body("Enemy_Beamer", {0.5f, 1.2f, 0.5f}, {0.9f, 0.8f, 0.2f, 1}),
                     TimedSkill("Enemy_Beam", beam, {}, 8.0f, 4.5f, 1.0f, 0.5f));

    auto hole = Sounding(std::make_shared<Game::CastOnHeroSkillProcess>());
    hole->holeExistTime = 3.0f;
    m.voidcaller =
        Enemy("Voidcaller", Body("Enemy_Voidcaller", {0.5f, 1.2f, 0.5f}, {0.2f, 0.05f, 0.3f, 1}),
              TimedSkill("Enemy_BlackHole", hole, BlackHole(), 9.0f, 8.0f, 1.0f, 1.0f));

    auto dig = Sounding(std::make_shared<Game::GroundAttackSkillProcess>());
    // Choosing the exploding obstacle as the part is what gives this rock its warning, blast and
    // sensor; the quaker's plain one gets none of them.
    m.digger =
        Enemy("Digger", Body("Enemy_Digger", {0.6f, 0.8f, 0.6f}, {0.5f, 0.4f, 0.3f, 1}),
              TimedSkill("Enemy_GroundAttack", dig,
                         Rock<Game::ExplosionObstacle>("Hazard_RisingMine", {0.4f, 0.5f, 0.4f},
                                                       {0.45f, 0.35f, 0.3f, 1}),
                         8.0f, 8.0f, 1.0f, 1.0f));

    auto crack = Sounding(std::make_shared<Game::GroundCrackSkillProcess>());
    // Rocks come 0.1 s apart and last 1.5 s, so a long enough crack would have about fifteen
    // standing at once.
    crack->eachObstacleInterval = 0.1f;
    crack->obstacleExistTime = 1.5f;
    crack->preCastTime = 0.5f;
    crack->maxAngleRotateEachIter = 5.0f;
    m.quaker = Enemy("Quaker", Body("Enemy_Quaker", {0.8f, 1.0f, 0.8f}, {0.4f, 0.3f, 0.2f, 1}),
                     TimedSkill("Enemy_GroundCrack", crack,
                                Rock<Game::BaseObstacle>("Hazard_CrackRock", {0.3f, 0.4f, 0.6f},
                                                         {0.5f, 0.45f, 0.35f, 1}),
                                8.0f, 6.0f, 1.0f, 1.0f));

    m.orbShaman = Enemy("OrbShaman",
                        Body<Game::ShamanMonsterController>(
                            "Enemy_OrbShaman", {0.55f, 1.3f, 0.55f}, {0.45f, 0.2f, 0.8f, 1},
                            [](Engine::SceneObject& root, Game::ShamanMonsterController& shaman) {
                                // Two origins 0.35 to either side at height 1.4, just above the
                                // 1.3 body. The one at negative x goes into the list first.
                                for (const glm::vec3 at : {glm::vec3(-0.35f, 1.4f, 0.0f),
                                                           glm::vec3(0.35f, 1.4f, 0.0f)}) {
                                    Engine::SceneObject& head =
                                        root.GetWorld().CreateObject("StaffHead", &root);
                                    head.GetTransform().SetLocalPosition(at);
                                    shaman.projectileOrigins.emplace_back(&head);
                                }
                            }),
                        HomingOrbSkill());
}

// The first maker creates the struct and the other two write different members of it, so their
// order is free. A new member has to be set in one of the three, or it stays null and would be
// placed as a null config.
HazardEnemyConfigs MakeAll() {
    HazardEnemyConfigs made = MakeShooters();
    MakeVolleysAndLobs(made);
    MakeGround(made);
    return made;
}

}  // namespace

// Built on the first call and shared from then on, so each caller gets the very same skill object;
// a change to it shows for everyone who uses it.
std::shared_ptr<const Skill::SkillConfig> HomingOrbSkill() {
    static const std::shared_ptr<const Skill::SkillConfig> skill = [] {
        auto orbs = Sounding(std::make_shared<Game::TrackPlayerProjectileSkillProcess>());
        orbs->flySpeed = 1.2f;
        // The orb loses speed as it flies: from 1.2 at 0.1 a second it would take 6 s to come down
        // to the lower limit of 0.6. The upper limit of 1.5 lies above the starting speed and does
        // not come into play while the acceleration is negative.
        orbs->acceleration = -0.1f;
        orbs->speedLimit = glm::vec2(0.6f, 1.5f);
        orbs->summonFX = Mark("Fx_OrbSummon", 0.3f, {0.7f, 0.3f, 1.0f, 0.7f}, 0.5f);
        // What a destroyed orb leaves behind is a small damage zone, at full size from the start
        // and without slowing.
        orbs->destroyCreateObj =
            Zone("Zone_OrbRemains", 0.6f, {0.6f, 0.2f, 1.0f, 0.4f}, false, false);
        orbs->existTime = 2.0f;
        return TimedSkill("Shaman_HomingOrbs", orbs, Orb(), 9.0f, 9.0f, 1.0f, 0.8f);
    }();
    return skill;
}

// The configs are made on the first call and live until the program ends, so the pointers handed
// out stay the same for each area.
const HazardEnemyConfigs& HazardEnemyAssets() {
    static const HazardEnemyConfigs configs = MakeAll();
    return configs;
}

// Picks the enemies by the area's exact name; an area with another name is left as it was. It only
// appends, so a second call on the same area would place the enemies twice.
void AuthorHazardEnemies(Game::AreaInteractItem& area) {
    const HazardEnemyConfigs& e = HazardEnemyAssets();
    // Has to be a reference: a copy would take the new entries and leave the area's own list
    // unchanged.
    auto& settings = area.enemyList.enemySettingData;
    const auto put =
        [&settings](std::initializer_list<std::pair<float, std::shared_ptr<EnemyConfig>>> list) {
            // Starts afresh on each call, so the first enemy of an area stands at 0.6 and the next
            // ones change sides. In the normal forest those at 14 and 30 stand at 0.6, those at 22
            // and 38 at -0.6.
            float side = 0.6f;
            for (const auto& [z, config] : list) {
                settings.push_back(At(z, side, config));
                side = -side;
            }
        };
    // Each config is placed in just one of the five areas, so dropping an entry takes that enemy
    // out of these paths altogether.
    if (area.name == "Area_Forest_Normal") {
        put({{14.0f, e.knight}, {22.0f, e.watcher}, {30.0f, e.sporeling}, {38.0f, e.volleyer}});
    } else if (area.name == "Area_Forest_Wide") {
        put({{11.0f, e.slasher}, {23.0f, e.pyromancer}, {29.0f, e.hexer}, {41.0f, e.rowArcher}});
    } else if (area.name == "Area_Forest_Mix") {
        put({{13.0f, e.bladeMage}, {27.0f, e.worm}, {33.0f, e.voidcaller}, {45.0f, e.firecaller}});
    } else if (area.name == "Area_Forest_Elite") {
        put({{15.0f, e.twinshot}, {27.0f, e.drake}, {33.0f, e.digger}, {39.0f, e.beamer}});
    } else if (area.name == "Area_Tower_Approach") {
        // Three entries instead of four: the trident and the orb shaman share one side, with the
        // quaker between them on the other.
        put({{20.0f, e.trident}, {38.0f, e.quaker}, {44.0f, e.orbShaman}});
    }
}

}  // namespace Quarn::Content
