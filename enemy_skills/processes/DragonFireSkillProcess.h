// DragonFireSkillProcess: a telegraphed weak fire, then a strong one that raises the dragon's
// attack for the rest of its life.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// The first fire carries a quarter of the attack, the second three quarters at one and a
/// half times the speed; each completed second fire multiplies the dragon's attack by 1.2
/// (its next spawn sets the attack from its configuration again).
class DragonFireSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    Engine::ObjectTemplate castObj_1;
    Engine::ObjectTemplate castObj_2;
    Engine::ObjectTemplate aimObj;
    float aimObjShowTime_fire_1 = 0.9f;
    float fire_interval = 0.9f;
    float aimObjShowTime_fire_2 = 0.9f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

    static constexpr float kFirstShare = 0.25f;
    static constexpr float kSecondShare = 0.75f;
    static constexpr float kSecondSpeed = 1.5f;
    static constexpr float kAttackRise = 1.2f;

private:
    void Fire(Creature::Creature& dragon, const Engine::ObjectTemplate& fire,
              const glm::vec3& target, float share, float speedFactor);
};

}  // namespace Quarn::Game
