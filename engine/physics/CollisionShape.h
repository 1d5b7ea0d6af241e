#pragma once

#include <cmath>
#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"
#include "engine/physics/ShapeMath.h"

namespace Engine {

/// A collider's volume placed in the world: a sphere, an oriented box or a capsule.
/// Colliders rebuild it from their transform; everything exact in the physics layer
/// (overlap, closest point, ray hits) is answered here, so it can be tested without a
/// scene. The box stores its three unit axes as the columns of `axes`.
class CollisionShape {
public:
    enum class Kind { Sphere, Box, Capsule };

    /// A sphere of `radius` around `centre`.
    static CollisionShape Sphere(const glm::vec3& centre, float radius);
    /// A box around `centre` with half sizes `halfExtents` along the unit columns of `axes`.
    static CollisionShape Box(const glm::vec3& centre, const glm::vec3& halfExtents,
                              const glm::mat3& axes = glm::mat3(1.0f));
    /// A capsule: every point within `radius` of the segment from `a` to `b`.
    static CollisionShape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);

    /// Makes this shape what Sphere, Box or Capsule gives, in place: a collider's volume is
    /// placed again every time it moves, and a new shape would be built and then copied.
    void SetSphere(const glm::vec3& centre, float radius) {
        Become(Kind::Sphere, true);
        centre_ = centre;
        radius_ = std::fabs(radius);
    }
    void SetBox(const glm::vec3& centre, const glm::vec3& halfExtents, const glm::mat3& axes) {
        Become(Kind::Box, true);
        centre_ = centre;
        halfExtents_ = glm::abs(halfExtents);
        axes_ = axes;
    }
    void SetCapsule(const glm::vec3& a, const glm::vec3& b, float radius) {
        Become(Kind::Capsule, false);
        a_ = a;
        b_ = b;
        centre_ = (a + b) * 0.5f;
        radius_ = std::fabs(radius);
    }

    /// The same volume moved by `offset`.
    CollisionShape Translated(const glm::vec3& offset) const;

    Kind GetKind() const { return kind_; }
    /// Centre of the volume (the segment's midpoint for a capsule).
    glm::vec3 Center() const { return centre_; }
    float Radius() const { return radius_; }
    const glm::vec3& HalfExtents() const { return halfExtents_; }
    const glm::mat3& Axes() const { return axes_; }
    const glm::vec3& SegmentA() const { return a_; }
    const glm::vec3& SegmentB() const { return b_; }

    /// The world-aligned box that holds the whole volume.
    Bounds GetBounds() const;
    /// The point of the volume nearest to `point`; `point` itself when it lies inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    /// True when `point` lies inside or on the surface.
    bool Contains(const glm::vec3& point) const;
    /// True when the two volumes touch or overlap.
    bool Overlaps(const CollisionShape& other) const {
        // Two balls are most of a step's pairs: their test needs no call.
        if (kind_ == Kind::Sphere && other.kind_ == Kind::Sphere) {
            const float r = radius_ + other.radius_;
            return ShapeMath::LengthSquared(centre_ - other.centre_) <= r * r;
        }
        return OverlapsOther(other);
    }

    /// Ray hit on the surface within `maxDistance`: fills distance and outward normal. A ray
    /// that starts inside the volume reports no hit, so a caster never hits its own collider.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const;

private:
    bool OverlapsOther(const CollisionShape& other) const;
    // The fields a kind does not set keep a fresh shape's values: a shape of another kind, or
    // one whose unused segment Translated moved, starts again from a fresh one.
    void Become(Kind kind, bool segmentUnused) {
        if (kind_ != kind || (segmentUnused && (a_ != glm::vec3(0.0f) || b_ != glm::vec3(0.0f)))) {
            *this = CollisionShape();
        }
        kind_ = kind;
    }

    Kind kind_ = Kind::Sphere;
    glm::vec3 centre_{0.0f};
    float radius_ = 0.0f;
    glm::vec3 halfExtents_{0.0f};
    glm::mat3 axes_{1.0f};
    glm::vec3 a_{0.0f};
    glm::vec3 b_{0.0f};
};

}  // namespace Engine
