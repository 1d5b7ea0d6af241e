/*
 * Makes the companion spawner create one companion for each entering contact that counts as the
 * hero's.
 */
#include "run/buffs/BroTriggerDispatcher.h"

#include "enemy_skills/spawners/BrotherSpawnManager.h"
#include "engine/core/Log.h"
#include "run/buffs/HeroContact.h"

namespace Quarn::Game {

void BroTriggerDispatcher::OnTriggerEnter(Engine::Collider& other) {
    if (!IsHeroContact(other)) {
        return;
    }
    // Existence is tested before Instance is used; without a spawner the entry only logs an error.
    if (!BrotherSpawnManager::IsExist()) {
        Engine::Log::Error(
            "BroTriggerDispatcher: the hero entered a companion trigger, but the "
            "run has no companion spawner");
        return;
    }
    BrotherSpawnManager::Instance()->CreateBro();
}

}  // namespace Quarn::Game
