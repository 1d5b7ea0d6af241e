// FlySword: a flying sword that waits beside the hero and strikes its target in reach.
#pragma once

#include <cstdint>
#include <functional>

#include "creatures/IWeapon.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "run/weapons/Summons.h"

namespace Engine {
class Collider;
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// Idle beside the hero → out (flying at the hero's target while it is within reach of the
/// hero) → one strike on contact → cooling beside the hero with its collider off → idle, with
/// thunder decided anew at each return to idle. A pending release turns the end of the next
/// flight into a release. Reach is always measured from the hero, never from the sword.
class FlySword : public Summons, public IWeapon {
public:
    static constexpr float m_floatSpeed = 1.5f;
    static constexpr float m_floatMagnitude = 0.08f;

    float ValidDistance() const override;
    void Setup(Skill::BaseSkill* skill, Creature::Creature* target,
               std::function<glm::vec3()> getHeroPosition) override;
    void ResetPosition() override;
    void OnNewTargetFound() override;
    void OnTargetMissing() override;
    void UpdateSummon() override;
    void RandomFloat() override;
    void MarkRelease(std::function<void()> onRelease) override;

    void OnKillEnemy(BaseEnemy* enemy) override;
    void OnHitEnemy(BaseEnemy* enemy, std::int64_t dmg, bool isCrit, bool isHyperCrit) override;
    virtual void OnSwordCrit(BaseEnemy* enemy, float dmg);
    float GetHealMulti() override;
    WeaponKind Kind() const override { return WeaponKind::Sword; }

    void OnCreate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    /// Sets the remaining cooldown (a resumed run, a scroll): above 0 the sword cools with its
    /// collider off, otherwise it is ready. Leaves the full length, the outing and thunder.
    void SetCurCDTime(float time);
    /// Scales a running cooldown now, or else the next one (replacing a stored multiplier).
    void SetOneTimeCDMultiplier(float multiplier);
    /// The cooldown ends in the next frame.
    void SetCoolDownFinish() { coolDown = 0.0f; }

    float CurCoolDown() const { return coolDown; }
    float CurFullCoolDown() const { return curFullCD; }
    bool IsCoolingDown() const { return isCoolDown; }
    bool ChangeTargetEver() const { return m_changeTargetEver; }
    bool IsBigSword() const { return isBigSword; }
    bool IsThunder() const { return isThunder; }
    void SetThunder(bool value);

    /// The child that carries the blade and floats.
    Engine::Ref<Engine::SceneObject> floatObj;
    Engine::ObjectTemplate hitFX;

    Engine::Event<float, float> OnCoolDownUpdate;
    Engine::Event<> OnCoolDownFinishCB;
    Engine::Event<> OnCoolDownStartCB;
    Engine::Event<bool> OnDecideThunder;

protected:
    void DestroyAndCoolDown();
    void FinishCoolDown();
    void DecideThunder();
    void NoTargetPenalty();
    void Release();
    void SetColliderOn(bool on);
    float HeroDistanceTo(const Creature::Creature& target) const;

    bool m_changeTargetEver = false;
    bool isCoolDown = false;
    bool nextCoolDownDecrease = false;
    float nextCoolDownDecreaseMultiplier = 1.0f;
    float coolDown = -1.0f;
    Engine::Ref<Engine::Collider> col;
    float curFullCD = 0.0f;
    bool isBigSword = false;
    bool isDestroyInsteadCD = false;
    std::function<void()> onRelease;
    bool isThunder = false;
};

/// The big flying sword: a flying sword whose kills and crits also raise the hero's big-sword
/// events.
class BigFlySword : public FlySword {
public:
    void Setup(Skill::BaseSkill* skill, Creature::Creature* target,
               std::function<glm::vec3()> getHeroPosition) override;
    void OnKillEnemy(BaseEnemy* enemy) override;
    void OnSwordCrit(BaseEnemy* enemy, float dmg) override;
    WeaponKind Kind() const override { return WeaponKind::BigSword; }
};

}  // namespace Quarn::Game
