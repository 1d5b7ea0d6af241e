// WaterBallSkillProcess: one lob onto the point where the hero will be.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// The cast: a quick turn, the throw's wind-up, a warning on the ground where the hero will be
/// after arriveTime, then the bound configuration's lobbed projectile thrown from the enemy to
/// land there. The ball is not the enemy's cast object: it lands even after the enemy died.
class WaterBallSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    float animTime = 0.5f;
    float arriveTime = 1.5f;
    Engine::ObjectTemplate hintObj;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

}  // namespace Quarn::Game
