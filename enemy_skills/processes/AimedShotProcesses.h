// Aimed shots: the knight's bolt, the telegraphed upward slash and magic blade, the face-hero
// shot and the fan of three fire balls.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Game {

/// A quick turn, a quarter second, then one bolt from above the enemy at the hero (a raw
/// direction: its length scales the bolt's speed and reach).
class BlackKnightProjectileProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    float verticalOffset = 0.5f;
};

/// A quick turn, the aim telegraph along the direction taken then, the show and prepare time,
/// and the blade from where the enemy stands at the shot along the direction aimed before.
class TelegraphedBladeProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    Engine::ObjectTemplate castObj;
    Engine::ObjectTemplate aimObj;
    float prepareTime = 0.2f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

protected:
    virtual float ShowTime() const = 0;
    virtual bool ClosingFrame() const = 0;
};

class UpwardSlashSkillProcess : public TelegraphedBladeProcess {
public:
    float aimObjShowTime_fire = 0.9f;

protected:
    float ShowTime() const override { return aimObjShowTime_fire; }
    bool ClosingFrame() const override { return false; }
};

class MagicBladeSkillProcess : public TelegraphedBladeProcess {
public:
    float aimObjShowTime = 0.9f;

protected:
    float ShowTime() const override { return aimObjShowTime; }
    bool ClosingFrame() const override { return true; }
};

/// Turns slowly toward the hero while it waits, then shoots from the hero's line across the
/// lane, at the enemy's height and depth, toward the hero (raw direction).
class FaceHeroProjectileSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    float animDelay = 0.7f;
    float speed = 2.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

/// Three fire balls from the enemy: at the hero, then turned by +angle and -angle.
class ThreeFireBallSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    void CreateProjectile(Creature::Creature& creature, float rotateAngle);
    float angleBetweenFire = 20.0f;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;
};

}  // namespace Quarn::Game
