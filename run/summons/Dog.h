// Dog: the hero's dog summon, which runs at targets within its reach and bites them.
#pragma once

#include <cstdint>
#include <functional>

#include "creatures/IWeapon.h"
#include "run/weapons/Summons.h"

namespace Engine {
class Collider;
}  // namespace Engine

namespace Quarn::Game {

/// Beside the hero until the hero's target comes within its reach (measured from the hero);
/// then it runs at the target, stops at its side and bites it whenever its cooldown allows: a
/// bite takes hpPercentDamage of the enemy's current health. A target that goes missing, or a
/// new one out of reach, sends it back beside the hero.
class Dog : public Summons, public IWeapon {
public:
    /// Remaining bite cooldown; counted down only while above 0.
    float coolDown = -1.0f;
    /// Radius of the dog's trigger ball, read at setup.
    float radius = -1.0f;
    float hpPercentDamage = 0.005f;

    /// Its skill's full cooldown times the sheet's pet cooldown multiplier.
    float FullCoolDown() const;
    float ValidDistance() const override;
    void Setup(Skill::BaseSkill* skill, Creature::Creature* target,
               std::function<glm::vec3()> getHeroPosition) override;
    void ResetPosition() override;
    void OnNewTargetFound() override;
    void OnTargetMissing() override;
    void UpdateSummon() override;
    void RandomFloat() override {}
    /// Calls onRelease and removes the dog.
    void MarkRelease(std::function<void()> onRelease) override;

    /// The bite: the share of the enemy's current health, rounded half to even; raises the
    /// enemy's health change (origin Dog, no weapon) when above 0. Gives the damage taken.
    std::int64_t AttackEnemy(BaseEnemy* enemy);

    /// A bite, then the hero's dog events.
    void OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit) override;
    void OnKillEnemy(BaseEnemy* enemy) override;
    float GetHealMulti() override { return 0.0f; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
};

}  // namespace Quarn::Game
