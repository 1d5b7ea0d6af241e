/*
 * Builds the enemies that move, support themselves, jump or summon, and puts them and their zones
 * into the forest areas. MakeAll pairs a body template with one or more skills for each config,
 * and MoveEnemyAssets runs it once, so every caller shares the same pointers. AuthorMoveEnemies
 * only picks from those configs by area name and appends them to the area's list. The zones have
 * two halves joined by a key: AuthorMoveEnemies places the key in an area, and BuildMoveHazards
 * registers the template under that key in the world. The templates hold lambdas that build an
 * object later, so they own copies of what they need.
 */
#include "content/run/enemy_moves/MoveEnemyContent.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/run/enemies/ControllerEnemyContent.h"
#include "content/run/world/EnemyContent.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "creatures/enemy/anim/AnimStateBehaviours.h"
#include "creatures/enemy/boss/SummonerMonsterController.h"
#include "creatures/enemy/controllers/SimpleMonsterController.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/melee/MeleeProcesses.h"
#include "enemy_skills/movement/EnemyMoveProcesses.h"
#include "enemy_skills/movement/RunSkillProcess.h"
#include "enemy_skills/processes/SummonEnemySkillProcess.h"
#include "enemy_skills/support/SelfSupportProcesses.h"
#include "enemy_skills/traps/RockController.h"
#include "enemy_skills/traps/RockHintController.h"
#include "enemy_skills/traps/RockTrap.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "engine/render/anim/AnimatorControllerAsset.h"
#include "run/GameManager.h"
#include "run/pools/AutoDestroy.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/WorldGenerator.h"

