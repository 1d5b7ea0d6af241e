// PassiveSkillName: the names of the hero's six upgrade skills.
#pragma once

#include <string>
#include <vector>

namespace Quarn::Skill {

/// The skillName of each upgrade-skill configuration, the argument of "UseActiveSkill" and the
/// key of an upgrade skill in the in-run record. The big sword is "BigFlySword", not "BigSword".
struct PassiveSkillName {
    static constexpr const char* MultiArrow = "MultiArrow";
    static constexpr const char* BigArrow = "BigArrow";
    static constexpr const char* ThunderArrow = "ThunderArrow";
    static constexpr const char* MultiSword = "MultiSword";
    static constexpr const char* BigFlySword = "BigFlySword";
    static constexpr const char* ThunderSword = "ThunderSword";

    /// The six names in order, then one empty text (the choice list of names).
    static std::vector<std::string> GetAllName();
};

}  // namespace Quarn::Skill
