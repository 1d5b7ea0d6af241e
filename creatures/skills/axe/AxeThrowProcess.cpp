/*
 * Performs the axe throw: it works out a start point and a direction, instantiates the axe
 * template and launches the projectile for the caster's own skill. The task ends once the axe is
 * set up and does not wait for its flight.
 */
#include "creatures/skills/axe/AxeThrowProcess.h"

#include <glm/geometric.hpp>

#include "creatures/Creature.h"
#include "creatures/skills/BaseSkill.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "run/weapons/AxeProjectile.h"

namespace Quarn::Skill {

Engine::Task<void> AxeThrowProcess::SkillStart(Creature::Creature* creature) {
    if (creature == nullptr || !axeTemplate.IsValid()) {
        co_return;
    }
    const glm::vec3 from = creature->GetTransform().Position() + throwOffset;
    glm::vec3 dir(0.0f, 0.0f, 1.0f);
    if (Creature::Creature* target = creature->attackTarget()) {
        glm::vec3 toward = target->GetTransform().Position() - creature->GetTransform().Position();
        // Height is dropped to keep the throw level: an offset of (3, 2, 4) becomes (3, 0, 4). A
        // target straight above or below leaves almost no length, so the default +Z direction
        // stays.
        toward.y = 0.0f;
        if (glm::length(toward) > 1e-5f) {
            dir = toward;
        }
    }
    Engine::SceneObject* object =
        axeTemplate.Instantiate(creature->GetWorld(), Game::CastObjNode());
    if (object == nullptr) {
        co_return;
    }
    object->GetTransform().SetPosition(from);
    // The asset is shared: the caster's own skill of this process, not the last one bound.
    BaseSkill* own = skill;
    // Matched by the process's identity; the bound skill is used only when none of the caster's
    // skills has this process.
    for (const auto& candidate : creature->Skills()) {
        if (candidate->config().skillProcess.get() == this) {
            own = candidate.get();
            break;
        }
    }
    if (auto* axe = object->GetComponent<Game::AxeProjectile>()) {
        // Assigned first, so the run is already in place when Setup executes.
        axe->gameManager = creature->gameManager;
        axe->Setup(own, 0.0f, axe->speedForward, 0.0f, 0, 0.0f, dir, false, false);
    }
    co_return;
}

}  // namespace Quarn::Skill
