// TrackPlayerProjectileSkillProcess: a caster's volley of homing orbs, one from each origin.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// Each of the caster's projectile origins in turn shows its summoning effect, then releases
/// an orb that homes on the hero node. Wherever an orb ends a damage zone is left, with a
/// tenth of the bound creature's attack, recorded on it.
class TrackPlayerProjectileSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// The zone left where an orb ended; nothing once the bound creature is gone.
    void CreateDestroyObj(const glm::vec3& spawnPos);

    float enemyAnimDelay = 0.3f;
    bool needShuffle = false;
    float flySpeed = 1.0f;
    float acceleration = -0.1f;
    float delayStart = 1.0f;
    glm::vec2 speedLimit{0.0f, 0.0f};
    float checkInterval = 0.03f;
    Engine::ObjectTemplate summonFX;
    float summonFXDelay = 0.5f;
    float summonIntervalDelay = 0.25f;
    Engine::ObjectTemplate destroyCreateObj;
    float dotDelay = 0.0f;
    float existTime = 0.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr float kZoneShare = 0.1f;
    /// The life of a zone left by an orb whose enemy has already died.
    static constexpr float kOrphanZoneTime = 3.0f;
};

}  // namespace Quarn::Game