namespace Quarn::Content {

namespace {

using Creature::Enemy::EnemyConfig;
using Creature::Enemy::SimpleMonsterController;
using Creature::Enemy::SummonerMonsterController;
using Engine::Color;
using Engine::ShapeRenderer;
using SkillPtr = std::shared_ptr<const Skill::SkillConfig>;

constexpr float kFarRange = 30.0f;  // cast as soon as the hero is on the path
constexpr float kOnce = 999.0f;     // a process that runs for the enemy's whole life

// Something shown for a while that then goes (effects, telegraphs).
Engine::ObjectTemplate Passing(const std::string& key, ShapeRenderer::Shape shape,
                               const glm::vec3& size, Color color, float seconds,
                               const glm::vec3& offset = glm::vec3(0)) {
    // Captures by copy, since the template outlives this call and its arguments.
    return Engine::ObjectTemplate(key, [=](Engine::SceneObject& root) {
        Shape(root, shape, size, color, offset);
        auto& end = root.AddComponent<Game::AutoDestroy>();
        end.destroyTime = seconds;
        // Counts game time, so slowed or stopped time also holds the effect and it stays in step
        // with the skill it belongs to.
        end.ignoreTimeScale = false;
    });
}

// What Body adds on request. The extra step runs last, when the controller and the common parts
// exist, so it can overwrite what they set; it may be left empty.
struct BodyParts {
    bool physics = false;
    std::function<void(Engine::SceneObject&, SimpleMonsterController&)> extra;
};

// A solid, drawn enemy body with the controller T.
template <class T = SimpleMonsterController>
Engine::ObjectTemplate Body(const std::string& key, const glm::vec3& size, Color color,
                            BodyParts parts = {}) {
    // The parts are copied in with the size and colour, so whatever the extra step captures lives
    // as long as the template does.
    return Engine::ObjectTemplate(key, [size, color, parts](Engine::SceneObject& root) {
        AddSolidBody(root, size, color);
        if (parts.physics) {
            root.AddComponent<Engine::PhysicsBody>();
        }
        // T must derive from SimpleMonsterController: the glow is set through that class's field
        // and the extra step takes the controller as that type. It is added before AddEnemyParts,
        // which needs it.
        T& controller = root.AddComponent<T>();
        AddEnemyParts(root, controller);
        // Floats 0.2 above the top of the body: for the wyrm, 0.9 high, that is at 1.1.
        Engine::SceneObject& glow = Child(root, "SpeedUpFX", glm::vec3(0.0f, size.y + 0.2f, 0.0f));
        Shape(glow, ShapeRenderer::Shape::Sphere, glm::vec3(0.25f), {1.0f, 0.2f, 0.1f, 1.0f});
        // Hidden from the start; the controller gets a pointer to it, and nothing in the body
        // turns it on.
        glow.SetActive(false);
        controller.speedUpFX = &glow;
        // Calling an empty std::function throws, and most bodies pass none.
        if (parts.extra) {
            parts.extra(root, controller);
        }
    });
}

// A skill with a single timed cooldown, whose effect is all in its process. It is returned as
// pointer to const, so a process has to be set up before it is passed in. Only the shielder gives
// a castObj; only the wyrm's breath and the conjurer's last skill start disabled.
SkillPtr ProcessSkill(const std::string& name, float coolDown, float range,
                      std::shared_ptr<Skill::BaseSkillProcess> process,
                      Engine::ObjectTemplate castObj = {}, bool initialDisable = false) {
    auto skill = std::make_shared<Skill::SkillConfig>();
    skill->skillName = name;
    skill->atkRange = range;
    skill->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    skill->skillProcess = std::move(process);
    skill->castObj = std::move(castObj);
    skill->InitialDisable = initialDisable;
    return skill;
}

// The sleeping dragon's animator: it lies low while "Sleep" holds and rises when it clears.
std::shared_ptr<const Engine::AnimatorControllerAsset> SleepController() {
    // Made on the first call and kept. If FromJson fails, the null is kept as well: the error is
    // logged once and later callers get the same null. Text that isn't valid JSON throws from
    // parse instead, and the next call tries again.
    static const auto asset = [] {
        // Has to come before FromJson, because the Awake state below names a behaviour by its
        // type, BoolOperator2.
        Creature::Enemy::RegisterAnimStateBehaviours();
        // Once awake it stays so: the awake pose holds "Sleep" down while it plays.
        const auto json = nlohmann::ordered_json::parse(R"({
            "parameters": [{"name": "Sleep", "type": "bool", "default": true}],
            "defaultState": "Sleep",
            "states": [
                {"name": "Sleep", "length": 2.0, "loop": true,
                 "curves": [{"property": "scale.y", "keys": [[0, 0.5], [1.0, 0.55], [2.0, 0.5]]}]},
                {"name": "Awake", "length": 1.0, "loop": true,
                 "curves": [{"property": "scale.y", "keys": [[0, 1.0], [1.0, 1.0]]}],
                 "behaviours": [{"type": "BoolOperator2", "boolName": "Sleep", "status": true}]}
            ],
            "transitions": [
                {"from": "Sleep", "to": "Awake",
                 "conditions": [{"parameter": "Sleep", "mode": "ifNot"}], "duration": 0.3}
            ]
        })");
        std::string error;
        auto made = Engine::AnimatorControllerAsset::FromJson(json, error);
        if (made == nullptr) {
            Engine::Log::Error("the sleeping dragon's animator is malformed: {}", error);
        }
        return made;
    }();
    return asset;
}

// A thin strip flat on the ground, 0.5 wide and 2.0 long, centred on the spot where it is made;
// the key keeps the strips of different blows apart.
Engine::ObjectTemplate AimStrip(const std::string& key, float seconds) {
    return Passing(key, ShapeRenderer::Shape::Box, {0.5f, 0.02f, 2.0f}, {1.0f, 0.2f, 0.2f, 0.45f},
                   seconds);
}

// Each process is filled in first and then handed to its skill. Movers that use kOnce do their
// work in a single cast, so their pace is set on the process and not by the cooldown.
MoveEnemyConfigs MakeAll() {
    MoveEnemyConfigs made;
    // One set of numbers for the six enemies here that also shoot; a change in it changes all six,
    // and only the name differs.
    const auto shot = [](const char* name) {
        return EnemyShotSkill(name, 1, 3.0f, 8.0f, 0.6f, 5.0f);
    };

    // The drift never has to be cast again, so it goes on underneath while the shot comes round on
    // its own cooldown.
    auto drift = std::make_shared<Game::KeepRandomMoveSkillProcess>();
    drift->mapWidth = 1.6f;
    drift->speedRange = {0.5f, 1.2f};
    made.drifter = AuthoredEnemy(
        "Drifter", Body("Enemy_Drifter", {0.5f, 0.9f, 0.5f}, {0.55f, 0.8f, 0.9f, 1.0f}),
        {ProcessSkill("Drifter_Drift", kOnce, kFarRange, drift), shot("Drifter_Shot")});

    // Starts within 12 units, not at kFarRange, so a stalker far down the path stands still until
    // the hero is near.
    auto walk = std::make_shared<Game::WalkToHeroSkillProcess>();
    walk->walkSpeed = 0.6f;
    walk->maxRotateAngleEachTime = 3.0f;
    made.stalker = AuthoredEnemy(
        "Stalker", Body("Enemy_Stalker", {0.5f, 1.0f, 0.5f}, {0.35f, 0.35f, 0.45f, 1.0f}),
        {ProcessSkill("Stalker_Walk", kOnce, 12.0f, walk)});

    // The turn is a skill of its own on a 2 second cooldown, so it repeats, unlike the kOnce
    // movers.
    made.watcher = AuthoredEnemy(
        "Watcher", Body("Enemy_Watcher", {0.5f, 1.1f, 0.5f}, {0.9f, 0.9f, 0.5f, 1.0f}),
        {ProcessSkill("Watcher_Face", 2.0f, 12.0f, std::make_shared<Game::RotateToPlayerProcess>()),
         shot("Watcher_Shot")});

    // A step of 0.8 in 0.6 seconds is about 1.3 units a second; with a 3.0 range it begins close
    // to the hero.
    auto lunge = std::make_shared<Game::WalkForwardSkillProcess>();
    lunge->dist = 0.8f;
    lunge->walkTime = 0.6f;
    made.lunger =
        AuthoredEnemy("Lunger", Body("Enemy_Lunger", {0.6f, 0.9f, 0.6f}, {0.8f, 0.45f, 0.2f, 1.0f}),
                      {ProcessSkill("Lunger_Lunge", 4.0f, 3.0f, lunge)});

    // The wait of 1.0 second comes before the run. From 9 units away at speed 2.5 the run takes
    // 3.6 seconds, so a hero who stands still has about 4.6 seconds in all.
    auto charge = Sounding(std::make_shared<Game::EnemyGoStraightSkillProcess>());
    charge->animWaitTime = 1.0f;
    charge->speed = 2.5f;
    made.charger = AuthoredEnemy(
        "Charger", Body("Enemy_Charger", {0.6f, 0.8f, 0.7f}, {0.7f, 0.2f, 0.2f, 1.0f}, {true, {}}),
        {ProcessSkill("Charger_Charge", kOnce, 9.0f, charge)});

    auto pull = Sounding(std::make_shared<Game::AttrackSkillProcess>());
    pull->castFX = Passing("Fx_Pull", ShapeRenderer::Shape::Disc, glm::vec3(0.9f),
                           {0.6f, 0.3f, 1.0f, 0.5f}, 0.5f);
    pull->attrackDist = 0.3f;
    made.puller = AuthoredEnemy(
        "Puller", Body("Enemy_Puller", {0.5f, 1.0f, 0.5f}, {0.55f, 0.3f, 0.85f, 1.0f}),
        {ProcessSkill("Puller_Pull", 5.0f, 7.0f, pull), shot("Puller_Shot")});

    // The whole escape is one cast: running, turning and going away are timed here. Like the
    // charger it asks for a PhysicsBody, which the other bodies here do without.
    auto flee = std::make_shared<Game::RunSkillProcess>();
    flee->relativeSpeed = 1.5f;
    flee->runAwayTime = 4.0f;
    flee->rotateTime = 1.0f;
    flee->rotateAngle = 60.0f;
    flee->destroyTime = 2.0f;
    made.thief = AuthoredEnemy(
        "Thief", Body("Enemy_Thief", {0.4f, 0.7f, 0.4f}, {0.95f, 0.8f, 0.2f, 1.0f}, {true, {}}),
        {ProcessSkill("Thief_Flee", kOnce, 9.0f, flee)});

    // The disc goes after 2 seconds and the next cast is at least 6 seconds away, so one healer's
    // discs don't pile up. healPerc is a fraction: 0.08 is 8 percent.
    auto heal = Sounding(std::make_shared<Game::HealSkillProcess>());
    heal->castObj = Passing("Fx_Heal", ShapeRenderer::Shape::Disc, glm::vec3(1.0f),
                            {0.3f, 1.0f, 0.4f, 0.5f}, 2.0f);
    heal->healPerc = 0.08f;
    made.healer =
        AuthoredEnemy("Healer", Body("Enemy_Healer", {0.5f, 1.1f, 0.5f}, {0.4f, 0.9f, 0.5f, 1.0f}),
                      {ProcessSkill("Healer_Heal", 6.0f, 12.0f, heal), shot("Healer_Shot")});

    // The dome is given as the skill's castObj, not set on the process as the healer's and
    // roarer's discs are.
    auto shield = Sounding(std::make_shared<Game::ShieldSkillProcess>());
    shield->defenseValue = 4.0f;
    made.shielder = AuthoredEnemy(
        "Shielder", Body("Enemy_Shielder", {0.6f, 1.0f, 0.6f}, {0.5f, 0.6f, 0.7f, 1.0f}),
        {ProcessSkill("Shielder_Shield", kOnce, 12.0f, shield,
                      Engine::ObjectTemplate("Shield_Dome",
                                             [](Engine::SceneObject& root) {
                                                 // Has no AutoDestroy, unlike the Passing effects, so
                                                 // it doesn't end by itself. At 1.1 across and
                                                 // centred 0.5 up, it reaches from just under the
                                                 // ground to 1.05, over the 1.0 high body.
                                                 Shape(root, ShapeRenderer::Shape::Sphere,
                                                       glm::vec3(1.1f), {0.5f, 0.8f, 1.0f, 0.3f},
                                                       glm::vec3(0.0f, 0.5f, 0.0f));
                                             })),
         shot("Shielder_Shot")});

    // The disc's 8 seconds match the duration; keep the two equal or the sign and the effect part
    // ways. With a 12 second cooldown there are about 4 plain seconds between roars. A size factor
    // of 1.3 takes the 0.6 wide body to 0.78.
    auto roar = Sounding(std::make_shared<Game::RaorSkillProcess>());
    roar->castObj = Passing("Fx_Roar", ShapeRenderer::Shape::Disc, glm::vec3(1.2f),
                            {1.0f, 0.4f, 0.1f, 0.5f}, 8.0f);
    roar->duration = 8.0f;
    roar->addMultiplier = 0.5f;
    roar->sizeMultiplier = 1.3f;
    made.roarer =
        AuthoredEnemy("Roarer", Body("Enemy_Roarer", {0.6f, 1.0f, 0.6f}, {0.75f, 0.3f, 0.1f, 1.0f}),
                      {ProcessSkill("Roarer_Roar", 12.0f, 12.0f, roar), shot("Roarer_Shot")});

    // The 2.0 range makes it wait until the hero is almost beside it, and the 1.0 second delay
    // leaves time to see the jump coming.
    auto jump = Sounding(std::make_shared<Skill::JumpSkillProcess>());
    jump->animDelay = 1.0f;
    made.hopper =
        AuthoredEnemy("Hopper", Body("Enemy_Hopper", {0.4f, 0.5f, 0.4f}, {0.3f, 0.75f, 0.3f, 1.0f}),
                      {ProcessSkill("Hopper_Jump", 8.0f, 2.0f, jump)});

    // The name must match the parameter in SleepController's JSON, or the animator never sees it
    // clear and stays in its Sleep state.
    auto wake = std::make_shared<Game::DragonWakeProcess>();
    wake->boolName = "Sleep";
    // The two breaths last as long as their names say, 1.76 and 1.04 seconds. Each box is 3.0 long
    // and shifted by -1.5, so it starts at its origin and reaches 3.0 forward along negative z
    // instead of lying half behind it. The wall's 3.9 seconds outlast both together, 2.8.
    auto breath = Sounding(std::make_shared<Skill::DragonFireBreathSkillProcess>());
    breath->fireBreath_176 = Passing("Fx_Breath176", ShapeRenderer::Shape::Box, {0.6f, 0.4f, 3.0f},
                                     {1.0f, 0.45f, 0.1f, 0.6f}, 1.76f, {0.0f, 0.0f, -1.5f});
    breath->fireBreath_104 = Passing("Fx_Breath104", ShapeRenderer::Shape::Box, {0.8f, 0.4f, 3.0f},
                                     {1.0f, 0.3f, 0.05f, 0.6f}, 1.04f, {0.0f, 0.0f, -1.5f});
    breath->firewall = Passing("Fx_FireWall", ShapeRenderer::Shape::Box, {2.4f, 0.6f, 0.2f},
                               {1.0f, 0.35f, 0.05f, 0.5f}, 3.9f);
    made.wyrm = AuthoredEnemy(
        "Wyrm",
        Body("Enemy_Wyrm", {1.0f, 0.9f, 1.2f}, {0.6f, 0.15f, 0.1f, 1.0f},
             {false,
              [](Engine::SceneObject& root, SimpleMonsterController& wyrm) {
                  // The animator sits on a child, so its scale.y curves work on that child's
                  // transform and leave the root, which carries the solid body, at its own scale.
                  Engine::SceneObject& model = Child(root, "Model", glm::vec3(0.0f));
                  model.AddComponent<Engine::Animator>().SetController(SleepController());
                  // On the front face of the body, half of its 1.2 depth along negative z. It is
                  // set after AddEnemyParts, so this origin is the one that stands.
                  wyrm.m_projectileShootOrigin = &Child(root, "Mouth", {0.0f, 0.6f, -0.6f});
              }}),
        {ProcessSkill("Wyrm_Wake", kOnce, kFarRange, wake),
         ProcessSkill("Wyrm_Breath", 14.0f, 3.0f, breath, {}, true)});

    // Runs while the static in MoveEnemyAssets is still being made, so ControllerEnemyAssets must
    // never call back into MoveEnemyAssets: entering a static's initialiser again is undefined.
    const ControllerEnemyConfigs& c = ControllerEnemyAssets();
    // The three waves have cooldowns of 16, 20 and 24 seconds, so they seldom fall due together:
    // counted from one start, all three meet only after 240 seconds.
    auto attackers = Sounding(std::make_shared<Skill::SummonAttackEnemySkillProcess>());
    auto guards = Sounding(std::make_shared<Skill::SummonDefenseEnemySkillProcess>());
    auto line = Sounding(std::make_shared<Skill::SummonMoveForwardEnemySkillProcess>());
    // The waves are of different types, so the list names their common base; a plain braced list
    // could not deduce one. The raw pointers are only borrowed for the loop, while the shared
    // pointers above own the processes.
    for (Skill::SummonWaveSkillProcess* wave :
         std::initializer_list<Skill::SummonWaveSkillProcess*>{attackers.get(), guards.get(),
                                                               line.get()}) {
        wave->summonFX = Passing("Fx_Summon", ShapeRenderer::Shape::Disc, glm::vec3(0.8f),
                                 {0.7f, 0.3f, 0.9f, 0.5f}, 0.6f);
    }
    made.conjurer = AuthoredEnemy(
        "Conjurer",
        Body<SummonerMonsterController>(
            "Enemy_Conjurer", {0.8f, 1.4f, 0.8f}, {0.35f, 0.2f, 0.55f, 1.0f},
            {false,
             [imp = c.imp, shaman = c.shaman](Engine::SceneObject& root,
                                              SimpleMonsterController& controller) {
                 // An unchecked cast, right only because Body is given SummonerMonsterController
                 // as T just above; the two must change together.
                 auto& boss = static_cast<SummonerMonsterController&>(controller);
                 // Makes a child of the boss and wraps it in a list of one, so each kind of summon
                 // has a single place, and that place moves with the boss.
                 const auto slot = [&root](const char* name, const glm::vec3& at) {
                     return std::vector<Engine::Ref<Engine::SceneObject>>{
                         Engine::Ref<Engine::SceneObject>(&Child(root, name, at))};
                 };
                 // Negative z is the front: shields stand 1.2 ahead, melee 2.0 ahead to one side,
                 // and mid range only 0.6 ahead on the other side.
                 boss.shieldEnemyPos = slot("ShieldSlot", {0.0f, 0.0f, -1.2f});
                 boss.meleeEnemyPos = slot("MeleeSlot", {0.6f, 0.0f, -2.0f});
                 boss.midRangeEnemyPos = slot("MidSlot", {-0.9f, 0.0f, -0.6f});
                 // Shield and melee places both take the imp. The lambda holds its own shared
                 // pointers, so the configs stay alive with the template.
                 boss.shieldEnemyConfig = imp;
                 boss.meleeEnemyConfig = imp;
                 boss.midRangeEnemyConfig = shaman;
             }}),
        {ProcessSkill("Conjure_Attack", 16.0f, 12.0f, attackers),
         ProcessSkill("Conjure_Defense", 20.0f, 12.0f, guards),
         ProcessSkill("Conjure_Line", 24.0f, 9.0f, line),
         ProcessSkill("Conjure_Crazy", 30.0f, 9.0f,
                      Sounding(std::make_shared<Skill::SummonedEnemyCrazySkillProcess>()), {},
                      true)});
    return made;
}

Engine::ObjectTemplate RockTemplate() {
    return Engine::ObjectTemplate("Rock", [](Engine::SceneObject& root) {
        // The collider and the drawn ball are both 1.0 across before this scale, so they stay
        // matched at 0.7 in the world.
        root.GetTransform().SetLocalScale(glm::vec3(0.7f));
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.5f);
        ball.SetTrigger(true);
        root.AddComponent<Engine::PhysicsBody>();
        Shape(root, ShapeRenderer::Shape::Sphere, glm::vec3(1.0f), {0.5f, 0.45f, 0.4f, 1.0f});
        root.AddComponent<Game::RockController>();
        auto& end = root.AddComponent<Game::AutoDestroy>();
        // A limit for rocks that hit nothing: at the speed of 4 set in BuildMoveHazards a rock
        // covers 40 units in this time, far more than the 12 of its starting offset.
        end.destroyTime = 10.0f;
        end.ignoreTimeScale = false;
    });
}

