#include "content/run/HeroContent.h"

#include "creatures/hero/BaseHero.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/anim/Animator.h"
#include "run/weapons/BasicArrow.h"

namespace Quarn::Content {

namespace {

// A shaded block of that size and colour on the object.
void Body(Engine::SceneObject& root, const glm::vec3& size, Engine::Color color,
          const glm::vec3& offset = glm::vec3(0.0f)) {
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = Engine::ShapeRenderer::Shape::Box;
    shape.size = size;
    shape.color = color;
    shape.offset = offset;
}

// A shot: a small continuous trigger ball carried by its body, drawn as a long thin block.
template <class Arrow>
void BuildShot(Engine::SceneObject& root, float radius, const glm::vec3& size,
               Engine::Color color) {
    auto& ball = root.AddComponent<Engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(true);
    ball.SetContinuous(true);
    root.AddComponent<Engine::PhysicsBody>();
    root.AddComponent<Arrow>();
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

        auto sword = std::make_shared<Skill::SkillConfig>();
        sword->skillName = "FlySword";
        sword->skillType = Skill::SkillType::SkillAttack;
        sword->summonCountName = "Skill_UnitCount";
        sword->flySpeed = 8.0f;
        sword->atkRange = 6.0f;

        auto hero = std::make_shared<Creature::Hero::HeroConfig>();
        hero->ID = "Hero";
        hero->MaxHealth = 200;
        hero->Attack = 20;
        hero->Skills = {attack, sword};
        hero->AssetRefPrefab3D = HeroTemplate();
        return hero;
    }();
    return config;
}

const Engine::ObjectTemplate& HeroTemplate() {
    static const Engine::ObjectTemplate hero("Hero", [](Engine::SceneObject& root) {
        auto& feel = root.AddComponent<Engine::SphereCollider>();
        feel.SetRadius(0.45f);
        feel.SetTrigger(true);
        root.AddComponent<Engine::PhysicsBody>();
        Body(root, glm::vec3(0.6f, 1.6f, 0.6f), Engine::Color{0.2f, 0.5f, 1.0f, 1.0f},
             glm::vec3(0.0f, 0.8f, 0.0f));
        // The hero node runs only while it finds the hero's animator (no clips yet: it keeps
        // the walk and attack parameters for when there are).
        root.AddComponent<Engine::Animator>();
        auto& heroComponent = root.AddComponent<Game::BaseHero>();
        heroComponent.bigArrowPrefab = BigArrowTemplate();
    });
    return hero;
}

}  // namespace Quarn::Content
