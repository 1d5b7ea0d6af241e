// BrotherFireBallProjectile: the rival companion's fire, which pushes the hero it hits.
#pragma once

#include "enemy_skills/projectiles/EnemyNormalProjectile.h"

namespace Engine {
class SceneObject;
}  // namespace Engine

namespace Quarn::Game {

/// Flies as a straight shot. At the hero it hurts, pushes the run's hero node away from the
/// fire (across the lane only as far as the lane's middle allows) and goes out; anything else it
/// touches is a content fault, logged. Every contact reaches the hit action.
class BrotherFireBallProjectile : public EnemyNormalProjectile {
public:
    /// The across-lane limit of a push by the fire.
    static constexpr float kBoundaryLimit = 0.5f;

    void OnTriggerEnter(Engine::Collider& other) override;

    /// Moves the node pushDist away from the fire in x and z, its x held within
    /// [-boundaryLimit, boundaryLimit] and its height kept; no push when the two coincide.
    void PushCreature(Engine::SceneObject& creature, float boundaryLimit) const;

    /// How far a hit pushes the hero.
    float pushDist = 0.25f;
};

}  // namespace Quarn::Game
