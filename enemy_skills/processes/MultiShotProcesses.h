// A boss's double and triple attacks: shots one after another with rising damage.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// Two level shots at the hero, each after its wait at the enemy's action speed while it turns;
/// a creature with double starts fires each from its own start.
class DoubleAttackSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// One shot from the bound creature (skipped when it no longer lives).
    void CastProjectile(const glm::vec3& spawn, const Engine::ObjectTemplate& shot,
                        float extraDmgMulti, float speed);

    Engine::ObjectTemplate firstProjectileTemplate;
    Engine::ObjectTemplate secondProjectileTemplate;
    float firstCastDmgMulti = 1.2f;
    float secondCastDmgMulti = 1.8f;
    float firstCastWaitTime = 1.0f;
    float secondCastWaitTime = 0.5f;
    float firstFlySpeed = 1.0f;
    float secondFlySpeed = 1.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// Three shots straight down the lane from x -0.5, 0.5 and 0 wherever the enemy stands.
class TripleAttackSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    void CastProjectile(const Engine::Ref<Creature::Creature>& creature,
                        const Engine::ObjectTemplate& shot, float posX, float extraDmgMulti,
                        float speed);

    Engine::ObjectTemplate firstProjectileTemplate;
    Engine::ObjectTemplate secondProjectileTemplate;
    Engine::ObjectTemplate thirdProjectileTemplate;
    float firstCastDmgMulti = 1.2f;
    float secondCastDmgMulti = 1.5f;
    float thirdCastDmgMulti = 2.0f;
    float firstCastWaitTime = 0.8f;
    float secondCastWaitTime = 0.5f;
    float thirdCastWaitTime = 0.8f;
    float flySpeed = 1.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr float kReach = 8.0f;
};

}  // namespace Quarn::Game
