#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/CollisionShape.h"

namespace Engine {

/// How a volume moved along a line meets another.
enum class CastResult {
    Miss,          ///< They never touch within the distance.
    Hit,           ///< They first touch after moving `distance`.
    StartsInside,  ///< They touch already before moving.
};

/// Moves `moving` (any kind) along the unit `direction` for up to `maxDistance` (which may be
/// infinite) and finds where it first touches `target`. Exact for every pair of kinds: the
/// moving shape is reduced to ray casts against its target grown by the moving radius (and,
/// for a capsule against a box, against the box's faces and edges), and two boxes are swept
/// with the separating axes. Hits on the surface count, as overlap tests count touching.
CastResult CastShape(const CollisionShape& moving, const glm::vec3& direction, float maxDistance,
                     const CollisionShape& target, float& distance);

/// For a sphere or capsule `shape` just touching `target`: the point on the target's surface
/// nearest to it and the normal there, pointing out of the target towards the shape (against
/// `direction` when the two are too deep in each other to tell).
void ContactPoint(const CollisionShape& shape, const CollisionShape& target,
                  const glm::vec3& direction, glm::vec3& point, glm::vec3& normal);

/// Whether `endA`, having moved by `motion` relative to `endB` during a step to arrive where
/// it is, touched `endB` at any moment of that move; `timeOfImpact` is the first moment as a
/// fraction of the move (0 when they touched from the start, 1 when only the end placement
/// shows it).
bool SweptOverlap(const CollisionShape& endA, const glm::vec3& motion, const CollisionShape& endB,
                  float& timeOfImpact);

}  // namespace Engine
