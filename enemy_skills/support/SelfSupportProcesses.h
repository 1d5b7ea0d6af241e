// SelfSupportProcesses: an enemy heals itself, shields itself or roars for more attack.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

// Each cast belongs to the life of the enemy that cast it: once that enemy dies and goes back
// to its pool, the cast stops at its next step and never touches a later life.

/// Heals the enemy in healTimes equal ticks over castObjDuration, each healPerc of its maximum
/// health and never past it.
class HealSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    Engine::ObjectTemplate castObj;
    float healPerc = 0.1f;
    int healTimes = 5;
    float castObjDuration = 1.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// Puts the skill's shield object on the enemy and raises its defence for the rest of its life.
class ShieldSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// Places the shield and adds its defence; nothing without the skill's cast object.
    void CreateShield(Creature::Creature& creature);

    /// How long the shield's status shows: for the rest of the enemy's life.
    static constexpr float kShieldStatusSeconds = 9999.0f;

    float defenseValue = 10.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// A roar: the enemy's attack grows by addMultiplier of itself for duration seconds, and its
/// body may widen for good.
class RaorSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    /// How long the body takes to widen.
    static constexpr float kWidenSeconds = 1.0f;

    Engine::ObjectTemplate castObj;
    float duration = 600.0f;
    float addMultiplier = 1.0f;
    float sizeMultiplier = 1.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

}  // namespace Quarn::Game
