// BaseHero: the player's hero, a creature whose health is the hero sheet's.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "creatures/Creature.h"
#include "creatures/hero/HeroConfig.h"
#include "creatures/hero/HeroEvents.h"
#include "engine/core/Event.h"
#include "framework/events/EventArgs.h"
#include "framework/events/SubscriptionList.h"

namespace Engine {
class Animator;
class NamedObjectPool;
}  // namespace Engine

namespace Quarn::Skill {
class BaseSkillProcess;
class PassiveSkillContainer;
enum class SkillType : std::int32_t;
}  // namespace Quarn::Skill

namespace Quarn::Game {
class FlySword;
class Summons;
}  // namespace Quarn::Game

namespace Quarn::Creature::Enemy {
class PlayerMoveManager;
}  // namespace Quarn::Creature::Enemy

namespace Quarn::Creature::Hero {

using Game::BaseEnemy;

/// The hero of a run. It targets the nearest enemy ahead, shoots its normal attack as a
/// volley of pooled arrows, casts its unlocked upgrade skills, takes body contact from enemies
/// and runs the run's death path once per death. Its events (HeroEvents) are what the weapons
/// raise and the scrolls, the run interface and the sounds hear. Its life and movement are in
/// BaseHero.cpp; its skills, summons and targeting each in a file of their own.
class BaseHero : public Creature, public HeroEvents {
public:
    static constexpr float kArrowSpread = 0.015f;
    static constexpr float projectileOffsetY = 0.26f;

    BaseHero();
    ~BaseHero() override;

    float NormalAtkCoolDownMulti() const override;
    float SwordCoolDownMulti() const;
    float ActiveSkillCoolDownMulti() const;

    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hardCoef,
              float atkCoef) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // Casting, volleys and the upgrade skills (BaseHeroSkills.cpp).
    Engine::Task<void> CastSkill(Skill::BaseSkill* skill) override;
    void SetCastSkillCD(Skill::BaseSkill* skill) override;
    void CheckActiveSkillCast();
    void SetOtherActiveSkillCD(Skill::BaseSkill* castSkill);
    void OnClickActiveSkill(Event::EventArgs& args);
    bool TryGetSkill(const std::string& name, Skill::BaseSkill*& skill) const;
    Skill::BaseSkill* GetActiveSkill(const std::string& skillName) const;
    Skill::BaseSkill* GetSkill(Skill::SkillType type) const;
    glm::vec3 GetHeroPosition() const;
    /// Index of the big arrow in a volley of totalArrowCnt arrows, -1 when none is due.
    int GetBigArrowIdx(int totalArrowCnt) const;
    void TriggerBigArrow(bool value) { nextShootBigArrow = value; }
    /// Appends an upgrade skill built from its configuration for this hero.
    Skill::BaseSkill* AddActiveSkill(const std::shared_ptr<const Skill::SkillConfig>& config);

    // Targeting (BaseHeroTargeting.cpp).
    void UpdateAttackTarget() override;
    void OnTargetDead(BaseEnemy* enemy);
    /// Hears the death of the target, whichever way it was found.
    void WatchTarget(BaseEnemy& target);
    // Life.
    void HealthValueChange(IWeapon* weapon, DamageOrigin origin, std::int64_t change, bool isCrit,
                           bool isHyperCrit) override;
    void HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) override;
    void UpdateHealth(std::int64_t newNum);
    void StealLife(std::int64_t value);
    void OnDeath() override;
    /// Back to the state of a new run (the run manager's restart calls it).
    virtual void Reset();

    /// Shots of the hero's volleys that are out of their pool now (in flight).
    std::size_t CastObjectsOut() const;
    /// Whether the hero runs forward now (its movement stops it at bosses and in panels).
    bool IsMoving() const { return isMoving; }
    /// The walk of the hero's animation stops at a big boss and goes on at its death.
    void PauseWalkAnim(BaseEnemy* boss);
    void ResumeWalkAnim(BaseEnemy* boss);

    const std::vector<std::unique_ptr<Skill::BaseSkill>>& ActiveSkills() const {
        return activeSkills;
    }

    // Summoned weapons (BaseHeroSummons.cpp): one per unit of each summon skill, as the sheet
    // counts them.
    /// Brings the summons of the skill to the sheet's count of its summonCountName.
    virtual void CastSummon(Skill::BaseSkill* skill);
    /// CastSummon for every summon skill, or for those counted by summonKey.
    void InitSummon();
    void InitSummon(const std::string& summonKey);
    void InitSummonSkill(std::int32_t newCount);
    void InitSummonBigSword(std::int32_t newCount);
    void InitSummonDog(std::int32_t newCount);
    void InitSummonDragon(std::int32_t newCount);
    /// Releases every summon at once.
    void ReleaseSummons();
    /// Releases releaseCount summons of the skill, those beside the hero first.
    void ReleaseSummons(Skill::BaseSkill* skill, int releaseCount);
    /// The live summons (released or destroyed ones read as null until the next change).
    const std::vector<Engine::Ref<Game::Summons>>& SummonsList() const { return summonsList; }

    // Upgrade skills (BaseHeroSkills.cpp), unlocked from the container when their sheet
    // attribute rises above 0.
    void AddSkillMultiArrow(std::int32_t value);
    void AddSkillBigArrow(std::int32_t value);
    void AddSkillThunderArrow(std::int32_t value);
    void AddSkillMultiSword(std::int32_t value);
    void AddSkillBigSword(std::int32_t value);
    void AddSkillThunderSword(std::int32_t value);

    /// The six upgrade-skill configurations.
    std::shared_ptr<const Skill::PassiveSkillContainer> activeSkillContainer;

    /// Template of the big arrow shot in place of one arrow when its turn has come.
    Engine::ObjectTemplate bigArrowPrefab;
    bool nextShootBigArrow = false;
    bool startFindTarget = false;
    bool isMoving = true;
    /// The animator trigger of the last cast that named one (fired on the hero's animator).
    std::string lastAnimatorTrigger;

private:
    Engine::Animator* HeroAnimator();
    Engine::Task<void> BeginTargetingLater();
    /// One volley of the normal attack; only while the hero is in a run.
    void ShootVolley(Skill::BaseSkill* skill, const Skill::SkillConfig& config);
    bool OwnsSkill(const Skill::BaseSkill* skill) const;
    /// The nearest live enemy of the list ahead of heroPos, the rival companion left out.
    static BaseEnemy* GetNearestEnemy(const std::vector<Engine::Ref<BaseEnemy>>& enemies,
                                      const glm::vec3& heroPos);
    void UnhookSheet();
    void UnlockActiveSkill(std::int32_t value, const char* name);
    void HookSummonCounts();
    void UnhookSummon(Game::Summons& summon);
    ::Quarn::Creature::Enemy::PlayerMoveManager* Mover() const;

    std::vector<std::unique_ptr<Skill::BaseSkill>> activeSkills;
    std::vector<Engine::Ref<Game::Summons>> summonsList;
    bool summonCountsHooked_ = false;
    std::shared_ptr<Engine::NamedObjectPool> castObjPool_;
    Engine::Ref<BaseEnemy> watchedTarget_;
    bool deathHandled_ = false;
    Engine::Ref<Engine::Animator> animator_;

    // The bus handlers it hears, removed with it.
    Event::SubscriptionList subscriptions_;
};

}  // namespace Quarn::Creature::Hero

namespace Quarn::Game {
using Creature::Hero::BaseHero;
}  // namespace Quarn::Game
