// BaseEnemy: the component every enemy of a run derives from.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/Creature.h"
#include "creatures/enemy/EnemyType.h"
#include "creatures/enemy/ui/ILifeChangeDisplay.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "run/status/EnemyCondition.h"

namespace Engine {
class Random;
}  // namespace Engine

namespace Quarn::Game {
class AbnormalStatusManager;
}  // namespace Quarn::Game

namespace Quarn::Creature {
class HealthUIController;
}  // namespace Quarn::Creature

namespace Quarn::Creature::Enemy {

class EnemyConfig;

/// The base of the run's enemies (minions, elites, bosses, chests, walls). Enemies live in the
/// spawner's pools and are initialised anew for every life; each life ends once, by death, by
/// falling too far behind the hero, or by a run restart.
///
/// A hit that arrives after the enemy died in the same frame (already handed back to its pool,
/// or about to be) changes nothing: health, numbers and the death event belong to the life that
/// took the killing blow. Enemies whose configuration is a plain creature configuration (test
/// dummies) read the enemy-only fields at their defaults.
class BaseEnemy : public Creature {
public:
    /// How far (along z) the hero may run ahead before the enemy is taken back.
    static constexpr float RecycleDist = 2.0f;

    BaseEnemy();

    void SetCurrentHealth(std::int64_t health) override;
    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    /// Sets the type; a big boss waits, not ready, until the boss of its area is met.
    void InitType(Quarn::Enemy::EnemyType type);
    /// Listener of the run's big-boss meeting while the enemy waits.
    void CheckReady(BaseEnemy* boss);
    /// Restarts the full cooldown of every skill that starts disabled.
    void ResetDisableSkill();

    /// While ready: target, at most one cast, the too-far check; then the hurt punch.
    void OnUpdate() override;
    void OnCreate() override;
    void OnDestroy() override;

    void HealthValueChange(IWeapon* weapon, DamageOrigin origin, std::int64_t change, bool isCrit,
                           bool isHyperCrit) override;
    void HealthPercentageChange(IWeapon* weapon, DamageOrigin origin, float percent) override;
    void OnDeath() override;
    /// The death sequence without a health change.
    void CommitSuicide() { OnDeath(); }
    /// Ends every skill's process.
    void EndSkillProcess();
    /// Casts one skill drawn among the available ones in range.
    void CheckSkillCast() override;
    /// The skill choice: uniform among the non-summon skills that are available and whose range
    /// is strictly above the distance to the target; null without a target or candidate.
    Skill::BaseSkill* GetRandomAvailableSkill();
    /// Takes the run's hero as target when the enemy has none.
    void UpdateAttackTarget() override;
    /// Whether the target is more than RecycleDist ahead along z.
    bool IsHeroExceedTooFar() const;
    /// Raises OnHeroTooFar and clears the cast objects when the hero is too far ahead.
    void CheckRecycle();
    /// The hurt punch: a short scale bounce on damage.
    virtual void GetHurt(float decreaseValue);

    /// Statuses go to the enemy's status set (castedStatusManager); an enemy without one
    /// ignores them and reads 0.
    void AddCastedStatus(const Game::AbnormalStatusData& statusData) override;
    /// The value of the status of that kind on the enemy; 0 without it.
    virtual float GetStatusValue(EnemyCondition condition) const;
    /// The status of that kind, or null.
    std::shared_ptr<Game::AbnormalStatusData> GetCastedStatus(EnemyCondition condition) const;
    /// How many statuses the enemy carries; no value for an enemy without a status set.
    std::optional<int> GetStatusCount() const;
    /// Lowers Defense by a share and carries the lowered defence as its Defense_Value status.
    void SubDefPercent(float subPercent);
    /// The configured drop; false when there is none.
    bool TryGetEnemyDrop(std::string& item) const;
    /// The configuration of this life, as an enemy configuration (null for a plain one).
    const EnemyConfig* GetEnemyConfig() const;

