/*
 * Ends a caster's running casts by cancelling them when its object's destroy token fires.
 */
#include "creatures/skills/CastTaskOwner.h"

#include "engine/core/SceneObject.h"

namespace Quarn::Skill {

CastTaskOwner::CastTaskOwner(Engine::SceneObject& caster)
    : casterDestroyed_(caster.DestroyToken().Register([this] { CancelOwnedTasks(); })) {}

}  // namespace Quarn::Skill
