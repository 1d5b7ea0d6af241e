/*
 * Defines the run's weapons: the two flying swords, the axe, their hit and catch effects, and the
 * skills that throw the axe or strengthen arrows and swords for a while. Objects are templates
 * whose builders add colliders, shapes and behaviour and wire those parts to each other; skills
 * are shared configs, each holding the process that does its work. Everything sits in function
 * statics created on first use, and one item fetches the next through its accessor, so no set-up
 * order is needed: the axe skill asks for the axe, and building an axe asks for its drop point and
 * catch effect.
 */
#include "content/run/weapons/WeaponContent.h"

#include <cctype>
#include <string>
#include <vector>

#include "creatures/skills/SkillConfig.h"
#include "creatures/skills/axe/AxeSkill.h"
#include "creatures/skills/axe/AxeThrowProcess.h"
#include "creatures/skills/upgrade/AddAbilitySkillProcess.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "creatures/skills/upgrade/PassiveSkillName.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/fx/ParticleSystem.h"
#include "engine/render/fx/SpriteRenderer.h"
#include "run/pools/AutoDestroy.h"
#include "run/weapons/AxeProjectile.h"
#include "run/weapons/FlySword.h"
#include "run/weapons/FlySwordDisplay.h"

namespace Quarn::Content {

namespace {

void Shape(Engine::SceneObject& object, Engine::ShapeRenderer::Shape shape, const glm::vec3& size,
           Engine::Color color) {
    auto& renderer = object.AddComponent<Engine::ShapeRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.color = color;
}

// A sword of that kind: the strike ball on the root, the floating blade as a child carrying
// the cooldown fill, and the charge particles with the thunder glow beside it.
template <class Sword>
void BuildSword(Engine::SceneObject& root, float radius, const glm::vec3& bladeSize,
                Engine::Color color) {
    // The strike radius is passed separately from the blade's size, so what the sword hits and
    // what it shows are tuned apart.
    auto& ball = root.AddComponent<Engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(true);
    root.AddComponent<Engine::PhysicsBody>();
    // Created before the blade's helpers, because both of them are given a pointer to it.
    Sword& sword = root.AddComponent<Sword>();
    sword.hitFX = SwordHitFxTemplate();

    // The blade is a child so that its floating does not carry the strike ball on the root with
    // it.
    Engine::SceneObject& blade = root.GetWorld().CreateObject("Blade", &root);
    Shape(blade, Engine::ShapeRenderer::Shape::Box, bladeSize, color);
    auto& fill = blade.AddComponent<Engine::SpriteRenderer>();
    // The blade lies along z and is thin in y, so the flat fill takes x and z: 0.05 by 0.45 for
    // the ordinary sword.
    fill.SetSize(glm::vec2(bladeSize.x, bladeSize.z));
    sword.floatObj = &blade;
    auto& shower = blade.AddComponent<Game::FlySwordCDShower>();
    shower.handler = &sword;
    shower.swordRenderer = &fill;

    // Hung under the blade, so the glow follows its floating. Its size is twice the strike radius:
    // 0.4 for the ordinary sword and 0.7 for the big one.
    Engine::SceneObject& glow = root.GetWorld().CreateObject("ThunderGlow", &blade);
    Shape(glow, Engine::ShapeRenderer::Shape::Sphere, glm::vec3(radius * 2.0f),
          Engine::Color{0.6f, 0.8f, 1.0f, 0.5f});
    // Starts switched off, so a newly built sword shows no glow. The charge controller receives it
    // below as FXObj.
    glow.SetActive(false);
    // The particle system has to exist before the charge controller is wired, as the controller
    // keeps a pointer to it.
    auto& particles = blade.AddComponent<Engine::ParticleSystem>();
    auto& charge = blade.AddComponent<Game::FlySwordChargeFXController>();
    charge.flySword = &sword;
    charge.FXObj = &glow;
    charge.ps = &particles;
}

// One upgrade skill: an active skill whose process grants timed buffs under its own source.
std::shared_ptr<Skill::SkillConfig> Upgrade(const char* name, float coolDown, float time,
                                            std::vector<Game::AbilityBuffData> buffs) {
    // The name serves three purposes: the source of the buffs, the skill's name and, in lower
    // case, the end of the icon path. Renaming an upgrade therefore changes which icon it asks
    // for.
    auto process = std::make_shared<Skill::AddAbilitySkillProcess>();
    process->buffDatas = std::move(buffs);
    // The buffs' lifetime is separate from the cooldown. As authored, each upgrade lasts 8 against
    // a cooldown of 20 or 25, so the buffs lapse before the skill is ready again.
    process->buffExistTime = time;
    process->buffSourceName = name;
    process->forceShowTempBuff = true;
    auto config = std::make_shared<Skill::SkillConfig>();
    config->skillName = name;
    config->skillType = Skill::SkillType::ActiveSkill;
    // The upgrade is not cast by itself when its cooldown ends.
    config->IsAutoCast = false;
    // The face of the chain that grants it ("scrolls/weapon_multiarrow").
    config->icon = "scrolls/weapon_";
    // Name must be a valid, terminated string. The cast to unsigned char is needed because
    // std::tolower is undefined for negative values, which a plain char can hold.
    for (const char* c = name; *c != '\0'; ++c) {
        config->icon += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    }
    config->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    // Ownership of the process passes to the config here, so its fields must be filled in before
    // this line.
    config->skillProcess = std::move(process);
    return config;
}

}  // namespace

// Shared by both kinds of sword, since BuildSword sets it for either.
const Engine::ObjectTemplate& SwordHitFxTemplate() {
    static const Engine::ObjectTemplate fx("SwordHitFx", [](Engine::SceneObject& root) {
        Shape(root, Engine::ShapeRenderer::Shape::Sphere, glm::vec3(0.35f),
              Engine::Color{0.8f, 0.95f, 1.0f, 0.8f});
        auto& end = root.AddComponent<Game::AutoDestroy>();
        // A short life, so flashes from quick hits do not pile up. It counts in game time and so
        // stretches when the game slows.
        end.destroyTime = 0.3f;
        end.ignoreTimeScale = false;
    });
    return fx;
}

// Also used by the pets' shots, so it is more than the arrows' own effect.
const Engine::ObjectTemplate& ArrowHitFxTemplate() {
    static const Engine::ObjectTemplate fx("ArrowHitFx", [](Engine::SceneObject& root) {
        Shape(root, Engine::ShapeRenderer::Shape::Sphere, glm::vec3(0.25f),
              Engine::Color{1.0f, 0.9f, 0.5f, 0.8f});
        auto& end = root.AddComponent<Game::AutoDestroy>();
        end.destroyTime = 0.3f;
        end.ignoreTimeScale = false;
    });
    return fx;
}

const Engine::ObjectTemplate& FlySwordTemplate() {
    static const Engine::ObjectTemplate sword("FlySword", [](Engine::SceneObject& root) {
        // The template argument picks the behaviour component; the rest of the assembly is the
        // same for both swords.
        BuildSword<Game::FlySword>(root, 0.2f, glm::vec3(0.05f, 0.05f, 0.45f),
                                   Engine::Color{0.75f, 0.85f, 0.95f, 1.0f});
    });
    return sword;
}

const Engine::ObjectTemplate& BigFlySwordTemplate() {
    static const Engine::ObjectTemplate sword("BigFlySword", [](Engine::SceneObject& root) {
        // The blade is twice the ordinary one in each direction, but the strike radius grows from
        // 0.2 to 0.35, which is less than double.
        BuildSword<Game::BigFlySword>(root, 0.35f, glm::vec3(0.1f, 0.1f, 0.9f),
                                      Engine::Color{1.0f, 0.8f, 0.3f, 1.0f});
    });
    return sword;
}

const Engine::ObjectTemplate& AxeDropPointTemplate() {
    static const Engine::ObjectTemplate point("AxeDropPoint", [](Engine::SceneObject& root) {
        Shape(root, Engine::ShapeRenderer::Shape::Disc, glm::vec3(0.5f),
              Engine::Color{1.0f, 0.9f, 0.5f, 0.6f});
        auto& outline = root.AddComponent<Engine::SpriteRenderer>();
        // The outline is the same 0.5 across as the disc, so the two sizes should be changed
        // together.
        outline.SetSize(glm::vec2(0.5f));
        // The drop point keeps a pointer to the outline on its own object, which is why the sprite
        // is added first.
        root.AddComponent<Game::AxeDropPoint>().outline = &outline;
    });
    return point;
}

const Engine::ObjectTemplate& AxeCatchFxTemplate() {
    static const Engine::ObjectTemplate fx("AxeCatchFx", [](Engine::SceneObject& root) {
        Shape(root, Engine::ShapeRenderer::Shape::Disc, glm::vec3(0.7f),
              Engine::Color{1.0f, 0.85f, 0.45f, 0.7f});
        auto& end = root.AddComponent<Game::AutoDestroy>();
        // Slightly longer than the 0.3 of the hit flashes, and also counted in game time.
        end.destroyTime = 0.35f;
        end.ignoreTimeScale = false;
    });
    return fx;
}

const Engine::ObjectTemplate& AxeTemplate() {
    static const Engine::ObjectTemplate axe("Axe", [](Engine::SceneObject& root) {
        // The axe's parts all sit on the root, unlike the sword's, so the drawn axe and its strike
        // ball move as one.
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.2f);
        ball.SetTrigger(true);
        root.AddComponent<Engine::PhysicsBody>();
        Shape(root, Engine::ShapeRenderer::Shape::Box, glm::vec3(0.3f, 0.3f, 0.08f),
              Engine::Color{0.6f, 0.4f, 0.25f, 1.0f});
        auto& projectile = root.AddComponent<Game::AxeProjectile>();
        // The flight is tuned here on the template, so these values apply to each axe made from
        // it.
        projectile.speedForward = 5.0f;
        projectile.backToPlayerTime = 1.0f;
        projectile.gravity = 9.8f;
        projectile.frontOffset = glm::vec3(0.0f, 0.0f, 0.2f);
        projectile.ditherRadius = 0.25f;
        projectile.recycleDist = 3.0f;
        projectile.stopHeightOffset = 0.5f;
        // The axe holds templates, not objects: the hint and the catch effect are made from them
        // when they are needed. Their templates are created at the latest when the first axe is
        // built.
        projectile.dropHint = AxeDropPointTemplate();
        projectile.catchFX = AxeCatchFxTemplate();
        root.AddComponent<Game::AxeFlightAnimation>().flyOutTime = 0.4f;
    });
    return axe;
}

