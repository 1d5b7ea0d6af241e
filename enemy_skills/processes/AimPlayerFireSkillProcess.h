// AimPlayerFireSkillProcess: the rival companion's fire, dropped ahead of the running hero.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Engine {
class Collider;
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// The cast: a quick turn, a marker where the hero will be when the fire comes down (ahead of
/// it by its run over the marker time and the fall), then the fire from above the marker,
/// straight down. Where the fire touches something its collision effect appears; a hit on the
/// hero heals the bound rival companion.
class AimPlayerFireSkillProcess : public Skill::BaseSkillProcess {
public:
    /// Height of the fire above the marker.
    static constexpr float yOffset = 3.0f;
    /// Extra lead ahead of the hero.
    static constexpr float zOffset = 0.25f;

    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    /// The marker ahead of the hero, under the creature's parent; null without aimObj.
    Engine::SceneObject* CreateAimObj(Creature::Creature& creature);
    /// How far ahead of the hero the marker goes: the forward speed of the caster's run x
    /// (aimTime + the fall's time) + zOffset.
    float GetZOffsetWhenAim(const Creature::Creature& caster) const;
    /// Where the fire starts: yOffset above the marker.
    glm::vec3 GetFireSpawnPos(const glm::vec3& aimPos) const;
    /// The fire's hit action: the collision effect at the hit, and the companion's heal when
    /// the touched volume is the hero's.
    void OnCastObjCollision(Engine::Collider& collider, const glm::vec3& hitPosition);

    Engine::ObjectTemplate castObj;
    Engine::ObjectTemplate collisionObj;
    Engine::ObjectTemplate aimObj;
    float aimTime = 1.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

}  // namespace Quarn::Game