    Quarn::Enemy::EnemyType EnemyType() const;
    bool IsBoss() const { return Quarn::Enemy::IsBossType(m_enemyType); }
    std::int64_t MaxHealth() const { return m_maxHealth; }
    float ActionSpeedCoef() const { return actionSpeedCoef; }
    float HpCoef() const { return hpCoef; }
    float AtkCoef() const { return atkCoef; }
    Engine::Transform& ProjectileShootOrigin();

    /// Whether this life has ended.
    bool IsDead() const { return isDead_; }
    /// Whether the hero's search for the nearest enemy passes over this one (the rival
    /// companion, which runs beside the hero and is no one's target).
    virtual bool IsHeroCompanion() const { return false; }
    /// A pooled enemy's way back to its pool when nothing else released it at death; without
    /// one the enemy's object is destroyed.
    void SetDestroyAction(std::function<void()> action) { destroyAction_ = std::move(action); }

    /// The source every enemy's skill choice draws from (seeded, so runs repeat).
    static Engine::Random& SkillChoiceRandom();

    /// Raised once per life, at death.
    Engine::Event<BaseEnemy*> OnEnemyDeath;
    /// Raised every frame the hero is too far ahead.
    Engine::Event<BaseEnemy*> OnHeroTooFar;
    /// Raised by the run manager for each live enemy when the run restarts.
    Engine::Event<BaseEnemy*> OnGameRestart;

    std::string AreaID;
    /// The enemy's health label (set in its template), or null; bound anew every life.
    Engine::Ref<HealthUIController> hpUIController;
    /// The enemy's floating numbers (set in its template): a component that shows them.
    template <class T>
    requires(std::derived_from<T, Engine::Component>&& std::derived_from<
             T, ILifeChangeDisplay>) void SetLifeChangeUIController(T* controller) {
        lifeChangeUIController_ = controller;
        lifeChangeDisplay_ = controller;
    }
    /// Whether the enemy has live floating numbers.
    bool HasLifeChangeUIController() const { return static_cast<bool>(lifeChangeUIController_); }
    /// The enemy's status set (set in its template), or null.
    Engine::Ref<Game::AbnormalStatusManager> castedStatusManager;
    float hurtPunchScale = 0.05f;
    float hurtPunchTime = 0.1f;
    /// Where enemy skill processes start their projectiles; the enemy itself when unset.
    Engine::Ref<Engine::SceneObject> m_projectileShootOrigin;
    /// The skill whose cooldown a boss bar shows.
    Skill::BaseSkill* UltimateSkill = nullptr;
    glm::vec3 originScale{1.0f};
    /// Only a ready enemy acts and takes health changes.
    bool isReady = true;

protected:
    Quarn::Enemy::EnemyType m_enemyType = Quarn::Enemy::EnemyType::Undefined;
    std::int64_t m_maxHealth = 0;
    float hpCoef = 0.0f;
    float atkCoef = 0.0f;
    float actionSpeedCoef = 1.0f;

private:
    // The numbers' component and its display side; the display is used only while the
    // component lives.
    Engine::Ref<Engine::Component> lifeChangeUIController_;
    ILifeChangeDisplay* lifeChangeDisplay_ = nullptr;

    void StopWaitingForMeeting();
    /// Objects hung under the enemy during a life (effects, warnings) are not its template's
    /// parts: they go before the next life starts, so a pooled enemy starts as it was built.
    void DropStrayChildren();
    void StepPunch(float deltaTime);

    std::vector<Skill::BaseSkill*> randomSkillStorage;
    // What the skill choice of this update read, for its recycle check: nothing runs between
    // the two unless a skill is cast, which drops it.
    struct Sighting {
        const Creature* target = nullptr;
        float targetZ = 0.0f;
        float ownZ = 0.0f;
        bool valid = false;
    };
    Sighting sighting_;
    std::vector<Engine::Ref<Engine::SceneObject>> templateParts_;
    bool partsTaken_ = false;
    bool isDead_ = false;
    bool waitingForMeeting_ = false;
    std::function<void()> destroyAction_;
    // The punch runs by hand in OnUpdate: no tween to build per hit, none for a pool to kill.
    float punchElapsed_ = -1.0f;
    float punchPeak_ = 1.0f;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::BaseEnemy;
}  // namespace Quarn::Game
