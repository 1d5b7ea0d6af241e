// BaseSkill: one skill a creature owns.
#pragma once

namespace Quarn::Skill {

// First version: only what the damage formulas read so far.
class BaseSkill {
public:
    virtual ~BaseSkill() = default;
    float flySpeed = 0.0f;
    float atkRange = 0.0f;
    float lifestealMultiplier = 0.0f;
};

}  // namespace Quarn::Skill
