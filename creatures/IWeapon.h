// IWeapon: what damages enemies on the hero's behalf.
#pragma once

#include <cstdint>

#include "creatures/WeaponKind.h"
#include "run/RunForward.h"

namespace Quarn::Game {

/// Everything that damages enemies for the hero: projectiles, summoned weapons, thunder
/// scrolls. The enemy calls back after it applied a change that this weapon raised.
class IWeapon {
public:
    virtual ~IWeapon() = default;
    /// After the enemy applied the change (the signed change as applied: negative for damage).
    virtual void OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit,
                            bool isHyperCrit) = 0;
    /// Right after OnHitEnemy, when that change left the enemy at 0 health or less.
    virtual void OnKillEnemy(BaseEnemy* enemy) = 0;
    /// The life-steal factor the life-steal formula reads.
    virtual float GetHealMulti() = 0;
    /// The family the damage formula reads; Other unless the weapon class says otherwise.
    virtual WeaponKind Kind() const { return WeaponKind::Other; }
};

}  // namespace Quarn::Game
