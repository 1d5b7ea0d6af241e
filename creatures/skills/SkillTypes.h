// Skill vocabulary: kinds of skills, aiming and cooldowns.
#pragma once

#include <cstdint>

namespace Quarn::Skill {

enum class SkillType : std::int32_t {
    NormalAttack = 0,
    SkillAttack = 1,
    PetDog = 2,
    PetDragon = 3,
    ActiveSkill = 4,
    BigArrow = 5,
    BigSword = 6,
};

enum class AimType : std::int32_t { Straight = 0, AttackTarget = 1 };

enum class SkillCDType : std::int32_t { Time = 0, KillEnemy = 1 };

/// One entry of a skill's cooldown list: seconds for Time, kills for KillEnemy.
struct CoolDownData {
    SkillCDType coolDownType = SkillCDType::Time;
    float coolDownCount = 0.0f;
};

}  // namespace Quarn::Skill