Engine::ObjectTemplate RockHintTemplate() {
    return Engine::ObjectTemplate("RockHint", [](Engine::SceneObject& root) {
        auto& hint = root.AddComponent<Game::RockHintController>();
        // Returns the renderer, not the object, because the controller works on the colours. Alpha
        // starts at 0, so no part shows until the controller raises it.
        const auto part = [&root](const char* name, float z, const glm::vec3& size) {
            Engine::SceneObject& child = Child(root, name, {0.0f, 0.0f, z});
            return Engine::Ref<ShapeRenderer>(
                &Shape(child, ShapeRenderer::Shape::Disc, size, {1.0f, 0.55f, 0.1f, 0.0f}));
        };
        // The arrows are 0.5 apart and lead along positive z to the larger rock icon at 2.1.
        hint.arrow1 = part("Arrow1", 0.4f, glm::vec3(0.3f));
        hint.arrow2 = part("Arrow2", 0.9f, glm::vec3(0.3f));
        hint.arrow3 = part("Arrow3", 1.4f, glm::vec3(0.3f));
        hint.rockIcon = part("RockIcon", 2.1f, glm::vec3(0.55f));
        auto& end = root.AddComponent<Game::AutoDestroy>();
        // Three seconds is also what a rock needs for 12 units at speed 4; look at this value when
        // either of those changes.
        end.destroyTime = 3.0f;
        end.ignoreTimeScale = false;
    });
}

}  // namespace

