// CastOnHeroSkillProcess: a delayed blast or a black hole laid where the hero stands.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"

namespace Quarn::Game {

/// The cast: the hero's spot is taken (its x moved to the lane's middle with castOnCenter), the
/// enemy turns to it, and the bound configuration's blast is laid there with the enemy's attack
/// and the fuse explosionDelay, or, when the template is a black hole, the hole that grows for
/// explosionDelay and pulls every holeDragInterval with that share of the attack. Either is the
/// enemy's cast object: it goes with the enemy.
class CastOnHeroSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    bool castOnCenter = false;
    /// Kept for the assets that set it; the cast does not wait for it.
    float animDelay = 0.2f;
    float explosionDelay = 1.0f;
    float holeExistTime = 5.0f;
    float holeDragInterval = 0.1f;
    float holeDragForce = 0.03f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

}  // namespace Quarn::Game
