/*
 * Pairs a reference to a creature with the life number it had when the cast began, and compares
 * both again each time the cast wants to go on. WaitInLife builds on that check to end a wait
 * early. After each wait a cast has to look at the result and fetch the creature again through
 * Get, since the life may have ended meanwhile.
 */
#include "enemy_skills/common/CastLife.h"

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Awaitables.h"
#include "engine/core/World.h"

namespace Quarn::Game::EnemySteps {

CastLife::CastLife(Creature::Creature& creature)
    : creature_(&creature), life_(creature.LifeNumber()) {}

bool CastLife::Holds() const {
    const Creature::Creature* creature = creature_.Get();
    // The life number catches a creature that was reused: it is active again, but in a later life.
    if (creature == nullptr || !creature->IsActiveAndEnabled() || creature->LifeNumber() != life_) {
        return false;
    }
    // A creature that is not a BaseEnemy has no death test here; the checks above decide alone.
    const auto* enemy = dynamic_cast<const BaseEnemy*>(creature);
    return enemy == nullptr || !enemy->IsDead();
}

Creature::Creature* CastLife::Get() const {
    return Holds() ? creature_.Get() : nullptr;
}

Engine::Task<bool> WaitInLife(CastLife life, float seconds) {
    Creature::Creature* creature = life.Get();
    if (creature == nullptr) {
        co_return false;
    }
    Engine::World* world = &creature->GetWorld();
    // The end is a fixed point in world time: 0.5 seconds begun at 10.0 end at the first check at
    // or after 10.5.
    const double end = world->GetTime().time + static_cast<double>(seconds);
    co_await Engine::NextFrame();
    auto wait = Engine::WaitUntil(
        [life, world, end] { return !life.Holds() || world->GetTime().time >= end; });
    co_await wait;
    // The wait also stops when the life is lost, so the life is tested again to tell the two
    // endings apart.
    co_return life.Holds();
}

}  // namespace Quarn::Game::EnemySteps
