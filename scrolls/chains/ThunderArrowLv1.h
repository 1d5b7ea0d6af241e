// ThunderArrowLv1: the first thunder-arrow level, whose strikes hit as a weapon of their own.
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

/// After its steps (the thunder chance, interval and coefficient) it listens to the hero's
/// arrow hits: each may call down a strike on every enemy within arrow range of the hero, in
/// NormalAtk_ThunderAtkTimes waves half a second apart, and blocks new strikes for
/// NormalAtk_ThunderAtkCD seconds. A strike started by a critical hit is red thunder once
/// NormalAtk_ThunderToRedThunderRate is above 0. The level is the weapon of its strikes: the
/// damage formula prices them as thunder arrows, and the enemy's report of each damage is
/// passed on to the hero's thunder-arrow events. Strikes give no life steal.
class ThunderArrowLv1 : public LevelStepScroll, public IWeapon {
public:
    explicit ThunderArrowLv1(std::string assetName = "ThunderArrowLv1Scroll",
                             std::vector<LevelStep> ownSteps = {});

    Engine::ObjectTemplate thunderFX;
    Engine::ObjectTemplate redThunderFX;
    /// A strike has started and its interval is not over (run state).
    bool isBlock = false;

    void OnTrigger() override;
    /// Drops the hooks, cancels every strike and block still waiting and clears the block.
    void ResetValue() override;

    void OnHitEnemy(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit) override;
    void OnKillEnemy(BaseEnemy* enemy) override;
    float GetHealMulti() override { return 0.0f; }
    WeaponKind Kind() const override { return WeaponKind::ThunderArrow; }

    /// Casts and wave runs under way now.
    int RunningStrikes() const { return pending_.Running(); }

private:
    void OnArrowHit(BaseEnemy* enemy, std::int64_t damage, bool isCrit, bool isHyperCrit);
    static Engine::Task<void> HoldBlock(Engine::Ref<GameManager> run, ThunderArrowLv1* self,
                                        Engine::CancellationToken token,
                                        std::shared_ptr<int> counter, float seconds);
    static Engine::Task<void> Waves(Engine::Ref<GameManager> run, ThunderArrowLv1* self,
                                    Engine::CancellationToken token, std::shared_ptr<int> counter,
                                    std::vector<Engine::Ref<BaseEnemy>> targets, int waves,
                                    bool crit);
    void StrikeWave(GameManager& run, const std::vector<Engine::Ref<BaseEnemy>>& targets,
                    bool crit);

    HeroHooks hooks_;
    PendingStrikes pending_;
};

}  // namespace Quarn::Game