const MoveEnemyConfigs& MoveEnemyAssets() {
    // Made on the first call and kept to the end of the program, so the reference stays valid.
    static const MoveEnemyConfigs configs = MakeAll();
    return configs;
}

// One process for all callers, and not const: a change made through the returned pointer reaches
// every user of the telegraph.
std::shared_ptr<Skill::BaseSkillProcess> KnightShieldTelegraph() {
    static const auto process = [] {
        auto made = std::make_shared<Skill::BlackKnightShieldAttackSkillProcess>();
        made->aimObj = AimStrip("Aim_KnightShield", 0.5f);
        return made;
    }();
    return process;
}

// Shared in the same way; its strip looks like the shield blow's but has its own key.
std::shared_ptr<Skill::BaseSkillProcess> KnightChopTelegraph() {
    static const auto process = [] {
        auto made = std::make_shared<Skill::BlackKnightStraightChopProcess>();
        made->aimObj = AimStrip("Aim_KnightChop", 0.5f);
        return made;
    }();
    return process;
}

const Engine::ObjectTemplate& RockTrapZoneTemplate() {
    static const Engine::ObjectTemplate zone(kRockTrapZoneKey, [](Engine::SceneObject& root) {
        auto& volume = root.AddComponent<Engine::BoxCollider>();
        // The trigger is 4.0 wide and the drawn strip 2.0, so it reaches 1.0 further on both sides
        // and can't be passed by walking along the strip's edge.
        volume.SetSize(glm::vec3(4.0f, 2.0f, 0.6f));
        volume.SetTrigger(true);
        Shape(root, ShapeRenderer::Shape::Box, {2.0f, 0.03f, 0.6f}, {0.55f, 0.45f, 0.35f, 0.6f});
        root.AddComponent<Game::SummonRockZone>();
    });
    return zone;
}

