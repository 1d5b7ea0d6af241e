// WaterFallSkillProcess: two waves of lobs around the hero, each with a share of its health.
#pragma once

#include <memory>
#include <string>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Creature {
class Creature;
}  // namespace Quarn::Creature

namespace Quarn::Game {

/// The cast: a turn, then five lobs and, after a pause, thirty more, each landing at a random
/// x across the lane near the hero's z of its launch, later lobs of a wave flying longer. Every
/// lob carries a fifth of the hero's health at the cast's start as extra damage. Once begun, the
/// waves run to their end whatever befalls the enemy; the lobs are not its cast objects.
class WaterFallSkillProcess : public Skill::BaseSkillProcess {
public:
    static constexpr int kFirstWave = 5;
    static constexpr int kSecondWave = 30;
    static constexpr float kHealthShare = 0.2f;
    static constexpr float kLobInterval = 0.15f;
    static constexpr float kWavePause = 3.0f;

    Engine::Task<void> SkillStart(Creature::Creature* creature) override;

    /// The flight time of lob i of a wave (0 the first, 1 the second).
    float LobTime(int wave, int i) const;

    float animTime = 0.5f;
    float arriveTime = 1.5f;
    Engine::ObjectTemplate hintObj;
    /// Key of the shot clip in the audio folder ("sfx/enemyShot"); empty plays nothing.
    std::string shootSFX;

private:
    /// One lob of the wave; false when the configuration has no projectile.
    bool Lob(Creature::Creature& creature, float zSpread, float flyTime, float damage);
};

}  // namespace Quarn::Game
