// ActiveSkillProcess: an upgrade skill's process with the extra data scrolls add to it.
#pragma once

#include <string>
#include <vector>

#include "creatures/skills/BaseSkillProcess.h"
#include "framework/vocab/AbilityBuffData.h"

namespace Quarn::Skill {

/// Scrolls lengthen an upgrade skill's buffs and add buffs of their own through the process
/// asset, so the extra data is shared by every user of the asset and lasts until ResetProcess.
class ActiveSkillProcess : public BaseSkillProcess {
public:
    struct ExtendData {
        std::vector<Game::AbilityBuffData> Buffs;
        float AllBuffExtendTime = 0.0f;
    };

    void ResetProcess() override;

    /// Adds seconds to every buff of the skill (negative to take them back).
    void AddExtendTime(float extendTime);
    /// Appends an extra buff; a key that is already there is refused with a console error.
    void AddExtendBuff(const std::string& key, float value);
    /// Removes the first extra buff of that key, if any.
    void RemoveExtendBuff(const std::string& key);
    void ClearExtendData();

    ExtendData extendData;
};

}  // namespace Quarn::Skill
