// SummonSkill: the configuration shared by every skill that keeps summons beside the hero.
#pragma once

#include <memory>

#include "creatures/skills/SkillTypes.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Skill {
class SkillConfig;
}  // namespace Quarn::Skill

namespace Quarn::Content {

/// A summon skill of that name and type: the sheet's count named countName decides how many
/// copies of castObj the hero keeps; each reaches range, flies at flySpeed and cools for
/// coolDown seconds after a strike.
std::shared_ptr<Skill::SkillConfig> SummonSkill(const char* name, Skill::SkillType type,
                                                const char* countName, float range, float coolDown,
                                                float flySpeed,
                                                const Engine::ObjectTemplate& castObj);

}  // namespace Quarn::Content
