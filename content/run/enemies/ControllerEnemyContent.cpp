/*
 * Authors the controller-driven enemies, from the small imp to the bosses, and hands them to the
 * areas and events that use them. MakeAll joins a body template from Body, whose extra step wires
 * the controller to child nodes and effect templates, with a list of skills. The finished set is
 * kept behind ControllerEnemyAssets, so the boss selector and the area functions share the same
 * configuration objects. Order matters inside MakeAll, because the summoner and the soldier refer
 * to the imp and the shaman made before them.
 */
#include "content/run/enemies/ControllerEnemyContent.h"

#include <functional>
#include <string>
#include <vector>

#include "content/run/enemies/RivalAnimator.h"
#include "content/run/enemy_hazards/HazardEnemyContent.h"
#include "content/run/enemy_moves/MoveEnemyContent.h"
#include "content/run/enemy_shots/EnemyShotContent.h"
#include "content/run/world/EnemyContent.h"
#include "content/run_ui/RunPanelTemplates.h"
#include "creatures/enemy/boss/BlackKnightController.h"
#include "creatures/enemy/boss/EnemyAttack.h"
#include "creatures/enemy/boss/SimpleBossController.h"
#include "creatures/enemy/boss/SoldierBossMonsterController.h"
#include "creatures/enemy/controllers/BossWallController.h"
#include "creatures/enemy/controllers/BrotherMonsterController.h"
#include "creatures/enemy/controllers/FollowPlayerWalk.h"
#include "creatures/enemy/controllers/ShamanMonsterController.h"
#include "creatures/skills/SkillConfig.h"
#include "enemy_skills/processes/AimPlayerFireSkillProcess.h"
#include "enemy_skills/processes/SummonEnemySkillProcess.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "run/buffs/BroTriggerDispatcher.h"
#include "run/world/AreaBossSelector.h"
#include "run/world/AreaInteractItem.h"
#include "run/world/EventInteractItem.h"

