// BaseSkillProcess: the shared asset that scripts what a skill does once cast.
#pragma once

#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/assets/ObjectTemplate.h"
#include "engine/async/Task.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Creature::Hero {
class BaseHero;
}  // namespace Quarn::Creature::Hero

namespace Engine {
class Transform;
}  // namespace Engine

namespace Quarn::Skill {

class BaseSkill;
class SkillConfig;

/// One process asset serves every creature whose skill names it. `config`, `skill` and
/// `creature` describe only the last binding; everything a cast needs is passed to it or lives
/// in its own task, and the end step of a binding acts on the creature of that binding.
class BaseSkillProcess {
public:
    BaseSkillProcess() = default;
    virtual ~BaseSkillProcess() = default;
    BaseSkillProcess(const BaseSkillProcess&) = delete;
    BaseSkillProcess& operator=(const BaseSkillProcess&) = delete;

    /// Binds the process to the skill: the cast step becomes SkillStart, the end step is added.
    void Init(const SkillConfig& config, BaseSkill& skill, Creature::Creature& creature);

    virtual void InitProcess(Creature::Creature& /*creature*/) {}
    virtual void ResetProcess() {}
    /// The end step of the binding of that creature (null when it is gone).
    virtual void EndProcess(Creature::Creature* /*creature*/) {}
    /// The cast step. A cast belongs to its caster's cast owner: it runs on after the caster's
    /// death and return to its pool, and stops when the caster's object is destroyed or the
    /// caster starts its next life.
    virtual Engine::Task<void> SkillStart(Creature::Creature* creature);
    /// Shows an aim telegraph halfway between startPos and the hero.
    virtual void CreateAimObj(const glm::vec3& startPos, const Engine::ObjectTemplate& aimObj,
                              const glm::vec3& dir, const glm::vec3& offset);

    Engine::Task<void> RotateToHero(Creature::Creature* creature);
    Engine::Task<void> RotateToHero(Creature::Creature* creature, float offsetAngle,
                                    float rotateTime, float absMaxRotateAngle);
    /// One turn toward the middle of the road level with the hero, (hero x, hero y, 0), in
    /// 0.2 s with no clamp. The caster turns; without one, the bound creature does. Every
    /// creature of an asset shares its binding, so a cast names its caster to turn itself and
    /// not whichever creature was set up last.
    Engine::Task<void> RotateToCenter(Creature::Creature* caster = nullptr);
    Engine::Task<void> ContinueRotateToHero(Creature::Creature* creature, float duration,
                                            float detectInterval, float maxRotateAngle);
    /// Turns rotatedObj toward targetPosition (facing away from it), at most absMaxRotateAngle
    /// degrees when that is above 0.
    static Engine::Task<void> RotateToPosition(Engine::Transform* rotatedObj,
                                               glm::vec3 targetPosition, float offsetAngle,
                                               float rotateTime, float absMaxRotateAngle);
    /// Where the hero will be after arrivedTime seconds of running (the hero of the run of the
    /// last bound creature).
    glm::vec3 PredictHeroPos(float arrivedTime) const;
    /// The hero of the run the creature fights in; null without a creature, run or hero.
    static Creature::Hero::BaseHero* RunHero(const Creature::Creature* creature);

    /// Shuffles in place with the run's seeded source, so a wave's order differs from cast to
    /// cast and a seeded run repeats.
    template <class T>
    void Shuffle(std::vector<T>& list) {
        Engine::Random& random = ShuffleSource();
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Range(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    const SkillConfig* config = nullptr;
    BaseSkill* skill = nullptr;
    Engine::Ref<Creature::Creature> creature;

private:
    static Engine::Random& ShuffleSource();
};

}  // namespace Quarn::Skill
