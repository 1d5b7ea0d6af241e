// MeleeProcesses: the dragon's breath and jump and the black knight's melee telegraphs.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "enemy_skills/common/CastLife.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Skill {

/// The dragon breathes fire over the lane: a wall of fire at the hero and two breath effects,
/// while a drain takes 80 % of the hero's health (at least the dragon's attack a hit) in 0.1 s
/// hits over 3.9 s, wherever the hero stands. The drain ends with the dragon's life.
class DragonFireBreathSkillProcess : public BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// The drain: secs / 0.1 hits that together take playerLifeCost of the hero's health at its
    /// start, each at least the dragon's attack; it ends when the dragon's life or the hero does.
    Engine::Task<void> DmgToPlayer(float secs, float playerLifeCost,
                                   Game::EnemySteps::CastLife dragon);
    /// Plays one breath effect from the dragon's shoot origin.
    void FireBreath(const Engine::ObjectTemplate& firebreath, Creature::Creature& dragon);

    static constexpr float kDrainSeconds = 3.9f;
    static constexpr float kDrainShare = 0.8f;
    static constexpr float kDrainHitSeconds = 0.1f;

    Engine::ObjectTemplate fireBreath_176;
    Engine::ObjectTemplate fireBreath_104;
    Engine::ObjectTemplate firewall;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// The jump: after the take-off, the landing costs the hero the enemy's health and the enemy
/// the hero's, both read before either changes.
class JumpSkillProcess : public BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    float animDelay = 1.2f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// The black knight's shield blow: a telegraph a little turned off the hero; the knight's
/// shield collider deals the blow.
class BlackKnightShieldAttackSkillProcess : public BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    Engine::ObjectTemplate aimObj;
    float aimObjShowTime = 0.5f;
    float prepareTime = 0.2f;
    float xOffset = -0.1f;
    float shieldAttackOffsetAngle = 5.0f;
};

/// The black knight's straight chop: after a wind-up, a telegraph toward where the hero was
/// when the cast began; the knight's axe collider deals the blow.
class BlackKnightStraightChopProcess : public BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    Engine::ObjectTemplate aimObj;
    float aimObjShowTime = 0.5f;
    float prepareTime = 0.5f;
    float xOffset = -0.1f;
};

}  // namespace Quarn::Skill