// Appends without looking for earlier entries, so call it once per area: a second call doubles the
// enemies. An area with any other name is left alone.
void AuthorMoveEnemies(Game::AreaInteractItem& area) {
    const MoveEnemyConfigs& e = MoveEnemyAssets();
    auto& settings = area.enemyList.enemySettingData;
    // Both zone keys need the templates that BuildMoveHazards registers. The rock zone at 22 lies
    // between the watcher at 14 and the thief at 30.
    if (area.name == "Area_Forest_Normal") {
        area.areaZoneItems.push_back({{22.0f}, kRockTrapZoneKey});
        area.areaZoneItems.push_back({{46.0f}, kBrotherTriggerKey});
        settings.push_back(At(14.0f, 0.3f, e.watcher));
        settings.push_back(At(30.0f, -0.3f, e.thief));
    } else if (area.name == "Area_Forest_Wide") {
        settings.push_back(At(11.0f, 0.0f, e.drifter));
        settings.push_back(At(23.0f, -0.4f, e.stalker));
        settings.push_back(At(35.0f, 0.4f, e.puller));
        settings.push_back(At(41.0f, -0.2f, e.hopper));
    } else if (area.name == "Area_Forest_Mix") {
        // AuthorEnemyShots adds to this area and the elite one too. Its enemies stand at 15, 25
        // and 35 here, 3 units behind these; keep such gaps when moving either set.
        settings.push_back(At(12.0f, 0.5f, e.healer));
        settings.push_back(At(22.0f, -0.5f, e.shielder));
        settings.push_back(At(32.0f, 0.3f, e.roarer));
        settings.push_back(At(44.0f, 0.0f, e.conjurer));
    } else if (area.name == "Area_Forest_Elite") {
        settings.push_back(At(9.0f, 0.2f, e.lunger));
        settings.push_back(At(27.0f, -0.4f, e.charger));
        settings.push_back(At(45.0f, 0.8f, e.wyrm));
    }
}

// Run when the scene is set up, before the world places the areas' zones. The rock manager keeps
// the raw run pointer, so the run must outlive it.
void BuildMoveHazards(Engine::Scene& scene, Game::GameManager* run, Game::WorldGenerator& world) {
    auto& rocks = scene.CreateObject("RockManager").AddComponent<Game::RockManager>();
    rocks.gameManager = run;
    rocks.rockTemplate = RockTemplate();
    rocks.rockHintTemplate = RockHintTemplate();
    // Rocks start 12 units off and the negative speed brings them back toward the hero, about 3
    // seconds for one who stands still.
    rocks.createOffset = 12.0f;
    rocks.moveSpeed = -4.0f;
    // Both are fractions: 15 percent to the hero but 50 percent to an enemy, so leading rocks into
    // enemies pays.
    rocks.ToPlayerPercentDmg = 0.15f;
    rocks.ToEnemyPercentDmg = 0.5f;
    // emplace leaves an existing entry in place, so a template already under one of these keys
    // wins over this one.
    world.zoneTemplates.emplace(kRockTrapZoneKey, RockTrapZoneTemplate());
    world.zoneTemplates.emplace(kBrotherTriggerKey, BrotherTriggerTemplate());
}

}  // namespace Quarn::Content
