// PassiveSkillContainer: the asset holding the six upgrade-skill configurations.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "creatures/skills/SkillConfig.h"

namespace Quarn::Skill {

/// The upgrade-skill configurations, found by their exact skillName. Shared and read only once
/// authored.
class PassiveSkillContainer {
public:
    std::vector<std::shared_ptr<const SkillConfig>> skillConfigs;

    const std::vector<std::shared_ptr<const SkillConfig>>& SkillConfigs() const {
        return skillConfigs;
    }
    /// The first configuration named exactly `name` (none otherwise); true when one was found.
    bool TryGetSkillConfig(std::string_view name, std::shared_ptr<const SkillConfig>& config) const;
};

}  // namespace Quarn::Skill
