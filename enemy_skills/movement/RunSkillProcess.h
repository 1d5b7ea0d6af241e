// RunSkillProcess: a fleeing enemy runs off down the lane, veers aside, stands and dies.
#pragma once

#include <memory>
#include <unordered_map>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Tween.h"
#include "run/RunRandom.h"

namespace Quarn::Game {

/// The enemy runs ahead of the hero through its physics body, faster than the hero by
/// relativeSpeed, turns aside by rotateAngle to a random side and stands; destroyTime after the
/// turn it dies, as any enemy does (its death event, drop, experience and gold), and goes
/// back to its pool once. Killed first, it dies then and its run does nothing more.
///
/// Each creature bound to the asset has its own cancellation source, replaced at every binding
/// (a pooled enemy's new life), so a new life never inherits the run of an old one.
class RunSkillProcess : public Skill::BaseSkillProcess {
public:
    void InitProcess(Creature::Creature& creature) override;
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// The run itself: straight for totalTime, the turn, the stand and the death.
    Engine::Task<void> StartRun(Creature::Creature* creature, float totalTime,
                                Engine::CancellationToken token);
    /// A wait of runTime seconds that the token ends early; false when it was cancelled.
    Engine::Task<bool> CheckGoStraight(float runTime, Engine::CancellationToken token);
    Engine::Task<bool> CheckRunTooFar(float runTime, Engine::CancellationToken token);

    float relativeSpeed = 0.0f;
    float runAwayTime = 10.0f;
    float rotateTime = 2.0f;
    float rotateAngle = 50.0f;
    float destroyTime = 3.0f;
    /// The turn most recently started through this asset.
    Engine::Tween rotateRunTween;
    /// Per bound creature (by its scene object): the source that cancels its current run.
    std::unordered_map<const void*, std::shared_ptr<Engine::CancellationSource>> asyncCancelDict;

private:
    /// |hero forward speed| + relativeSpeed, the hero's speed read now.
    float RunSpeed(const Creature::Creature& creature) const;
    Game::RunSeededRandom random_{0x666c6565u};
};

}  // namespace Quarn::Game