namespace Quarn::Content {

namespace {

using Creature::Enemy::EnemyConfig;
using Node = Engine::Ref<Engine::SceneObject>;

// Makes one child per offset, all under the same name, and returns them in the order of the
// offsets, so a node is told apart by its index and not by its name.
std::vector<Node> Children(Engine::SceneObject& root, const char* name,
                           std::initializer_list<glm::vec3> offsets) {
    std::vector<Node> made;
    for (const glm::vec3& offset : offsets) {
        made.emplace_back(&Child(root, name, offset));
    }
    return made;
}

// A solid, drawn body with the controller T; extra sets the controller's template fields.
template <class T>
Engine::ObjectTemplate Body(const std::string& key, const glm::vec3& size, Engine::Color color,
                            std::function<void(Engine::SceneObject&, T&)> extra = {}) {
    // Everything is captured by value, since the builder is kept in the template and runs after
    // this call has returned.
    return Engine::ObjectTemplate(key, [size, color, extra](Engine::SceneObject& root) {
        AddSolidBody(root, size, color);
        T& controller = root.AddComponent<T>();
        AddEnemyParts(root, controller);
        // Decided at compile time: controllers outside the SimpleMonsterController family skip
        // this branch, so they need no speedUpFX field. The glow sits 0.2 above the body's height,
        // at 1.0 for the imp's 0.8.
        if constexpr (std::is_base_of_v<Creature::Enemy::SimpleMonsterController, T>) {
            // A glow over the head while enraged.
            Engine::SceneObject& glow =
                Child(root, "SpeedUpFX", glm::vec3(0.0f, size.y + 0.2f, 0.0f));
            auto& ring = glow.AddComponent<Engine::ShapeRenderer>();
            ring.shape = Engine::ShapeRenderer::Shape::Sphere;
            ring.size = glm::vec3(0.25f);
            ring.color = Engine::Color{1.0f, 0.2f, 0.1f, 1.0f};
            // Starts hidden; the controller receives the node itself and can switch it on.
            glow.SetActive(false);
            controller.speedUpFX = &glow;
        }
        // Runs last, so the extra step can look up components already on the root, as the knight's
        // does, and can override fields set before it. An empty function means there is nothing to
        // add.
        if (extra) {
            extra(root, controller);
        }
    });
}

// Wraps a process in a skill with one time-based cooldown. The process is shared rather than
// copied, so a change made to it later through another pointer shows in the skill too.
std::shared_ptr<const Skill::SkillConfig> ProcessSkill(
    const std::string& name, float coolDown, float range,
    std::shared_ptr<Skill::BaseSkillProcess> process, bool initialDisable = false) {
    auto skill = std::make_shared<Skill::SkillConfig>();
    skill->skillName = name;
    skill->atkRange = range;
    skill->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    skill->skillProcess = std::move(process);
    skill->InitialDisable = initialDisable;
    return skill;
}

// A knight's state: no process, the state change does the work.
std::shared_ptr<const Skill::SkillConfig> StateSkill(
    const char* name, float coolDown, float range, float pause,
    std::shared_ptr<Skill::BaseSkillProcess> telegraph = nullptr) {
    auto skill = std::make_shared<Skill::SkillConfig>();
    // Stays null when no telegraph is passed, as for the knight's walk; his shield and straight
    // attacks each bring one.
    skill->skillProcess = std::move(telegraph);
    skill->skillName = name;
    skill->atkRange = range;
    skill->animPlayOtherCoolDown = pause;
    skill->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    return skill;
}

Engine::ObjectTemplate AttackVolume(const std::string& key, float radius, Engine::Color color) {
    return Engine::ObjectTemplate(key, [radius, color](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(radius);
        ball.SetTrigger(true);
        auto& shape = root.AddComponent<Engine::ShapeRenderer>();
        shape.shape = Engine::ShapeRenderer::Shape::Sphere;
        // Drawn as a flat disc as wide as the collider: radius 1.2 gives 2.4 across and 0.05 high.
        // The collider remains a full ball, so it reaches higher than the picture suggests.
        shape.size = glm::vec3(radius * 2.0f, 0.05f, radius * 2.0f);
        shape.color = color;
        root.AddComponent<Creature::Enemy::EnemyAttack>().attackCollider = &ball;
    });
}

// Builds the whole set in dependency order: shot skills first, then the imp and the shaman, then
// the bosses that summon them.
ControllerEnemyConfigs MakeAll() {
    using namespace Creature::Enemy;
    const auto impShot = EnemyShotSkill("Imp_Shot", 1, 2.0f, 7.0f, 0.8f, 7.0f);
    const auto shamanFan = EnemyShotSkill("Shaman_Fan", 2, 3.0f, 9.0f, 0.7f, 5.0f);
    const auto heavy = EnemyShotSkill("Boss_HeavyShot", 1, 3.5f, 8.0f, 2.0f, 4.5f);
    // One fan skill object serves both the summoner and the soldier, so tuning it here changes
    // both bosses.
    const auto fan = EnemyShotSkill("Boss_FanShot", 3, 3.0f, 9.0f, 0.8f, 5.0f);
    ControllerEnemyConfigs made;
    made.imp = AuthoredEnemy("Imp",
                             Body<SimpleMonsterController>("Enemy_Imp", {0.45f, 0.8f, 0.45f},
                                                           {0.9f, 0.35f, 0.25f, 1.0f}),
                             {impShot});
    made.shaman = AuthoredEnemy("Shaman",
                                Body<ShamanMonsterController>(
                                    "Enemy_Shaman", {0.55f, 1.3f, 0.55f}, {0.3f, 0.5f, 0.9f, 1.0f},
                                    [](Engine::SceneObject& root, ShamanMonsterController& shaman) {
                                        // Two origins, mirrored 0.35 to either side of the body
                                        // and just above its height of 1.3.
                                        shaman.projectileOrigins =
                                            Children(root, "StaffHead",
                                                     {{-0.35f, 1.4f, 0.0f}, {0.35f, 1.4f, 0.0f}});
                                    }),
                                {shamanFan, HomingOrbSkill()});
    // The wall has no skills; its only extra is the effect template for its destruction.
    made.bossWall = AuthoredEnemy(
        "BossWall",
        Body<BossWallController>(
            "Enemy_BossWall", {4.0f, 2.0f, 0.3f}, {0.45f, 0.4f, 0.4f, 1.0f},
            [](Engine::SceneObject&, BossWallController& wall) {
                wall.destroyFX = AttackVolume("BossWall_Break", 1.2f, {0.6f, 0.55f, 0.5f, 0.6f});
            }),
        {});
    // The aimed fire plays no shot sound of its own: the rival's fire pose sounds it.
    auto rivalFire = AimedFireProcess();
    made.brother =
        AuthoredEnemy("Brother",
                      Body<BrotherMonsterController>(
                          "Enemy_Brother", {0.5f, 1.1f, 0.5f}, {0.2f, 0.8f, 0.8f, 1.0f},
                          [](Engine::SceneObject& root, BrotherMonsterController& rival) {
                              root.AddComponent<FollowPlayerWalk>();
                              AddRivalAnimator(root, rival);
                          }),
                      {TimedSkill(kRivalFireSkill, rivalFire, {}, 2.5f, 6.0f, 6.0f, 0.5f)});

    auto wave = Sounding(std::make_shared<Skill::SummonAllEnemySkillProcess>());
    // Set while the pointer still has the concrete process type; ProcessSkill takes it as the base
    // type, where a caller could no longer reach this field without a cast.
    wave->summonFX = AttackVolume("Summon_Glow", 0.4f, {0.7f, 0.3f, 0.9f, 0.5f});
    const auto summonAll = ProcessSkill("Summon_All", 14.0f, 12.0f, wave);
    // The closing true sets InitialDisable, so the enrage skill begins switched off, while the
    // summoning skill keeps the default and is available from the start.
    const auto enrage =
        ProcessSkill("Summon_Crazy", 20.0f, 12.0f,
                     Sounding(std::make_shared<Skill::SummonedEnemyCrazySkillProcess>()), true);
    // Shared by both summoning bosses; the soldier's controller can be passed because it converts
    // to SummonerMonsterController. The two configurations are captured as shared pointers by
    // value, so they remain valid when a boss is built after MakeAll has returned.
    const auto slots = [imp = made.imp, shaman = made.shaman](Engine::SceneObject& root,
                                                              SummonerMonsterController& boss) {
        // Along the boss's local z, the melee slots lie furthest out at -2.4, the shield slot at
        // -1.6 and the mid-range pair at -1.0, on the same side as the soldier's projectile
        // origins; the long-range slot is behind, at 1.2.
        boss.shieldEnemyPos = Children(root, "ShieldSlot", {{0.0f, 0.0f, -1.6f}});
        boss.meleeEnemyPos =
            Children(root, "MeleeSlot", {{-0.8f, 0.0f, -2.4f}, {0.8f, 0.0f, -2.4f}});
        boss.midRangeEnemyPos =
            Children(root, "MidSlot", {{-1.4f, 0.0f, -1.0f}, {1.4f, 0.0f, -1.0f}});
        boss.longRangeEnemyPos = Children(root, "LongSlot", {{0.0f, 0.0f, 1.2f}});
        // Two enemy kinds cover four roles: imps take the shield and melee slots, shamans the mid
        // and long-range ones.
        boss.shieldEnemyConfig = imp;
        boss.meleeEnemyConfig = imp;
        boss.midRangeEnemyConfig = shaman;
        boss.longRangeEnemyConfig = shaman;
    };
    made.summoner =
        AuthoredEnemy("Summoner",
                      Body<SummonerMonsterController>("Boss_Summoner", {1.1f, 1.9f, 1.1f},
                                                      {0.5f, 0.2f, 0.7f, 1.0f}, slots),
                      {summonAll, enrage, fan});
    // The same object as the first entry in the skill list, not a copy, so the ultimate and the
    // listed skill share one set of values.
    made.summoner->UltimateSkill = summonAll;
    made.soldier = AuthoredEnemy(
        "SoldierBoss",
        Body<SoldierBossMonsterController>(
            "Boss_Soldier", {1.2f, 2.0f, 1.0f}, {0.55f, 0.55f, 0.3f, 1.0f},
            [slots](Engine::SceneObject& root, SoldierBossMonsterController& boss) {
                slots(root, boss);
                boss.StraightProjectileOrigin = &Child(root, "StraightOrigin", {0.4f, 1.2f, -0.6f});
                boss.HeavyProjectileOrigin = &Child(root, "HeavyOrigin", {0.0f, 1.8f, -0.6f});
                boss.DoubleProjectileOrigin =
                    Children(root, "DoubleOrigin", {{-0.6f, 1.0f, -0.5f}, {0.6f, 1.0f, -0.5f}});
                // Must follow the creation of the straight origin, which it copies as the starting
                // choice; set earlier, it would refer to no node.
                boss.m_projectileShootOrigin = boss.StraightProjectileOrigin;
            }),
        {summonAll, heavy, fan});
    made.soldier->UltimateSkill = summonAll;
    // The knight's skills take their names from the controller's own State_ constants, which ties
    // each skill to a state without repeating the text here.
    made.blackKnight = AuthoredEnemy(
        "BlackKnight",
        Body<BlackKnight::BlackKnightController>(
            "Boss_BlackKnight", {1.0f, 2.1f, 1.0f}, {0.15f, 0.15f, 0.2f, 1.0f},
            [](Engine::SceneObject& root, BlackKnight::BlackKnightController& knight) {
                // Called only while this builder runs, so holding root by reference is enough.
                // Each volume is a trigger on its own child node, separate from the body's
                // collider.
                const auto volume = [&root](const char* name, const glm::vec3& offset,
                                            const glm::vec3& size) {
                    auto& box = Child(root, name, offset).AddComponent<Engine::BoxCollider>();
                    box.SetSize(size);
                    box.SetTrigger(true);
                    return &box;
                };
                // Looked up rather than created: it relies on Body having given the root its solid
                // body before this step.
                knight.bodyCollider = root.GetComponent<Engine::BoxCollider>();
                knight.shieldCollider = volume("Shield", {0.0f, 1.0f, -0.7f}, {1.2f, 1.6f, 0.2f});
                // Centred at -1.4 and 1.2 long, the axe volume spans z -2.0 to -0.8, starting
                // where the shield volume, -0.8 to -0.6, ends.
                knight.axeCollider = volume("Axe", {0.0f, 1.0f, -1.4f}, {0.4f, 0.4f, 1.2f});
            }),
        {StateSkill(BlackKnight::BlackKnightController::State_ShieldAttack, 4.0f, 3.0f, 1.0f,
                    KnightShieldTelegraph()),
         StateSkill(BlackKnight::BlackKnightController::State_StraightAttack, 5.0f, 4.0f, 1.3f,
                    KnightChopTelegraph()),
         StateSkill(BlackKnight::BlackKnightController::State_Walk, 3.0f, 12.0f, 0.5f)});
    made.naga = AuthoredEnemy(
        "Naga",
        Body<SimpleBossController>(
            "Boss_Naga", {1.1f, 1.8f, 1.1f}, {0.2f, 0.6f, 0.45f, 1.0f},
            [](Engine::SceneObject&, SimpleBossController& boss) {
                // With an empty skill list, the naga gets its attacks from these controller fields
                // instead. The explosion's disc is 1.8 across and the rain's 3.2, twice their
                // radii.
                boss.attackRange = 6.0f;
                boss.explosionAttack =
                    AttackVolume("Naga_Explosion", 0.9f, {1.0f, 0.5f, 0.1f, 0.5f});
                boss.rainAttack = AttackVolume("Naga_Rain", 1.6f, {0.3f, 0.5f, 1.0f, 0.4f});
            }),
        {});
    return made;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so callers may hold the reference,
// and each configuration exists once.
const ControllerEnemyConfigs& ControllerEnemyAssets() {
    static const ControllerEnemyConfigs configs = MakeAll();
    return configs;
}

std::shared_ptr<const Game::AreaBossSelector> ControllerBossSelector() {
    static const auto selector = [] {
        const ControllerEnemyConfigs& c = ControllerEnemyAssets();
        auto made = std::make_shared<Game::AreaBossSelector>();
        made->useLevelToshift = true;
        // The warlord comes from the general enemy set; the other four are the bosses made here,
        // sharing their configurations instead of copying them.
        made->bossDataBase = {EnemyConfigAssets().warlord, c.summoner, c.soldier, c.blackKnight,
                              c.naga};
        return made;
    }();
    return selector;
}

// Areas are matched by exact name and others are left untouched. Entries are appended to whatever
// the box already holds, so a second call on the same area would list these enemies twice.
void AuthorControllerEnemies(Game::AreaInteractItem& area) {
    const ControllerEnemyConfigs& c = ControllerEnemyAssets();
    auto& box = area.enemyList.randomEnemyBox;
    if (area.name == "Area_Forest_Mix") {
        box.push_back(c.imp);
        box.push_back(c.shaman);
    } else if (area.name == "Area_Forest_Wide") {
        box.push_back(c.imp);
    }
}

// Only the two named events change: one receives the selector, the other the wall. Both are plain
// assignments, so repeating the call gives the same result.
void AuthorControllerBosses(Game::EventInteractItem& area) {
    if (area.name == "Event_BossNormal") {
        area.bossSelector = ControllerBossSelector();
    } else if (area.name == "Event_BossLevel") {
        area.bossWall = ControllerEnemyAssets().bossWall;
    }
}

const Engine::ObjectTemplate& BrotherTriggerTemplate() {
    static const Engine::ObjectTemplate trigger("BrotherTrigger", [](Engine::SceneObject& root) {
        // Only a trigger volume, 4 wide and 0.4 deep, with no renderer added, so this template
        // draws nothing itself.
        auto& volume = root.AddComponent<Engine::BoxCollider>();
        volume.SetSize(glm::vec3(4.0f, 2.0f, 0.4f));
        volume.SetTrigger(true);
        root.AddComponent<Game::BroTriggerDispatcher>();
    });
    return trigger;
}

}  // namespace Quarn::Content
