// CastTaskOwner: what owns the casts a creature has started.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/TaskOwner.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Skill {

/// A started cast runs on by itself after its caster's death: the pool that takes a dead enemy
/// back cancels the tasks of the object's components, so a cast may not belong to them. Casts
/// belong to this owner instead, which stops them when the caster's object is destroyed (their
/// steps still read the caster), while that object is still whole, and when the creature goes
/// into its next life (the creature drops this owner).
class CastTaskOwner final : public Engine::TaskOwner {
public:
    explicit CastTaskOwner(Engine::SceneObject& caster);
    CastTaskOwner(const CastTaskOwner&) = delete;
    CastTaskOwner& operator=(const CastTaskOwner&) = delete;
    ~CastTaskOwner() override = default;

private:
    Engine::CancellationRegistration casterDestroyed_;
};

}  // namespace Quarn::Skill
