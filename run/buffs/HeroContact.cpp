// HeroContact: the hero test of the map triggers.
#include "run/buffs/HeroContact.h"

#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"

namespace Quarn::Game {

// Looks for the hero behind a touching collider, first on the collider's own object, then on that
// of its attached body. The yes-or-no test is the same search compared with null.
bool IsHeroContact(const Engine::Collider& other) {
    return HeroOfContact(other) != nullptr;
}

BaseHero* HeroOfContact(const Engine::Collider& other) {
    if (auto* hero = other.GetSceneObject().GetComponent<BaseHero>()) {
        return hero;
    }
    const Engine::PhysicsBody* body = other.AttachedBody();
    return body != nullptr ? body->GetSceneObject().GetComponent<BaseHero>() : nullptr;
}

}  // namespace Quarn::Game