std::shared_ptr<const Skill::SkillConfig> AxeSkillConfigAsset() {
    static const std::shared_ptr<const Skill::SkillConfig> config = [] {
        auto process = std::make_shared<Skill::AxeThrowProcess>();
        // The process is given its axe before it is moved into the config, so a finished skill has
        // something to throw.
        process->axeTemplate = AxeTemplate();
        auto axe = std::make_shared<Skill::AxeSkillConfig>();
        axe->skillName = "Axe";
        axe->skillType = Skill::SkillType::SkillAttack;
        // One cooldown entry, counted in time: 2.0 between throws, before anything else alters it.
        axe->CoolDownList = {{Skill::SkillCDType::Time, 2.0f}};
        axe->skillProcess = std::move(process);
        return axe;
    }();
    return config;
}

// The container is built once and handed out as const, so runs share the same upgrade configs and
// must keep their own progress elsewhere.
std::shared_ptr<const Skill::PassiveSkillContainer> UpgradeSkillContainer() {
    static const std::shared_ptr<const Skill::PassiveSkillContainer> container = [] {
        using Name = Skill::PassiveSkillName;
        auto skills = std::make_shared<Skill::PassiveSkillContainer>();
        // Each row gives name, cooldown, duration and the buffs. The first three raise
        // "NormalAtk_" values for the arrows, the last three "Skill_" values for the swords. For
        // example, MultiArrow adds 2 to "NormalAtk_UnitCount" for 8 and then waits on a cooldown
        // of 20. The value keys are plain strings, so a misspelt one would still compile.
        skills->skillConfigs = {
            Upgrade(Name::MultiArrow, 20.0f, 8.0f, {{"NormalAtk_UnitCount", 2.0f}}),
            Upgrade(Name::BigArrow, 20.0f, 8.0f, {{"NormalAtk_BigArrowAtkCoef", 1.0f}}),
            Upgrade(Name::ThunderArrow, 25.0f, 8.0f, {{"NormalAtk_ThunderAtkTimes", 1.0f}}),
            Upgrade(Name::MultiSword, 20.0f, 8.0f, {{"Skill_UnitCount", 2.0f}}),
            Upgrade(Name::BigFlySword, 25.0f, 8.0f, {{"Skill_BigSwordUnitCount", 1.0f}}),
            Upgrade(Name::ThunderSword, 25.0f, 8.0f, {{"Skill_ThunderSwordThunderRate", 0.5f}}),
        };
        return skills;
    }();
    return container;
}

}  // namespace Quarn::Content
