// The hero's weapons landing on enemies the way a run lands them: a weapon of the hero's run
// strikes through the enemy's damage channel, which tells the weapon of the hit and of a kill,
// and the weapon raises the hero's weapon events from there.
#pragma once

#include <cstdint>

#include "creatures/IWeapon.h"
#include "creatures/enemy/BaseEnemy.h"
#include "creatures/hero/BaseHero.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Quarn::Testing {

/// A new weapon W of the hero's run, as the hero's volleys and summons hand theirs the run.
template <class W>
W& RunWeapon(Game::BaseHero& hero) {
    auto& weapon = hero.GetWorld().CreateObject("Weapon").AddComponent<W>();
    weapon.gameManager = hero.gameManager;
    return weapon;
}

/// The weapon's hit of that damage landing on the enemy through its damage channel, as a
/// weapon's hit lands once it has met the enemy.
inline void LandHit(Game::IWeapon& weapon, Game::BaseEnemy& enemy, Game::DamageOrigin origin,
                    std::int64_t damage) {
    enemy.OnHealthValueChange.Invoke(&weapon, origin, -damage, false, false);
}

}  // namespace Quarn::Testing
