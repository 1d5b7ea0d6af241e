/*
 * Pins a cast to one life of its creature by the life number read at construction; WaitInLife
 * takes its own copy of that handle and tests it before, during and after its suspensions.
 */
#include "enemy_skills/common/CastLife.h"

#include "creatures/Creature.h"
#include "creatures/enemy/BaseEnemy.h"
#include "engine/async/Awaitables.h"
#include "engine/core/World.h"

namespace Quarn::Game::EnemySteps {

CastLife::CastLife(Creature::Creature& creature)
    : creature_(&creature),
      life_(creature.LifeNumber()),
      enemy_(dynamic_cast<const BaseEnemy*>(&creature) != nullptr) {}

bool CastLife::Holds() const {
    const Creature::Creature* creature = creature_.Get();
    // A reused creature is the same object, so the reference alone still finds it; a cast begun in
    // life 3 fails here once the number is 4.
    if (creature == nullptr || !creature->IsActiveAndEnabled() || creature->LifeNumber() != life_) {
        return false;
    }
    return !enemy_ || !static_cast<const BaseEnemy*>(creature)->IsDead();
}

Creature::Creature* CastLife::Get() const {
    return Holds() ? creature_.Get() : nullptr;
}

Engine::Task<bool> WaitInLife(CastLife life, float seconds, bool* cancelled) {
    Creature::Creature* creature = life.Get();
    if (creature == nullptr) {
        co_return false;
    }
    Engine::World* world = &creature->GetWorld();
    const double end = world->GetTime().time + static_cast<double>(seconds);
    // Quiet: the pool that takes a dead enemy back cancels its casts here, every death.
    auto frame = Engine::NextFrame().Quietly();
    bool waited = co_await frame;
    if (waited) {
        // Holds comes first, so the world is read only while the creature lives.
        auto wait = Engine::WaitUntil(
            [life, world, end] { return !life.Holds() || world->GetTime().time >= end; });
        wait.Quietly();
        waited = co_await wait;
    }
    if (!waited) {
        if (cancelled != nullptr) {
            *cancelled = true;
        }
        co_return false;
    }
    // Either condition ends the wait, so the life decides the result.
    co_return life.Holds();
}

}  // namespace Quarn::Game::EnemySteps
