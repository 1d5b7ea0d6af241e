// Summons: the base of the weapons that live beside the hero for the whole run.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "run/RunForward.h"

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Skill {
class BaseSkill;
}  // namespace Quarn::Skill

namespace Quarn::Game {

/// A summoned weapon keeps the hero's current target, follows the hero's movement with a lag
/// (only while it is beside the hero) and lets each kind float, strike and come back. The hero
/// creates one per unit of its summon skill and subscribes it to its target changes and its
/// movement; the release handler the hero hands to MarkRelease ends both subscriptions.
class Summons : public Engine::Component {
public:
    /// The reach, measured from the hero.
    virtual float ValidDistance() const = 0;
    virtual void Setup(Skill::BaseSkill* skill, Creature::Creature* target,
                       std::function<glm::vec3()> getHeroPosition);
    virtual void ResetPosition();
    virtual void OnNewTargetFound() = 0;
    virtual void OnTargetMissing() = 0;
    /// The kind's own per-frame step, before following and floating.
    virtual void UpdateSummon() = 0;
    virtual void RandomFloat() = 0;
    /// Releases the summon now or where its current outing ends, then calls onRelease.
    virtual void MarkRelease(std::function<void()> onRelease) = 0;

    /// Handler of the hero's target changes.
    void OnAttackTargetChange(Creature::Creature* creature);
    /// Handler of the hero's movement: followed later while beside the hero, dropped while out.
    void OnMasterMove(glm::vec3 delta);
    bool IsOut() const { return isOut; }
    const std::string& ID() const { return id; }
    Creature::Creature* Target() const { return m_Target.Get(); }
    const glm::vec3& PendingMove() const { return m_diff; }

    void OnUpdate() override;

    /// The run whose formulas and hero the summon reads, handed in by the hero before Setup;
    /// null outside a run.
    Engine::Ref<GameManager> gameManager;

protected:
    /// Closes ten times the pending gap per second of game time.
    void FollowMaster();
    glm::vec3 HeroPosition() const;
    /// The summon's run, its hero and its hero sheet; null outside a run.
    GameManager* Run() const { return gameManager.Get(); }
    BaseHero* RunHero() const;
    PlayerData* Sheet() const;

    Engine::Ref<Creature::Creature> m_Target;
    Skill::BaseSkill* m_skill = nullptr;
    std::function<glm::vec3()> GetHeroPosition;
    bool isOut = false;
    glm::vec3 m_diff{0.0f};
    std::string id;
};

}  // namespace Quarn::Game
