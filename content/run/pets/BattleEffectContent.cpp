// The objects the battle scrolls of pets and the rebound scrolls show.
#include "content/run/pets/BattleEffectContent.h"

#include "content/run/weapons/WeaponContent.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/ShapeRenderer.h"
#include "run/pools/AutoDestroy.h"
#include "run/weapons/PetProjectile.h"

namespace Quarn::Content {

namespace {

using Kind = Engine::ShapeRenderer::Shape;

// The renderer goes on the root itself, with no child node, so the drawn shape shares the position
// of whatever collider or timer that root carries.
void Shape(Engine::SceneObject& root, Kind kind, const glm::vec3& size, Engine::Color color) {
    auto& shape = root.AddComponent<Engine::ShapeRenderer>();
    shape.shape = kind;
    shape.size = size;
    shape.color = color;
}

// A pet's shot: a continuous trigger ball carried by its body, drawn in the pet's colour.
Engine::ObjectTemplate::Builder PetShot(Kind kind, const glm::vec3& size, Engine::Color color) {
    // The builder is run after this call has returned, so it holds copies. Callers pass
    // temporaries for size, and a reference capture would dangle.
    return [kind, size, color](Engine::SceneObject& root) {
        auto& ball = root.AddComponent<Engine::SphereCollider>();
        // The hit radius is the same for each shot and does not follow the drawn size: the thin
        // thunder bolt (0.08 wide, 0.5 long) and the 0.35 curse ball both strike with 0.2.
        ball.SetRadius(0.2f);
        ball.SetTrigger(true);
        ball.SetContinuous(true);
        root.AddComponent<Engine::PhysicsBody>();
        Shape(root, kind, size, color);
        // The pets' shots borrow the arrow's hit flash, so a change to ArrowHitFxTemplate changes
        // their impacts too.
        root.AddComponent<Game::PetProjectile>().hitFX = ArrowHitFxTemplate();
    };
}

// A flash that goes back to its pool by itself after seconds of game time.
Engine::ObjectTemplate::Builder Flash(const glm::vec3& size, Engine::Color color, float seconds) {
    return [size, color, seconds](Engine::SceneObject& root) {
        Shape(root, Kind::Sphere, size, color);
        auto& end = root.AddComponent<Game::AutoDestroy>();
        end.destroyTime = seconds;
        // The time scale stretches the flash: at half speed the roar's 1.0 lasts two real seconds.
        end.ignoreTimeScale = false;
    };
}

}  // namespace

// RegisterPetTemplates calls this, so whoever registers the pets gets these as well. The scrolls
// find the objects by these strings alone, so a renamed key has to be renamed in the scroll that
// asks for it.
void RegisterBattleEffectTemplates(Engine::TemplateRegistry& templates) {
    templates.Register("PetShot_Fire", PetShot(Kind::Sphere, glm::vec3(0.25f),
                                               Engine::Color{1.0f, 0.45f, 0.1f, 1.0f}));
    templates.Register("PetShot_Ice", PetShot(Kind::Box, glm::vec3(0.1f, 0.1f, 0.35f),
                                              Engine::Color{0.7f, 0.9f, 1.0f, 1.0f}));
    templates.Register("PetShot_Thunder", PetShot(Kind::Box, glm::vec3(0.08f, 0.08f, 0.5f),
                                                  Engine::Color{1.0f, 1.0f, 0.3f, 1.0f}));
    templates.Register("PetShot_Curse", PetShot(Kind::Sphere, glm::vec3(0.35f),
                                                Engine::Color{0.55f, 0.2f, 0.8f, 1.0f}));
    templates.Register("PetRoar_Effect",
                       Flash(glm::vec3(2.0f), Engine::Color{1.0f, 0.5f, 0.2f, 0.5f}, 1.0f));
    templates.Register("Scroll_ReboundFlash",
                       Flash(glm::vec3(0.6f), Engine::Color{1.0f, 0.3f, 0.3f, 0.7f}, 0.5f));
}

}  // namespace Quarn::Content
