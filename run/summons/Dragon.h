// Dragon: the hero's dragon summon, which hovers beside the hero and spits bullets.
#pragma once

#include <functional>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "run/weapons/Summons.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// Never leaves the hero's side. Whenever its cooldown allows and the hero's target is within
/// its reach (measured from the dragon itself), it spits one bullet at the target; a bobbing
/// child node keeps it floating.
class Dragon : public Summons {
public:
    static constexpr float m_floatSpeed = 4.0f;
    static constexpr float m_floatMagnitude = 0.1f;

    /// Remaining time until the next bullet.
    float attackCoolDown = -1.0f;
    /// The bullet it spits (none: it spits nothing but still waits its cooldown).
    Engine::ObjectTemplate bullet;
    /// The child node that bobs.
    Engine::Ref<Engine::SceneObject> floatObj;
    /// Breath coefficient handed to each bullet.
    float dragonBreathMulti = 0.1f;

    float FullCoolDown() const;
    float ValidDistance() const override;
    void ResetPosition() override;
    void OnNewTargetFound() override {}
    void OnTargetMissing() override {}
    void UpdateSummon() override;
    void RandomFloat() override;
    /// Calls onRelease and removes the dragon.
    void MarkRelease(std::function<void()> onRelease) override;
    /// Spits one bullet at the target and starts the cooldown.
    void AttackTarget();
};

}  // namespace Quarn::Game
