#pragma once

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <limits>

#include "engine/physics/ShapeMath.h"

namespace Engine {

/// An axis-aligned box in world space, stored as centre and half size (extents).
/// Colliders and renderers report their world extent with it; the broad phase and
/// the ray-cast prefilter test against it before any exact shape test.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    /// A box around `centre` whose full size is `size`.
    Bounds(const glm::vec3& centre, const glm::vec3& size) : center(centre), extents(size * 0.5f) {}

    /// A box from its smallest and largest corners.
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    /// Full size: twice the extents.
    glm::vec3 Size() const { return extents * 2.0f; }

    /// Makes the box span exactly from `min` to `max`.
    void SetMinMax(const glm::vec3& min, const glm::vec3& max) {
        center = (min + max) * 0.5f;
        extents = (max - min) * 0.5f;
    }

    /// Grows the box so that it also holds `point`.
    void Encapsulate(const glm::vec3& point) {
        SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
    }

    /// Grows the box so that it also holds `other`.
    void Encapsulate(const Bounds& other) {
        SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }

    /// Grows the box by `amount` in total along each axis (half of it on each side).
    void Expand(float amount) { extents += glm::vec3(amount * 0.5f); }

    /// True when `point` lies inside or on the box.
    bool Contains(const glm::vec3& point) const {
        const glm::vec3 lo = Min(), hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
               point.z >= lo.z && point.z <= hi.z;
    }

    /// True when the two boxes touch or overlap.
    bool Intersects(const Bounds& other) const {
        const glm::vec3 d = glm::abs(center - other.center);
        const glm::vec3 e = extents + other.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }

    /// The point of the box nearest to `point` (the point itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, Min(), Max()); }

    /// Squared distance from `point` to the box (0 inside).
    float SqrDistance(const glm::vec3& point) const {
        const glm::vec3 d = point - ClosestPoint(point);
        return d.x * d.x + d.y * d.y + d.z * d.z;
    }

    /// Slab test of a ray (origin, direction of any non-zero length) against the box; on a hit
    /// `distance` is the ray parameter of the entry point (0 when the origin is inside).
    bool IntersectRay(const glm::vec3& origin, const glm::vec3& direction, float& distance) const {
        float tMin = 0.0f;
        float tMax = std::numeric_limits<float>::infinity();
        if (!ShapeMath::ClipToBox(origin, direction, Min(), Max(), 1e-12f, tMin, tMax)) {
            return false;
        }
        distance = tMin;
        return true;
    }

    bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
