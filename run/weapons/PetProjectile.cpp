/*
 * Carries a single hit on behalf of another weapon. Contact finds the enemy, the damage goes out
 * through that enemy's health event in the other weapon's name, and the flight then ends. The
 * set-up calls store what the hit will use, so they have to come after Reset, which wipes those
 * settings.
 */
#include "run/weapons/PetProjectile.h"

#include <cmath>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "run/GameManager.h"
#include "run/formula/GameFormula.h"

namespace Quarn::Game {

void PetProjectile::SetupPetProjectile(IWeapon* weapon, float extra, bool crit, bool hyperCrit) {
    weaponType = weapon;
    extraMulti = extra;
    isCrit = crit;
    isHyperCrit = hyperCrit;
}

void PetProjectile::SetupPetProjectileOnlyTarget(BaseEnemy* only) {
    target = only;
}

void PetProjectile::Reset() {
    target = nullptr;
    weaponType = nullptr;
    extraMulti = 0.0f;
    isCrit = false;
    isHyperCrit = false;
    for (const auto& trail : Trails()) {
        if (Engine::TrailRenderer* live = trail.Get()) {
            live->Clear();
        }
    }
}

const std::vector<Engine::Ref<Engine::TrailRenderer>>& PetProjectile::Trails() {
    if (!trailsCollected_) {
        // A flag, not an empty list, marks the search as done, so a shot without trails is not
        // searched again at each Reset.
        trailsCollected_ = true;
        for (Engine::TrailRenderer* trail :
             GetSceneObject().GetComponentsInChildren<Engine::TrailRenderer>(true)) {
            trails_.emplace_back(trail);
        }
    }
    return trails_;
}

void PetProjectile::OnContact(Engine::Collider& other) {
    BaseEnemy* enemy = EnemyOf(other);
    if (enemy == nullptr || enemy->IsDead()) {
        return;
    }
    // Enemies other than the chosen one are passed through and the flight goes on; with no target
    // set, the first living enemy takes the hit.
    if (target && target.Get() != enemy) {
        return;
    }
    OnProjectileHitEnemy(weaponType, enemy, currentPierceTimes);
    ShowHitFX(other.ClosestPointOnBounds(GetTransform().Position()));
    DestroyProjectile();
}

void PetProjectile::OnProjectileHitEnemy(IWeapon* weapon, BaseEnemy* enemy, int) {
    GameManager* run = gameManager.Get();
    std::int64_t dmg = 0;
    if (trueDmg) {
        // Fixed damage takes precedence over the formula and needs no run; the fraction is
        // dropped, so 12.9 deals 12.
        dmg = static_cast<std::int64_t>(std::trunc(*trueDmg));
    } else if (run != nullptr) {
        dmg = run->Formula().GetEnemyHurtDmg(weapon, enemy, isCrit, isHyperCrit, extraMulti);
    }
    // The event carries a change in health, so 12 damage is sent as -12.
    enemy->OnHealthValueChange.Invoke(weapon, DamageOrigin::Arrow, -dmg, isCrit, isHyperCrit);
}

}  // namespace Quarn::Game
