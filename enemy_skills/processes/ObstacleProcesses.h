// Obstacle processes: one obstacle rising under the hero, and a crack of obstacles running
// from the enemy to the hero.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// After its wind-up (turning) the enemy raises its obstacle from below where the hero stands;
/// it stays risen until the enemy's death.
class GroundAttackSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    float animDelay = 1.0f;
    float depthOffset = -2.0f;
    float riseTime = 1.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// Pieces rise one after another along the line from the enemy to the hero node, spaced by
/// their own depth; the crack runs to its end even when the enemy dies meanwhile.
class GroundCrackSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// One piece, under the bound creature's parent, recorded on it when it is a holder.
    Engine::SceneObject* CreateObstacle(const glm::vec3& createPos, const glm::vec3& createDir,
                                        const glm::vec3& startPos, const glm::vec3& endPos);

    float preCastTime = 0.0f;
    float maxAngleRotateEachIter = 0.0f;
    float eachObstacleInterval = 0.0f;
    float obstacleExistTime = 0.0f;
    float startMoveDelay = 0.0f;
    float firstObstacleZOffset = 0.5f;
    float obstacleMoveTime = 0.5f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr float kPieceGap = 0.1f;
    static constexpr float kPieceDepth = 2.0f;
};

}  // namespace Quarn::Game
