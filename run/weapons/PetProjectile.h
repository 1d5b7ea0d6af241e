// PetProjectile: a pet scroll's shot, standing for another weapon.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/fx/TrailRenderer.h"
#include "run/weapons/Projectile.h"

namespace Quarn::Game {

/// Hits once, with fixed flags and no roll; the weapon it stands for hears the hit and kill.
class PetProjectile : public Projectile {
public:
    void SetupPetProjectile(IWeapon* weapon, float extra, bool crit, bool hyperCrit);
    void SetupPetProjectileRealDmg(float dmg) { trueDmg = dmg; }
    void SetupPetProjectileOnlyTarget(BaseEnemy* only);
    /// Clears the hit settings and every trail under the shot, so a reused shot draws no
    /// streak from where it last flew. The fixed damage stays.
    void Reset();
    void OnContact(Engine::Collider& other) override;
    void OnProjectileHitEnemy(IWeapon* weapon, BaseEnemy* enemy, int currentPierceTimes) override;

    IWeapon* weaponType = nullptr;
    float extraMulti = 0.0f;
    bool isCrit = false;
    bool isHyperCrit = false;
    std::optional<float> trueDmg;
    Engine::Ref<BaseEnemy> target;

private:
    /// Every trail under the shot, active or not, gathered once its children are built.
    const std::vector<Engine::Ref<Engine::TrailRenderer>>& Trails();

    std::vector<Engine::Ref<Engine::TrailRenderer>> trails_;
    bool trailsCollected_ = false;
};

}  // namespace Quarn::Game
