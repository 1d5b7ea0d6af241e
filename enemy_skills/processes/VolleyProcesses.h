// Archers' volleys: four arrows beside the hero, and rows of arrows sweeping the lane.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "creatures/skills/BaseSkillProcess.h"

namespace Quarn::Game {

/// Four arrows at the hero's side offsets of one of two patterns (drawn per cast), each after
/// a short turn; they leave from the bound creature and are recorded on it.
class FourArrowSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    /// One arrow from the bound creature toward a point; false when it could not be made.
    bool ShootPlayer(const glm::vec3& targetPos);

    float rotateWaitTime = 0.05f;
    float eachArrowWaitTime = 0.05f;
    std::vector<float> shootSideBiasA{-0.2f, 0.2f, 0.0f, -0.4f};
    std::vector<float> shootSideBiasB{-0.4f, 0.4f, 0.0f, -0.2f};
};

/// Rows of arrows level with the hero: two sweeps across the lane, then rows at random x,
/// every arrow carrying a quarter of the hero's health (taken once per cast) as extra damage.
class RowArrowSkillProcess : public Skill::BaseSkillProcess {
public:
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
    bool Shoot(const glm::vec3& target, std::int64_t extraDmg);

    float rotateWaitTime = 0.01f;
    float eachArrowWaitTime = 0.01f;
    float eachRowWaitTime = 0.01f;
    int shootNum = 10;
    int rowNum = 4;

    static constexpr float kHealthShare = 0.25f;
};

}  // namespace Quarn::Game
