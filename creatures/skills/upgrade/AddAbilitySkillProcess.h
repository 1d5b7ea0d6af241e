// AddAbilitySkillProcess: an upgrade skill that boosts the hero for a while.
#pragma once

#include <string>
#include <vector>

#include "creatures/skills/upgrade/ActiveSkillProcess.h"

namespace Quarn::Skill {

/// A cast registers the skill's buffs (its own, merged with the scrolls' extra ones) as timed
/// buffs of the hero's sheet, announces the start on the run's hero, waits out the buff time
/// and announces the end. The timed-buff manager undoes the buffs by itself.
class AddAbilitySkillProcess : public ActiveSkillProcess {
public:
    std::vector<Game::AbilityBuffData> buffDatas;
    float buffExistTime = 0.0f;
    std::string buffSourceName;
    /// With no buffs at all, still register one empty timed entry so the icon and timer show.
    bool forceShowTempBuff = false;

    /// A copy of the own buffs with the extra buffs added: an extra value adds to the own buff
    /// of the same key, an extra key is appended. The process's lists stay as they are.
    std::vector<Game::AbilityBuffData> CombineExtendBuff() const;
    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
};

}  // namespace Quarn::Skill
