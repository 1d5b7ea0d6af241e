// SimpleMonsterController: an enemy that acts through its skills and an animation binder.
#pragma once

#include <string>

#include "creatures/enemy/BaseEnemy.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Creature::Enemy {

class NewMonsterAnimController;

/// Over the enemy base: the animation state follows the last cast skill, the action speed
/// divides every cooldown a cast sets (and speeds up the skill processes, which read
/// GetActionCoef), and Crazy raises that speed by one.
///
/// A pooled controller starts each life at action speed 1 with its speed-up effect hidden and
/// its animation at play speed 1, whatever the last life ended with.
class SimpleMonsterController : public BaseEnemy {
public:
    void Init(std::shared_ptr<const CreatureConfig> creatureConfig, float hpCoef,
              float atkCoef) override;
    /// Binds the animation (the enemy's own punch set-up is not wanted here).
    void OnCreate() override;
    void OnStart() override;

    Engine::Task<void> CastSkill(Skill::BaseSkill* skill) override;
    void OnCastSkill(const std::string& skillName) override;
    /// Every other skill waits at least the cast's pause, divided by the action speed.
    void SetSkillCD(Skill::BaseSkill* castSkill) override;
    /// The cast skill restarts its cooldown divided by the action speed.
    void SetCastSkillCD(Skill::BaseSkill* skill) override;
    float GetActionCoef() const override { return actionSpeedCoef; }

    /// Sets the animation state and tells the binder.
    virtual void ChangeState(const std::string& stateName);
    /// The enrage: one more unit of action speed.
    virtual void Crazy();
    void SetActionSpeed(float speedCoef);
    /// Shows the speed-up effect exactly while the action speed is above 1.
    void UpdateFX();

    /// The animation binder (set in the template), or null.
    Engine::Ref<NewMonsterAnimController> newAnimController;
    /// Shown while the enemy is sped up (set in the template), or null.
    Engine::Ref<Engine::SceneObject> speedUpFX;
    std::string currentState;
    /// (state name, play speed), raised by every state change.
    Engine::Event<const std::string&, float> OnChangeState;

protected:
    /// The start step shared by the family: the first state change, then the target.
    void StartController();
    /// Binds the animation binder once (it may be set after the component was added).
    void BindAnimController();

private:
    bool animBound_ = false;
};

}  // namespace Quarn::Creature::Enemy

namespace Quarn::Game {
using Creature::Enemy::SimpleMonsterController;
}  // namespace Quarn::Game
