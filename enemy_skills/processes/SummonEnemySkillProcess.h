// The summoner's skill processes: four summon waves that fill its slots, and its enrage.
#pragma once

#include <memory>
#include <string>

#include "creatures/enemy/boss/SummonerMonsterController.h"
#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Skill {

/// A wave: take the summoner's order, then per entry an effect on the slot, a short wait, the
/// spawn (not awaited) and the interval. The waves differ in their order, whether it is shuffled,
/// what comes before the first entry and how the summons are scaled.
///
/// Everything a cast computes lives in its task: one asset serves any number of summoners. A
/// wave ends at its next step once its summoner has died or left play; a summon still being
/// made then is never taken under control by the dead summoner and dies with it, as the
/// summons it controlled did. A wave without its summon effect is a content fault: it says so
/// and summons nothing.
class SummonWaveSkillProcess : public BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    Engine::ObjectTemplate summonFX;
    float fxDelaySummon = 0.35f;
    float summonIntervalTime = 0.5f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    /// The first wait of the shuffled waves.
    static constexpr float kShuffledWaveWait = 0.4f;
    /// Height of the summon effect above its slot.
    static constexpr float kFxLift = 0.05f;

protected:
    enum class Prelude { WaitThenSound, SoundThenAnimDelay, SoundAtOnce };
    struct Rule {
        Prelude prelude = Prelude::WaitThenSound;
        bool shuffled = true;
        float hpPerDifficulty = 0.25f;
        /// The attack coefficient as a share of the health coefficient; 0 keeps it at 1.
        float atkPerHpCoef = 0.0f;
    };
    virtual Rule WaveRule() const = 0;
    virtual Creature::Enemy::SummonOrder Entries(
        const Creature::Enemy::SummonerMonsterController& summoner) const = 0;
    /// The wind-up before the attack wave, at the caster's action speed.
    virtual float AnimDelay() const { return 0.0f; }
};

/// Every empty mid-range, long-range and shield slot and every melee slot, in random order.
class SummonAllEnemySkillProcess : public SummonWaveSkillProcess {
protected:
    Rule WaveRule() const override { return {}; }
    Creature::Enemy::SummonOrder Entries(
        const Creature::Enemy::SummonerMonsterController& summoner) const override;
};

/// Every melee slot, in random order.
class SummonMoveForwardEnemySkillProcess : public SummonWaveSkillProcess {
protected:
    Rule WaveRule() const override { return {}; }
    Creature::Enemy::SummonOrder Entries(
        const Creature::Enemy::SummonerMonsterController& summoner) const override;
};

/// The empty mid-range and long-range slots, with attacks that grow with the difficulty.
class SummonAttackEnemySkillProcess : public SummonWaveSkillProcess {
public:
    float animDelay = 0.25f;

protected:
    Rule WaveRule() const override { return {Prelude::SoundThenAnimDelay, false, 0.25f, 0.1f}; }
    Creature::Enemy::SummonOrder Entries(
        const Creature::Enemy::SummonerMonsterController& summoner) const override;
    float AnimDelay() const override { return animDelay; }
};

/// The empty shield slots, with much more health.
class SummonDefenseEnemySkillProcess : public SummonWaveSkillProcess {
protected:
    Rule WaveRule() const override { return {Prelude::SoundAtOnce, false, 0.8f, 0.0f}; }
    Creature::Enemy::SummonOrder Entries(
        const Creature::Enemy::SummonerMonsterController& summoner) const override;
};

/// Enrages the summoner, which speeds up every enemy it controls.
class SummonedEnemyCrazySkillProcess : public BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.

    std::string shootSFX;
};

}  // namespace Quarn::Skill
