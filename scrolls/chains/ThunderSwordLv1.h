// ThunderSwordLv1: the first thunder-sword level, whose strikes hit and leap as a weapon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "creatures/IWeapon.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "scrolls/chains/HeroHooks.h"
#include "scrolls/chains/LevelStepScroll.h"
#include "scrolls/chains/ThunderStrikeSupport.h"

namespace Quarn::Game {

/// After its steps (the thunder chance of a sword flight) it listens to the hero's sword hits:
/// every hit of a sword whose flight is a thunder flight brings a strike down on the enemy hit.
/// From Skill_ThunderSwordSpreadUnlock on, each strike leaps after spreadTimeInterval seconds
/// to the nearest enemy ahead along the lane (within Skill_ThunderSwordSpreadDist), losing
/// Skill_ThunderSwordSpreadDecreaseRate of the first strike's damage per leap, and ends when
/// the damage would reach 0, when no enemy stands ahead, or when the enemy it was to leap to
/// is gone by the time it lands. The level is the weapon of its strikes (the thunder sword
/// class of the damage formula); strikes give no life steal and are reported as not critical.
class ThunderSwordLv1 : public LevelStepScroll, public IWeapon {
public:
    explicit ThunderSwordLv1(std::string assetName = "ThunderSwordLv1Scroll",
                             std::vector<LevelStep> ownSteps = {});

    /// Seconds of game time before a leap lands.
    float spreadTimeInterval = 0.2f;
    Engine::ObjectTemplate thunderFX;

    void OnTrigger() override;
    /// Drops the hooks and cancels every leap still waiting.
    void ResetValue() override;
    void ReadOwnFields(RowReader& row) override;

    void OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit) override;
    void OnKillEnemy(BaseEnemy* enemy) override;
    float GetHealMulti() override { return 0.0f; }
    WeaponKind Kind() const override { return WeaponKind::ThunderSword; }

    /// Leap sequences under way now.
    int RunningStrikes() const { return pending_.Running(); }

    /// The enemy a strike on struck leaps to: the nearest ahead along the lane within reach,
    /// the earlier in the run's list on a tie; null when none.
    static BaseEnemy* NextLeapTarget(GameManager& run, const BaseEnemy& struck, float reach);

private:
    void OnSwordHit(BaseEnemy* enemy, FlySword* sword, std::int64_t damage, bool isCrit,
                    bool isHyperCrit);
    static Engine::Task<void> Sequence(Engine::Ref<GameManager> run, ThunderSwordLv1* self,
                                       Engine::CancellationToken token,
                                       std::shared_ptr<int> counter, Engine::Ref<BaseEnemy> first,
                                       bool crit, bool hyper);
    /// One strike with leap count k; the enemy to leap to next, or null.
    BaseEnemy* Strike(GameManager& run, BaseEnemy& enemy, bool crit, bool hyper, int k);

    HeroHooks hooks_;
    PendingStrikes pending_;
};

}  // namespace Quarn::Game
