/*
 * Packs the arguments into a newly allocated skill configuration with a single time-based
 * cooldown. Each call makes a separate object and returns it non-const, so a caller can still
 * adjust it before sharing; fields not set here keep their defaults.
 */
#include "content/run/SummonSkill.h"

#include "creatures/skills/SkillConfig.h"

namespace Quarn::Content {

std::shared_ptr<Skill::SkillConfig> SummonSkill(const char* name, Skill::SkillType type,
                                                const char* countName, float range, float coolDown,
                                                float flySpeed,
                                                const Engine::ObjectTemplate& castObj) {
    auto skill = std::make_shared<Skill::SkillConfig>();
    skill->skillName = name;
    skill->skillType = type;
    skill->summonCountName = countName;
    skill->atkRange = range;
    skill->flySpeed = flySpeed;
    skill->castObj = castObj;
    skill->CoolDownList = {{Skill::SkillCDType::Time, coolDown}};
    return skill;
}

}  // namespace Quarn::Content
