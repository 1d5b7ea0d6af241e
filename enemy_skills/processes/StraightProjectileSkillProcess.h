// StraightProjectileSkillProcess: an enemy turns to the hero, may telegraph, and fires one
// straight projectile.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// The cast: turn toward the hero, show the telegraph (when set), wait the animation delay at
/// the enemy's action speed, then shoot along the lane at the hero's height. Everything a cast
/// computes lives in its own task, so one asset serves any number of casts at once; it reads
/// only the numbers and the projectile of the configuration it was bound to last.
class StraightProjectileSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// Makes the bound configuration's projectile at castOriginPos, sets it up when it is an
    /// enemy projectile, and records it on the creature; nothing without a projectile template.
    Engine::SceneObject* CreateProjectile(Creature::Creature& creature, const glm::vec3& dir,
                                          const glm::vec3& castOriginPos);
    /// The point the shot starts from, at the hero's height.
    glm::vec3 SpawnPoint(Creature::Creature& creature) const;

    bool isInheritStraightProjectile = false;
    bool isInheritHeavyProjectile = false;
    float animDelay = 0.0f;
    float rotateToHeroDuration = 0.3f;
    float acceleration = 0.0f;
    bool IsAimHero = true;
    Engine::ObjectTemplate aimObj;
    float zOffset = 0.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr float kTurnInterval = 0.1f;
    static constexpr float kTurnMaxAngle = 10.0f;
    static constexpr float kTelegraphWait = 0.3f;
    static constexpr float kShotVolume = 1.25f;

protected:
    /// Called as each cast starts, before anything is checked.
    virtual void BeginCast() {}

    /// The shot's sound plays as the aim starts instead of with the shot.
    bool soundBeforeAim_ = false;
    /// The aim object is shown while the cast waits for it (else the wait is kept, unseen).
    bool showAimObj_ = true;
    /// How long the cast waits when it has an aim object.
    float aimWait_ = kTelegraphWait;
};

}  // namespace Quarn::Game
