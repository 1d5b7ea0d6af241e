/*
 * Looks up an upgrade skill's configuration by name, in list order and skipping null entries.
 */
#include "creatures/skills/upgrade/PassiveSkillContainer.h"

namespace Quarn::Skill {

bool PassiveSkillContainer::TryGetSkillConfig(std::string_view name,
                                              std::shared_ptr<const SkillConfig>& config) const {
    for (const auto& entry : skillConfigs) {
        if (entry && entry->skillName == name) {
            config = entry;
            return true;
        }
    }
    // Clears whatever the caller passed in, so a miss leaves no earlier result behind.
    config = nullptr;
    return false;
}

}  // namespace Quarn::Skill
