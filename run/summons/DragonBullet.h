// DragonBullet: the bullet the dragon spits.
#pragma once

#include <cstdint>

#include "run/weapons/DragonProjectile.h"

namespace Quarn::Game {

/// A dragon projectile that flies where it was spat and hurts the first enemy it touches with
/// the damage the dragon gave it, then ends; the hero's dragon events follow through the
/// weapon hooks.
class DragonBullet : public DragonProjectile {
public:
    void SetDamage(std::int64_t value) { damage = value; }
    void OnContact(Engine::Collider& other) override;

    std::int64_t damage = 0;
};

}  // namespace Quarn::Game
