// FireRainSkillProcess: a telegraphed volley falling from above onto the hero's spot.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// Holds the enemy's casting animation ("isCasting") while a ground hint marks the hero's spot
/// and the volley falls onto it; the volley is the enemy's cast object. A death during the
/// cast leaves the flag set on the pooled enemy; its next life starts standing, as the binding
/// of that life clears it.
class FireRainSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    void InitProcess(Creature::Creature& creature) override;

    Engine::ObjectTemplate castObj;
    Engine::ObjectTemplate hintObj;
    float aimObjShowTime_fire = 0.9f;
    float fireRainDuration = 2.0f;
    glm::vec3 rainSpawnOffset{0.0f, 2.27f, 2.83f};
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr const char* kCastingFlag = "isCasting";
    static constexpr float kRainShare = 0.333f;
};

}  // namespace Quarn::Game
