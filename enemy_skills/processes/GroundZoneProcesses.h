// Ground zones: the beam that follows the hero, the poison patch at the enemy's feet and the
// zone at the hero or on the lane centre.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// After its wind-up the enemy holds a beam zone (its child, toward the hero) and keeps
/// turning after the hero in small steps. The beam is the enemy's cast object, so the enemy's
/// death takes it away: a pooled enemy never comes back holding an old beam.
class CouninueAttackSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    float duration = 3.0f;
    float checkRotateInterval = 0.1f;
    float maxRotateAngleEachTime = 0.5f;
    float animDelay = 1.0f;
    Engine::ObjectTemplate attackObj;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr float kBeamDelay = 0.5f;
};

/// A poison patch laid just above the enemy's feet; it lasts until the enemy's death.
class MushroomSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    void CreateDot(Creature::Creature& creature);
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr float kPatchDelay = 0.5f;
};

/// A zone on the lane centre level with the hero (or at the hero with changeToCastOnHero).
class CastDOTOnCenter : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    bool changeToCastOnHero = false;
    float animDelay = 0.2f;
    float dotDelay = 0.8f;
    float existTime = -1.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

}  // namespace Quarn::Game
