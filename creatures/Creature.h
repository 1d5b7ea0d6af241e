// Creature: the fighting base of the hero and every enemy, and the one channel of damage.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "creatures/CreatureConfig.h"
#include "creatures/DamageOrigin.h"
#include "creatures/IWeapon.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Quarn::Skill {
class BaseSkill;
class CastTaskOwner;
}  // namespace Quarn::Skill

namespace Quarn::Game {
class AbnormalStatusData;
}  // namespace Quarn::Game

namespace Quarn::Creature {

using Game::DamageOrigin;
using Game::IWeapon;

/// Whatever changes a creature's health raises OnHealthValueChange (or
/// OnHealthPercentageChange) with the final signed change; only the creature's own handlers,
/// installed by Init, turn it into health, so every side effect hangs on that one path.
class Creature : public Engine::Component {
public:
    Creature();
    ~Creature() override;

    virtual const std::string& ID() const { return id_; }
    virtual void SetID(const std::string& id) { id_ = id; }
    virtual float Attack() const { return attack_; }
    virtual void SetAttack(float attack) { attack_ = attack; }
    virtual float Defense() const { return defense_; }
    virtual void SetDefense(float defense) { defense_ = defense; }
    virtual float NormalAtkCoolDownMulti() const { return 1.0f; }
    virtual std::int64_t CurrentHealth() const { return currentHealth_; }
    virtual void SetCurrentHealth(std::int64_t health) { currentHealth_ = health; }

    /// Set-up from the config; may run again on a reused creature and leaves it with fresh
    /// skills, fresh health and only its own health handlers.
    virtual void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
                      float atkCoef);
    /// Target first, then casts.
    void OnUpdate() override;
    virtual void CheckSkillCast();
    /// One cast; callers start it and do not await it.
    virtual Engine::Task<void> CastSkill(Skill::BaseSkill* skill);
    virtual void OnCastSkill(const std::string& /*skillName*/) {}
    virtual void HealthValueChange(IWeapon* weapon, DamageOrigin origin, std::int64_t change,
                                   bool isCrit, bool isHyperCrit) = 0;
    virtual void HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) = 0;
    virtual void OnDeath() = 0;
    virtual void AddCastedStatus(const Game::AbnormalStatusData& /*statusData*/) {}
    virtual void UpdateAttackTarget() = 0;
    /// After a cast: holds the other skills back, then restarts the cast skill.
    virtual void SetSkillCD(Skill::BaseSkill* castSkill);
    virtual void SetCastSkillCD(Skill::BaseSkill* skill);
    virtual void RecycleCastObj();
    virtual float GetActionCoef() const { return 1.0f; }

    void RecordCastObj(Engine::SceneObject* castObj);
    /// The owner of the casts this creature starts: they outlive its death and its return to a
    /// pool, and stop when its object is destroyed or it starts its next life.
    Skill::CastTaskOwner& CastTasks();
    void CheckAlive();
    /// Counts the creature's lives (each Init starts one): work begun in one life of a pooled
    /// creature compares it to know the creature was not taken out again meanwhile.
    std::uint64_t LifeNumber() const { return lifeNumber_; }
    /// round-half-to-even(current health x percent): the change a share of health makes.
    static std::int64_t PercentChange(std::int64_t health, float percent);

    const std::shared_ptr<const CreatureConfig>& m_baseConfig() const { return baseConfig_; }
    const std::vector<std::unique_ptr<Skill::BaseSkill>>& Skills() const { return skills_; }
    /// The longest attack range among this life's skills, of every kind: no skill reaches a
    /// target at this distance or beyond. Minus infinity without skills.
    float SkillReach() const { return skillReach_; }
    Creature* attackTarget() const { return attackTarget_.Get(); }
    const std::vector<Engine::Ref<Engine::SceneObject>>& castObjList() const { return castObjs_; }

    std::int32_t Exp = 3;
    float otherSkillCD = 0.5f;
    /// The run this creature fights in, handed in by its maker before Init (the run's start-up
    /// for the hero, the spawn manager for enemies); null outside a run. Its skills, their
    /// processes and the weapons it fires reach the run through it.
    Engine::Ref<Game::GameManager> gameManager;
    /// The run this creature fights in, or null.
    Game::GameManager* Run() const { return gameManager.Get(); }

    Engine::Event<IWeapon*, DamageOrigin, std::int64_t, bool, bool> OnHealthValueChange;
    Engine::Event<IWeapon*, DamageOrigin, float> OnHealthPercentageChange;
    Engine::Event<std::int64_t> OnHealthUIUpdate;
    Engine::Event<Creature*> onAttackTargetChange;

protected:
    /// Stores the target and raises onAttackTargetChange when it differs.
    void ChangeAttackTarget(Creature* target);
    /// Retires every skill: their counters stop ticking at once, and the objects are kept until
    /// the next Init, so a cast that is still on the stack (a skill that killed its own caster)
    /// never runs on freed memory.
    void ReleaseSkills();

    std::shared_ptr<const CreatureConfig> baseConfig_;
    // Filled by Init only, which also sets skillReach_ from it.
    std::vector<std::unique_ptr<Skill::BaseSkill>> skills_;
    std::vector<std::unique_ptr<Skill::BaseSkill>> retiredSkills_;
    Engine::Ref<Creature> attackTarget_;

private:
    std::string id_;
    float attack_ = 0.0f;
    float defense_ = 0.0f;
    std::int64_t currentHealth_ = 0;
    std::uint64_t lifeNumber_ = 0;
    std::vector<Engine::Ref<Engine::SceneObject>> castObjs_;
    std::vector<Engine::EventToken> skillTargetTokens_;
    std::unique_ptr<Skill::CastTaskOwner> castTasks_;
    float skillReach_ = -std::numeric_limits<float>::infinity();
};

/// The parent of objects the run's creatures and weapons spawn (the scene root for now).
Engine::SceneObject* CastObjNode();

}  // namespace Quarn::Creature

namespace Quarn::Game {
using Creature::CastObjNode;
}  // namespace Quarn::Game
