// DelayAccelerationSkillProcess: the lane barrage, shots that wait in their lanes and rush.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// Which part of the lane a barrage covers. Any other stored value counts as Whole.
enum class MapPos { LeftSide = 0, RightSide = 1, Whole = 2 };

/// The cast: after its opening waits (and its sound), lanes are drawn across the covered part
/// of the lane; in each a shot appears level with the enemy, waits, then rushes along its lane
/// to just behind the hero, its lane telegraphed over the wait and the rush. Launches come ever
/// closer together. The shots and hints are the enemy's cast objects: its death removes even
/// those still waiting.
class DelayAccelerationSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    /// The (low, high) x range of castType.
    std::pair<float, float> GetAttackRange() const;
    /// The lane x positions of one cast: per cycle, min(castAmount, lanes) distinct lanes drawn
    /// in random order (a partial shuffle that keeps its swaps across cycles).
    std::vector<float> GetRandomCastOrigin() const;
    /// The wait after launch `order` of `total`: from eachCastDelayMax falling to
    /// eachCastDelayMin.
    float GetEachCastDelaySpawnTime(int order, int total) const;

    float audioDelay = 0.4f;
    float animDelayStart = 0.3f;
    float delayTime = 0.0f;
    float flyTime = 0.0f;
    int castAmount = 1;
    MapPos castType = MapPos::LeftSide;
    float gridWidth = 0.1f;
    float eachCastDelayMax = 0.4f;
    float eachCastDelayMin = 0.1f;
    Engine::ObjectTemplate castFX;
    /// A danger hint template (its root carries a DangerHintBase).
    Engine::ObjectTemplate hintTemplate;
    float heroZOffset = -1.0f;
    int cycle = 1;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

private:
    /// One lane's shot and its hint, recorded on the creature.
    void Launch(Creature::Creature& creature, float x);
};

}  // namespace Quarn::Game
