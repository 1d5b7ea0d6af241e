// AxeThrowProcess: the axe skill's cast, which throws one axe at the caster's target.
#pragma once

#include <glm/vec3.hpp>

#include "creatures/skills/BaseSkillProcess.h"
#include "engine/assets/ObjectTemplate.h"

namespace Quarn::Skill {

/// Throws one axe from the caster, toward its target or straight ahead without one. The axe
/// takes its outward flight through the projectile's virtual set-up (its own forward speed)
/// and comes back by itself.
class AxeThrowProcess : public BaseSkillProcess {
public:
    Engine::ObjectTemplate axeTemplate;
    /// Where the axe leaves the caster, above its feet.
    glm::vec3 throwOffset{0.0f, 1.0f, 0.0f};

    Engine::Task<void> SkillStart(Creature::Creature* creature) override;
};

}  // namespace Quarn::Skill
