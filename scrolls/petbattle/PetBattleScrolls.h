// PetBattleScrolls: the battle effects deployed pets bring into a run, each one a scroll.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/TemplateHandles.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "run/PetConfig.h"
#include "run/RunForward.h"
#include "scrolls/BaseGameScroll.h"
#include "scrolls/counters/EventHooks.h"

namespace Quarn::Game {

class BasePet;
class PetProjectile;

/// A pet's battle scroll: bound to the first pet row whose battle effect it is, its value
/// follows that pet's level (one increase per ten levels) instead of the scroll book.
class BasePetScroll : public BaseGameScroll {
public:
    using BaseGameScroll::BaseGameScroll;

    std::string PetID;
    const PetConfig::PetData* petData = nullptr;

    /// Binds the pet and caches keyValueBase + keyValueIncrease x (level div 10); with no pet
    /// row naming this scroll, keyValueBase + keyValueIncrease.
    void UpdateCurrentValue() override;
    /// The deployed model of the bound pet, or null.
    BasePet* DeployedPet() const;

protected:
    /// Loads the template under key once through the run's registry; the result stays on the
    /// asset for later runs. False, with the log line, when it cannot be had.
    Engine::Task<bool> EnsureLoaded(const std::string& key, Engine::TemplateHandle& handle,
                                    std::optional<Engine::ObjectTemplate>& loaded,
                                    const char* what);
};

/// A pet scroll that shoots pet projectiles with the hero's arrow or sword damage.
class BasePetAttackScroll : public BasePetScroll {
public:
    enum class DamageSourceType { Arrow = 0, Sword = 1 };

    using BasePetScroll::BasePetScroll;

    DamageSourceType baseDamageType = DamageSourceType::Arrow;
    std::string m_projectileTemplate;
    float m_projectileSpeedMultiplier = 1.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;

    /// Loads the projectile template (once).
    Engine::Task<bool> EnsureProjectileLoaded();
    /// One shot from the pet (or the hero node) toward target; null when none could be made.
    Engine::Task<PetProjectile*> Shoot(Engine::Ref<BaseEnemy> target, float damageRatio,
                                       bool forceCrit, bool forceHyperCrit);

protected:
    std::optional<Engine::ObjectTemplate> _projectileAsset;
    Engine::TemplateHandle _projectileHandle;
};

/// Attacks each newly met enemy once: every 2 s, and at once after each attack, the nearest
/// pending enemy ahead within reach gets projectileCount shots 200 ms apart.
class PetEnconterAttackScroll : public BasePetAttackScroll {
public:
    static constexpr float maxCoolDown = 2.0f;

    using BasePetAttackScroll::BasePetAttackScroll;
    float damageRatio() { return CurrentLevelValue(); }

    int projectileCount = 1;
    bool m_forceCrit = false;
    bool m_forceHyperCrit = false;
    std::vector<Engine::Ref<BaseEnemy>> m_pendingEnemies;
    float m_cooldown = 0.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    virtual void OnGenerateEnemy(BaseEnemy* enemy);
    virtual void CheckEnemyDist();
    void FixedUpdateEvent(float deltaTime);

protected:
    /// Drops pending entries that are gone, dead or behind the hero (and, with bossesOnly, no
    /// boss) and gives the nearest one ahead, with its z distance.
    BaseEnemy* NearestPending(bool bossesOnly, float& distance);
    /// Whether a z distance is within the reach of the hero's swords or arrows.
    bool InReach(float distance) const;

    EventHooks hooks_;
};

/// Curses each boss once: one shot that deals the value x its maximum health as true damage.
class PetCurseEnemyScroll : public PetEnconterAttackScroll {
public:
    using PetEnconterAttackScroll::PetEnconterAttackScroll;

    void OnGenerateEnemy(BaseEnemy* enemy) override;
    void CheckEnemyDist() override;
};

/// Every 2 s one shot at the nearest live enemy ahead, at any distance.
class PetIntervalAttackScroll : public BasePetAttackScroll {
public:
    static constexpr float maxCoolDown = 2.0f;

    using BasePetAttackScroll::BasePetAttackScroll;
    float damageRatio() { return CurrentLevelValue(); }

    int projectileCount = 1;
    bool m_forceCrit = false;
    bool m_forceHyperCrit = false;
    float m_cooldown = 0.0f;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    void FixedUpdateEvent(float deltaTime);
    void CheckEnemyDist();

private:
    EventHooks hooks_;
};

/// A permanent change of one ability key by the value while the pet's scroll is owned; its
/// removal gives back exactly what the grant took.
class PetPassiveBuffScroll : public BasePetScroll {
public:
    using BasePetScroll::BasePetScroll;
    float buffValue() { return CurrentLevelValue(); }

    std::string buffKey;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    void ReadOwnFields(RowReader& row) override;

private:
    bool applied_ = false;
    float appliedValue_ = 0.0f;
    Engine::Ref<GameManager> appliedRun_;
};

/// Roars first after 5 s, then every MaxCoolDown seconds: buffKey1 and buffKey2 get the value
/// for duration seconds under "Pet_" + the pet's id, and the roar effect shows at the pet.
class PetRoarSkillScroll : public BasePetScroll {
public:
    static constexpr float InitCoolDown = 5.0f;

    using BasePetScroll::BasePetScroll;
    float buffValue() { return CurrentLevelValue(); }

    float currentCoolDown = 0.0f;
    int MaxCoolDown = 30;
    int duration = 10;
    std::string m_effectTemplate;
    std::string buffKey1;
    std::string buffKey2;

    void OnTrigger() override;
    void Remove(int activeTimes) override;
    ScrollExtraData GetSaveData() override;
    void LoadRecover(int activeTimes, const ScrollExtraData& args) override;
    void ReadOwnFields(RowReader& row) override;

    void FixedUpdateEvent(float deltaTime);
    Engine::Task<void> Roar();
    Engine::Task<bool> EnsureEffectLoaded();

private:
    void GiveBuffs(float seconds);

    std::optional<Engine::ObjectTemplate> _effectAsset;
    Engine::TemplateHandle _effectHandle;
    EventHooks hooks_;
};

/// The scroll of that class name, or null for any other name.
std::shared_ptr<BaseGameScroll> MakePetBattleScroll(const std::string& className,
                                                    const std::string& assetName);

}  // namespace Quarn::Game
