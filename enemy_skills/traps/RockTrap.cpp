/*
 * Carries a hero's contact with a zone through the run's OnEnterRockTrap event to a manager that
 * builds the rock and its hint. The zone sends just two coordinates and needs no link to the
 * manager. The manager listens from its start to its destruction, and an entry without listeners
 * does nothing.
 */
#include "enemy_skills/traps/RockTrap.h"

#include "creatures/hero/BaseHero.h"
#include "enemy_skills/traps/RockHintController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/buffs/HeroContact.h"

namespace Quarn::Game {

void SummonRockZone::OnTriggerEnter(Engine::Collider& other) {
    BaseHero* hero = HeroOfContact(other);
    if (hero == nullptr) {
        return;
    }
    Engine::Log::Info("hero trigger rock zone");
    GameManager* run = hero->Run();
    if (run == nullptr || run->OnEnterRockTrap.Empty()) {
        return;
    }
    const glm::vec3 at = hero->GetTransform().Position();
    run->OnEnterRockTrap.Invoke(at.x, at.z);
}

void RockManager::OnStart() {
    if (GameManager* run = gameManager.Get()) {
        run->OnEnterRockTrap.Add(this, &RockManager::CreateRock);
        run->OnEnterRockTrap.Add(this, &RockManager::CreateHint);
        listening_ = true;
    }
}

void RockManager::OnDestroy() {
    // A manager that had no run at start never subscribed, so it has nothing to remove.
    if (GameManager* run = gameManager.Get(); listening_ && run != nullptr) {
        run->OnEnterRockTrap.Remove(this, &RockManager::CreateRock);
        run->OnEnterRockTrap.Remove(this, &RockManager::CreateHint);
    }
    listening_ = false;
}

// Null when there is neither an own root nor a run; callers pass the result straight to
// Instantiate.
Engine::SceneObject* RockManager::Root() const {
    if (Engine::SceneObject* root = rockRoot.Get()) {
        return root;
    }
    const GameManager* run = gameManager.Get();
    return run != nullptr ? run->GetCastObjNode() : nullptr;
}

void RockManager::CreateRock(float heroPosX, float heroPosZ) {
    if (!rockTemplate.IsValid()) {
        Engine::Log::Error("RockManager: no rock template; the trap releases nothing");
        return;
    }
    Engine::SceneObject* rock = rockTemplate.Instantiate(GetWorld(), Root());
    if (rock == nullptr) {
        return;
    }
    // The rock rests on the ground: its x scale is its diameter.
    const float radius = rock->GetTransform().LossyScale().x * 0.5f;
    // For a hero at z 30, the default offset of 12 and an x scale of 2, the rock is placed at z 42
    // and height 1. The negative default moveSpeed then brings it back towards the hero.
    rock->GetTransform().SetPosition(glm::vec3(heroPosX, radius, heroPosZ + createOffset));
    if (auto* controller = rock->GetComponent<Creature::Enemy::RockController>()) {
        controller->Init(moveSpeed, ToPlayerPercentDmg, ToEnemyPercentDmg);
    }
}

void RockManager::CreateHint(float heroPosX, float heroPosZ) {
    // The hint is optional, so its absence is not logged, unlike that of the rock.
    if (!rockHintTemplate.IsValid()) {
        return;
    }
    if (Engine::SceneObject* hint = rockHintTemplate.Instantiate(GetWorld(), Root())) {
        hint->GetTransform().SetPosition(glm::vec3(heroPosX, 0.05f, heroPosZ + hintOffset));
    }
}

}  // namespace Quarn::Game
