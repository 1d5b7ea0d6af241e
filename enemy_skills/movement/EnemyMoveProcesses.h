// EnemyMoveProcesses: the skill processes that move or turn their enemy, or pull the hero.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <utility>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"
#include "run/RunRandom.h"

namespace Quarn::Game {

/// Drifts the enemy sideways to random points of a band across the lane for as long as it
/// lives; an enemy near an edge of the band drifts inward.
class KeepRandomMoveSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// The next target x for an enemy at originPosX, uniform in its range (both ends in).
    float GetNextRandomPosX(float originPosX);

    float mapWidth = 2.0f;
    std::pair<float, float> speedRange{1.0f, 2.5f};
    float minMoveDist = 0.25f;

private:
    Game::RunSeededRandom random_{0x6d6f7665u};
};

/// Lunges the enemy toward the hero with a body as wide as the lane, then puts it back where it
/// stood with its own body.
class WalkForwardSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// An owner died: its lunge stops and it gets its place and body back.
    void EndProcess(Creature::Creature* creature) override;

    /// How much wider than its body the lunging enemy strikes.
    static constexpr float kLaneWideExtra = 10.0f;

    float dist = 1.0f;
    float walkTime = 1.0f;
    /// The place and body size of the latest lunge of any enemy of this asset.
    glm::vec3 originPos{0.0f};
    glm::vec3 originSize{0.0f};
};

/// After a wind-up, launches the enemy down the lane toward the hero through its body.
class EnemyGoStraightSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    float animWaitTime = 1.2f;
    float speed = 2.5f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// Turns the enemy to face the hero.
class RotateToPlayerProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
};

/// Pulls the hero a short way toward the enemy, never past the lane's steering limits.
class AttrackSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    float animDelay = 0.5f;
    Engine::ObjectTemplate castFX;
    float attrackDist = 0.5f;
    float attrackTime = 0.5f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// Walks the enemy after the hero, steering as it goes, for as long as it lives.
class WalkToHeroSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    float walkSpeed = 1.0f;
    float checkRotateInterval = 0.1f;
    float maxRotateAngleEachTime = 0.5f;
};

/// Holds a sleeping boss asleep until it first loses health, then clears its sleep flag.
class DragonWakeProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    /// The animator's boolean parameter that holds the boss asleep.
    std::string boolName;
    /// How often the boss's health is looked at.
    static constexpr float kCheckInterval = 0.1f;
};

}  // namespace Quarn::Game
