// Skill cooldown counters: time run down each frame, kills counted up on each enemy death.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "creatures/skills/SkillTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Engine {
struct Time;
}  // namespace Engine

namespace Quarn::Game {
class FrameManager;
}  // namespace Quarn::Game

namespace Quarn::Skill {

class BaseSkill;

/// One counter of a skill's cooldown. A counter listens to its ticker (the frame ticker or
/// the run's enemy deaths) from its creation until it is destroyed with its skill: a pooled
/// creature whose skills are rebuilt or dropped leaves no counter ticking behind.
class SkillBaseCounter {
public:
    SkillBaseCounter(BaseSkill& skill, SkillCDType type) : skill(&skill), cdType(type) {}
    virtual ~SkillBaseCounter() = default;
    SkillBaseCounter(const SkillBaseCounter&) = delete;
    SkillBaseCounter& operator=(const SkillBaseCounter&) = delete;

    virtual void SetTargetValue(float /*target*/) {}
    virtual void SetCurValue(float /*value*/) {}
    virtual bool IsReady() const { return true; }
    /// Stops listening to the ticker for good (also done by the destructor).
    virtual void Detach() {}

    float CurValue() const { return curValue; }
    float TargetValue() const { return targetValue; }
    float GetCurValue() const { return curValue; }
    SkillCDType CdType() const { return cdType; }
    void Reset() { curValue = 0.0f; }

protected:
    BaseSkill* skill;
    float curValue = 0.0f;
    float targetValue = 0.0f;
    SkillCDType cdType;
    /// The ticker's handle of this counter's handler.
    Engine::EventToken token_ = 0;
    // A dispatch that began before this counter died still calls the handler; it checks this.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Remaining seconds; ready at 0 or below. Ticked by the run's frame ticker (FrameManager),
/// which holds it in a plain list from its creation until Detach.
class SkillTimeCounter : public SkillBaseCounter {
public:
    /// What one frame's tick shares between the counters: the world's clock, and the hero of
    /// the last run looked up, which holds until a listener of a counter's events has run.
    struct FrameTick {
        const Engine::Time& time;
        const Game::GameManager* heroRun = nullptr;
        Game::BaseHero* hero = nullptr;
        bool heroKnown = false;
        /// Whether that hero is null or no listener hears its cooldown progress and readiness;
        /// known with the hero.
        bool heroQuiet = false;
    };

    SkillTimeCounter(BaseSkill& skill, float targetValue);
    ~SkillTimeCounter() override;

    void SetTargetValue(float target) override;
    void SetCurValue(float value) override { curValue = value; }
    bool IsReady() const override { return curValue <= 0.0f; }
    void Detach() override;
    /// Ticks the counters of slots 0 to count-1 in order, passing over empty slots. Each slot
    /// is read afresh: a listener may add counters, and the list may move as it grows.
    static void TickEach(const std::vector<SkillTimeCounter*>& slots, size_t count,
                         FrameTick& tick);

private:
    friend class Game::FrameManager;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);

    // One counter's per-frame tick with the frame's game time, for TickEach.
    inline void Tick(FrameTick& tick);
    // The tick after curValue became c, raising what has listeners.
    void TickHeard(FrameTick& tick, float c);

    Engine::Ref<Game::FrameManager> ticker_;
    size_t tickSlot_ = kNoSlot;  // where the ticker holds it
};

/// Kills since the last restart; ready once they reach the target. Ticked by every enemy
/// death of the run.
class SkillEnemyCounter : public SkillBaseCounter {
public:
    SkillEnemyCounter(BaseSkill& skill, float targetValue);
    ~SkillEnemyCounter() override;

    void SetTargetValue(float target) override;
    void SetCurValue(float value) override { curValue = value; }
    bool IsReady() const override { return curValue >= targetValue; }
    void Detach() override;
    void OnEnemyDeath(Game::BaseEnemy* enemy);

private:
    Engine::Ref<Game::GameManager> run_;
};

/// The counters of one skill, in the order of its cooldown list. Operations aimed at the
/// first counter of a kind do nothing (or read 0) when the skill has none.
class SkillCDManager {
public:
    SkillCDManager(BaseSkill& skill, const std::vector<CoolDownData>& cdDatas);

    void SetFullCDTime(float cdValue);
    void SetKillAmount(int amount);
    void SetFullCD(float cdTime, int killAmount);
    void SetCurCDTime(float cdValue);
    float GetCurCDTime() const;
    float GetFullCDTime() const;
    bool IsReady() const;
    void Reset();
    /// Every counter stops ticking (the skill is retired).
    void Detach();
    const std::vector<std::unique_ptr<SkillBaseCounter>>& counters() const { return counters_; }

private:
    SkillBaseCounter* First(SkillCDType type) const;
    std::vector<std::unique_ptr<SkillBaseCounter>> counters_;
};

}  // namespace Quarn::Skill
