// BaseHero: the player's hero, a creature whose health is the hero sheet's.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "creatures/Creature.h"
#include "creatures/hero/HeroConfig.h"
#include "engine/core/Event.h"
#include "framework/events/EventArgs.h"

namespace Engine {
class NamedObjectPool;
}  // namespace Engine

namespace Quarn::Skill {
class BaseSkillProcess;
enum class SkillType : std::int32_t;
}  // namespace Quarn::Skill

namespace Quarn::Game {
class FlySword;
}  // namespace Quarn::Game

namespace Quarn::Creature::Hero {

using Game::BaseEnemy;

/// The hero of a run. It targets the nearest enemy ahead, shoots its normal attack as a
/// volley of pooled arrows, casts its unlocked upgrade skills, takes body contact from enemies
/// and runs the run's death path once per death. Its events are what the weapons raise and
/// the scrolls, the run interface and the sounds hear.
class BaseHero : public Creature {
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

    void UpdateAttackTarget() override;
    void OnTargetDead(BaseEnemy* enemy);
    void HealthValueChange(IWeapon* weapon, DamageOrigin origin, std::int64_t change, bool isCrit,
                           bool isHyperCrit) override;
    void HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) override;
    void UpdateHealth(std::int64_t newNum);
    void StealLife(std::int64_t value);
    void OnDeath() override;
    void Reset();

    /// Whether the hero runs forward now (its movement stops it at bosses and in panels).
    bool IsMoving() const { return isMoving; }

    const std::vector<std::unique_ptr<Skill::BaseSkill>>& ActiveSkills() const {
        return activeSkills;
    }

    /// Template of the big arrow shot in place of one arrow when its turn has come.
    Engine::ObjectTemplate bigArrowPrefab;
    bool nextShootBigArrow = false;
    bool startFindTarget = false;
    bool isMoving = true;
    /// The animator trigger of the last cast that named one.
    std::string lastAnimatorTrigger;

    Engine::Event<std::int64_t> OnLifeSteal;
    Engine::Event<Skill::BaseSkill*> OnUseActiveSkill;
    Engine::Event<Skill::BaseSkill*, float> OnSetSkillCDTime;
    Engine::Event<Skill::BaseSkill*, float> OnUpdateSkillCDTime;
    Engine::Event<Skill::BaseSkill*> OnSkillCDTimeReady;
    Engine::Event<Skill::BaseSkill*, float> OnSetSkillEnemyCount;
    Engine::Event<Skill::BaseSkill*, int> OnUpdateSkillEnemyCount;
    Engine::Event<Skill::BaseSkill*> OnSkillEnemyCountReady;
    Engine::Event<BaseEnemy*, std::int64_t, bool, bool> OnArrowHitEnemy;
    Engine::Event<BaseEnemy*, std::int64_t> OnDragonHitEnemy;
    Engine::Event<BaseEnemy*, Game::FlySword*, std::int64_t, bool, bool> OnSwordHitEnemy;
    Engine::Event<BaseEnemy*, std::int64_t> OnDogHitEnemy;
    Engine::Event<BaseEnemy*> OnArrowKillEnemy;
    Engine::Event<BaseEnemy*> OnDragonKillEnemy;
    Engine::Event<BaseEnemy*, Game::FlySword*> OnSwordKillEnemy;
    Engine::Event<BaseEnemy*> OnDogKillEnemy;
    Engine::Event<Skill::BaseSkillProcess*> OnStartActiveSkill;
    Engine::Event<Skill::BaseSkillProcess*> OnEndActiveSkill;
    Engine::Event<BaseEnemy*, float> OnArrowCrit;
    Engine::Event<BaseEnemy*, float> OnSwordCrit;
    Engine::Event<BaseEnemy*, float> OnBigArrowCrit;
    Engine::Event<BaseEnemy*, float> OnBigSwordCrit;
    Engine::Event<BaseEnemy*, Game::FlySword*> OnBigSwordKillEnemy;
    Engine::Event<BaseEnemy*, float, bool> OnSwordThunderHitEnemy;
    Engine::Event<BaseEnemy*> OnSwordThunderKillEnemy;
    Engine::Event<BaseEnemy*, float> OnArrowThunderHitEnemy;
    Engine::Event<BaseEnemy*> OnArrowThunderKillEnemy;
    Engine::Event<> OnArrowShoot;

private:
    Engine::Task<void> BeginTargetingLater();
    void ShootVolley(Skill::BaseSkill* skill, const Skill::SkillConfig& config);
    bool OwnsSkill(const Skill::BaseSkill* skill) const;
    BaseEnemy* GetNearestEnemy() const;
    void UnhookSheet();

    std::vector<std::unique_ptr<Skill::BaseSkill>> activeSkills;
    std::shared_ptr<Engine::NamedObjectPool> castObjPool_;
    Engine::Ref<BaseEnemy> watchedTarget_;
    bool deathHandled_ = false;
    bool busHooked_ = false;
};

}  // namespace Quarn::Creature::Hero

namespace Quarn::Game {
using Creature::Hero::BaseHero;
}  // namespace Quarn::Game
