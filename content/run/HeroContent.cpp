#include "content/run/HeroContent.h"

#include "content/run/SummonSkill.h"
#include "content/run/pets/PetContent.h"
#include "content/run/weapons/WeaponContent.h"
#include "creatures/hero/BaseHero.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "run/weapons/BasicArrow.h"

namespace Quarn::Content {

namespace {

constexpr float kSwordFlySpeed = 8.0f;

// A shaded block of that size and colour on the object.
void Body(Engine::SceneObject& root, const glm::vec3& size, Engine::Color color,
          const glm::vec3& offset = glm::vec3(0.0f)) {
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = Engine::ShapeRenderer::Shape::Box;
    shape.size = size;
    shape.color = color;
    shape.offset = offset;
}

// The hero's shots fly in volleys along one line: on a layer of their own that passes through
// itself, they touch what they are shot at and not each other.
constexpr int kHeroShotLayer = 9;

int HeroShotLayer() {
    if (Engine::PhysicsLayers::NameOf(kHeroShotLayer).empty()) {
        Engine::PhysicsLayers::SetName(kHeroShotLayer, "HeroShot");
    }
    Engine::PhysicsLayers::IgnoreLayerCollision(kHeroShotLayer, kHeroShotLayer);
    return kHeroShotLayer;
}

// A shot: a small continuous trigger ball carried by its body, drawn as a long thin block.
template <class Arrow>
void BuildShot(Engine::SceneObject& root, float radius, const glm::vec3& size,
               Engine::Color color) {
    root.SetLayer(HeroShotLayer());
    auto& ball = root.AddComponent<Engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(true);
    ball.SetContinuous(true);
    root.AddComponent<Engine::PhysicsBody>();
    root.AddComponent<Arrow>().hitFX = ArrowHitFxTemplate();
    Body(root, size, color);
}

}  // namespace

const Engine::ObjectTemplate& ArrowTemplate() {
    static const Engine::ObjectTemplate arrow("Arrow", [](Engine::SceneObject& root) {
        BuildShot<Game::BasicArrow>(root, 0.1f, glm::vec3(0.06f, 0.06f, 0.6f),
                                    Engine::Color{1.0f, 0.85f, 0.2f, 1.0f});
    });
    return arrow;
}

const Engine::ObjectTemplate& BigArrowTemplate() {
    static const Engine::ObjectTemplate bigArrow("BigArrow", [](Engine::SceneObject& root) {
        BuildShot<Game::BigArrow>(root, 0.3f, glm::vec3(0.2f, 0.2f, 1.2f),
                                  Engine::Color{1.0f, 0.45f, 0.1f, 1.0f});
    });
    return bigArrow;
}

std::shared_ptr<const Creature::Hero::HeroConfig> HeroConfigAsset() {
    static const std::shared_ptr<const Creature::Hero::HeroConfig> config = [] {
        auto attack = std::make_shared<Skill::SkillConfig>();
        attack->skillName = "NormalAttack";
        attack->skillType = Skill::SkillType::NormalAttack;
        attack->aimType = Skill::AimType::AttackTarget;
        attack->castObj = ArrowTemplate();
        attack->flySpeed = 10.0f;
        attack->atkRange = 30.0f;
        attack->anitmatorCondition = "Attack";
        attack->CoolDownList = {{Skill::SkillCDType::Time, 1.0f}};

        auto sword = SummonSkill("FlySword", Skill::SkillType::SkillAttack, "Skill_UnitCount",
                                 10.0f, 1.5f, kSwordFlySpeed, FlySwordTemplate());
        auto bigSword =
            SummonSkill("BigSword", Skill::SkillType::BigSword, "Skill_BigSwordUnitCount", 8.0f,
                        2.5f, kSwordFlySpeed, BigFlySwordTemplate());

        auto hero = std::make_shared<Creature::Hero::HeroConfig>();
        hero->ID = "Hero";
        hero->MaxHealth = 200;
        hero->Attack = 20;
        // Every summon skill is carried; the sheet's count of each decides how many it keeps
        // (none of the dog and the dragon until a pet gives them).
        hero->Skills = {attack, sword, bigSword, DogSkillConfigAsset(), DragonSkillConfigAsset()};
        hero->AssetRefPrefab3D = HeroTemplate();
        return hero;
    }();
    return config;
}

std::shared_ptr<const Creature::Hero::HeroTable> HeroTableAsset() {
    static const std::shared_ptr<const Creature::Hero::HeroTable> table = [] {
        auto debugHero = std::make_shared<Creature::Hero::HeroConfig>(*HeroConfigAsset());
        debugHero->ID = "DebugHero";
        debugHero->Skills.push_back(AxeSkillConfigAsset());
        auto made = std::make_shared<Creature::Hero::HeroTable>();
        made->heroConfigs.push_back({Creature::Hero::HeroType::DebugHero, std::move(debugHero)});
        return made;
    }();
    return table;
}

const Engine::ObjectTemplate& HeroTemplate() {
    static const Engine::ObjectTemplate hero("Hero", [](Engine::SceneObject& root) {
        auto& feel = root.AddComponent<Engine::SphereCollider>();
        feel.SetRadius(0.45f);
        feel.SetTrigger(true);
        root.AddComponent<Engine::PhysicsBody>();
        // Small enough that the follow camera, 1.8 behind and 1.6 up, sees the lane past it.
        Body(root, glm::vec3(0.35f, 0.7f, 0.35f), Engine::Color{0.2f, 0.5f, 1.0f, 1.0f},
             glm::vec3(0.0f, 0.35f, 0.0f));
        // The hero node runs only while it finds the hero's animator (no clips yet: it keeps
        // the walk and attack parameters for when there are).
        root.AddComponent<Engine::Animator>();
        auto& heroComponent = root.AddComponent<Game::BaseHero>();
        heroComponent.bigArrowPrefab = BigArrowTemplate();
        heroComponent.activeSkillContainer = UpgradeSkillContainer();
    });
    return hero;
}

}  // namespace Quarn::Content
