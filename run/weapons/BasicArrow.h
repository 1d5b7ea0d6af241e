// The hero's arrows: the normal arrow and the big arrow of a volley.
#pragma once

#include "run/weapons/Projectile.h"

namespace Quarn::Game {

/// A bent flight: wind zones call it.
class IWind {
public:
    virtual ~IWind() = default;
    virtual void OnWindEffect(const glm::vec3& force, float time) = 0;
};

class BasicArrow;

/// Something an arrow can hit that is not an enemy (a homing enemy shot).
class IArrowInteractable {
public:
    virtual ~IArrowInteractable() = default;
    virtual void OnArrowHit(BasicArrow* arrow) = 0;
};

/// The hero's arrow: damages each enemy it touches (once or twice), passes through as many as
/// its pierce count allows and ignores the hero.
class BasicArrow : public Projectile, public IWind {
public:
    void OnContact(Engine::Collider& other) override;
    void OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit) override;
    void OnKillEnemy(BaseEnemy* enemy) override;
    float GetHealMulti() override;
    WeaponKind Kind() const override { return WeaponKind::Arrow; }
    void OnProjectileHitEnemy(IWeapon* weapon, BaseEnemy* enemy, int currentPierceTimes) override;
    void OnWindEffect(const glm::vec3& force, float time) override;
    virtual void OnArrowCrit(BaseEnemy* enemy, float dmg);
    /// 2 when the second-attack roll succeeds, else 1.
    int GetArrowAttackTimes() const;
};

/// The big arrow: its crits also raise the big-arrow crit and may let it pierce further.
class BigArrow : public BasicArrow {
public:
    void OnArrowCrit(BaseEnemy* enemy, float dmg) override;
    WeaponKind Kind() const override { return WeaponKind::BigArrow; }
};

}  // namespace Quarn::Game
