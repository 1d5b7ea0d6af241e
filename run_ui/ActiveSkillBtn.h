// ActiveSkillBtn: the heads-up display's button of one of the hero's upgrade skills.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "framework/events/BusEvents.h"

namespace Quarn::UI {

// First version: only what the upgrade-skill wiring calls so far.
class ActiveSkillBtn : public Engine::Component {
public:
    /// The upgrade skill the button casts ("MultiSword").
    std::string skillName;

    /// Bound to the button's press: asks the hero to cast the skill when it is available.
    void CastActiveSkill() { Bus::Send<Bus::UseActiveSkill>(skillName); }
};

}  // namespace Quarn::UI
