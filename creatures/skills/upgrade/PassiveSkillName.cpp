/*
 * Lists the upgrade skill names as strings the caller owns, built afresh each call.
 */
#include "creatures/skills/upgrade/PassiveSkillName.h"

namespace Quarn::Skill {

std::vector<std::string> PassiveSkillName::GetAllName() {
    return {MultiArrow, BigArrow, ThunderArrow, MultiSword, BigFlySword, ThunderSword, ""};
}

}  // namespace Quarn::Skill
