/*
 * Describes the pets and summoned animals as builders that assemble simple coloured shapes,
 * colliders and behaviour components on a fresh object. The dog, the dragon and its bullet are
 * templates held in function statics, made at the first request and shared from then on. The two
 * summon skills are built the same way and carry their animal's template, so asking for a skill
 * also creates the template it summons. The deployed pets' models take another path: they are put
 * in a registry under string keys and looked up by name.
 */
#include "content/run/pets/PetContent.h"

#include "content/run/SummonSkill.h"
#include "content/run/pets/BattleEffectContent.h"
#include "creatures/skills/SkillConfig.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "run/pets/BasePet.h"
#include "run/summons/Dog.h"
#include "run/summons/Dragon.h"
#include "run/summons/DragonBullet.h"

namespace Quarn::Content {

namespace {

// Shared by the dog's and the dragon's summon skills, as is the base attack below; tuning either
// number moves both animals.
constexpr float kPetFlySpeed = 6.0f;
constexpr float kPetBaseAttack = 15.0f;

// The offset moves the drawn shape alone. A collider on the same root stays centred on the root.
void Shape(Engine::SceneObject& root, Engine::ShapeRenderer::Shape kind, const glm::vec3& size,
           Engine::Color color, const glm::vec3& offset) {
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
    shape.offset = offset;
}

// A ball that reports overlaps without pushing, on a physics body that carries it along.
void TriggerBall(Engine::SceneObject& root, float radius) {
    auto& ball = root.AddComponent<Engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(true);
    root.AddComponent<Engine::PhysicsBody>();
}

// A deployed pet's model: a shape of its colour with the pet component.
Engine::ObjectTemplate::Builder PetModel(Engine::ShapeRenderer::Shape kind, Engine::Color color) {
    // Captured by value, because the builder is used after PetModel has returned.
    return [kind, color](Engine::SceneObject& root) {
        // The shape is 0.35 high and centred at 0.2, so its underside floats 0.025 above the root.
        Shape(root, kind, glm::vec3(0.35f, 0.35f, 0.45f), color, glm::vec3(0.0f, 0.2f, 0.0f));
        root.AddComponent<Game::BasePet>();
    };
}

}  // namespace

const Engine::ObjectTemplate& DogTemplate() {
    // Built at the first call and returned by reference afterwards. The lambda is not run here but
    // when a dog is made from the template, so it must not depend on anything local to a caller.
    static const Engine::ObjectTemplate dog("Dog", [](Engine::SceneObject& root) {
        TriggerBall(root, 0.4f);
        // Half of the 0.3 height equals the 0.15 offset, so the block stands exactly on the root's
        // level.
        Shape(root, Engine::ShapeRenderer::Shape::Box, glm::vec3(0.3f, 0.3f, 0.55f),
              Engine::Color{0.55f, 0.35f, 0.15f, 1.0f}, glm::vec3(0.0f, 0.15f, 0.0f));
        root.AddComponent<Game::Dog>();
    });
    return dog;
}

const Engine::ObjectTemplate& DragonBulletTemplate() {
    static const Engine::ObjectTemplate bullet("DragonBullet", [](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        ball.SetRadius(0.15f);
        ball.SetTrigger(true);
        // The bullet asks for continuous detection, unlike the dog's ball: a small shot in flight
        // could otherwise step past a target between two physics steps.
        ball.SetContinuous(true);
        root.AddComponent<Engine::PhysicsBody>();
        Shape(root, Engine::ShapeRenderer::Shape::Sphere, glm::vec3(0.2f),
              Engine::Color{1.0f, 0.55f, 0.1f, 1.0f}, glm::vec3(0.0f));
        root.AddComponent<Game::DragonBullet>();
    });
    return bullet;
}

const Engine::ObjectTemplate& DragonTemplate() {
    static const Engine::ObjectTemplate dragon("Dragon", [](Engine::SceneObject& root) {
        // The visible body is a child, so bobbing it leaves the root's own position, from which
        // the dragon is steered, untouched.
        Engine::SceneObject& body = root.GetScene().CreateObject("Float", &root);
        Shape(body, Engine::ShapeRenderer::Shape::Box, glm::vec3(0.3f, 0.25f, 0.4f),
              Engine::Color{0.8f, 0.15f, 0.15f, 1.0f}, glm::vec3(0.0f));
        auto& component = root.AddComponent<Game::Dragon>();
        // Points to the child of this very instance. It has to be set inside the builder, since
        // each dragon gets its own body.
        component.floatObj = &body;
        component.bullet = DragonBulletTemplate();
    });
    return dragon;
}

std::shared_ptr<const Skill::SkillConfig> DogSkillConfigAsset() {
    // The config is finished inside the lambda and then published as const, so all holders share
    // one object that they cannot alter through this pointer.
    static const std::shared_ptr<const Skill::SkillConfig> config = [] {
        auto skill = SummonSkill("Dog", Skill::SkillType::PetDog, "Pet_DogCount", 5.0f, 1.0f,
                                 kPetFlySpeed, DogTemplate());
        // SummonSkill takes no attack value, so it is set here, while the config can still be
        // changed.
        skill->baseAtk = kPetBaseAttack;
        return skill;
    }();
    return config;
}

std::shared_ptr<const Skill::SkillConfig> DragonSkillConfigAsset() {
    static const std::shared_ptr<const Skill::SkillConfig> config = [] {
        // Differs from the dog in its type, count key, template and two timing numbers; speed and
        // base attack are the same.
        auto skill = SummonSkill("Dragon", Skill::SkillType::PetDragon, "Pet_DragonCount", 7.0f,
                                 1.5f, kPetFlySpeed, DragonTemplate());
        skill->baseAtk = kPetBaseAttack;
        return skill;
    }();
    return config;
}

// A pet added to the catalogue needs an entry here under the same model key. The dog and the
// dragon have none, because their skills hold their templates directly.
void RegisterPetTemplates(Engine::TemplateRegistry& templates) {
    using Kind = Engine::ShapeRenderer::Shape;
    templates.Register("Pet_Dragonling_Model",
                       PetModel(Kind::Box, Engine::Color{0.9f, 0.3f, 0.2f, 1.0f}));
    templates.Register("Pet_SnowOwl_Model",
                       PetModel(Kind::Sphere, Engine::Color{0.9f, 0.95f, 1.0f, 1.0f}));
    templates.Register("Pet_StormCat_Model",
                       PetModel(Kind::Box, Engine::Color{0.5f, 0.4f, 0.9f, 1.0f}));
    templates.Register("Pet_Pup_Model",
                       PetModel(Kind::Box, Engine::Color{0.8f, 0.6f, 0.35f, 1.0f}));
    templates.Register("Pet_Hedgehog_Model",
                       PetModel(Kind::Sphere, Engine::Color{0.45f, 0.35f, 0.3f, 1.0f}));
    templates.Register("Pet_Fox_Model",
                       PetModel(Kind::Box, Engine::Color{0.95f, 0.5f, 0.15f, 1.0f}));
    RegisterBattleEffectTemplates(templates);
}

}  // namespace Quarn::Content
