#pragma once

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <utility>

namespace Engine {

class CollisionShape;

/// Small exact geometry shared by the overlap tests and the shape casts: nearest points on
/// segments and boxes, and the ray against a sphere. Internal to the physics layer.
namespace ShapeMath {

inline constexpr float kEpsilon = 1e-6f;

inline float LengthSquared(const glm::vec3& v) {
    return glm::dot(v, v);
}

/// Narrows [tMin, tMax] to the part of the line o + d t inside the axis-aligned box from lo to
/// hi; false when nothing is left. A component of d below `parallel` runs along its slab.
inline bool ClipToBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& lo,
                      const glm::vec3& hi, float parallel, float& tMin, float& tMax) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < parallel) {
            if (o[i] < lo[i] || o[i] > hi[i]) {
                return false;
            }
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (lo[i] - o[i]) * inv;
        float t1 = (hi[i] - o[i]) * inv;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) {
            return false;
        }
    }
    return true;
}
/// Parameter in [0, 1] of the point of segment ab nearest to p.
float ClosestSegmentParameter(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
/// Parameters s on p1q1 and t on p2q2 (both in [0, 1]) of the nearest pair of points.
void ClosestSegmentParameters(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2, float& s, float& t);
float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                    const glm::vec3& q2);

/// A world point in the box's own frame (centred, along its axes).
glm::vec3 ToBoxLocal(const CollisionShape& box, const glm::vec3& p);
float PointBoxDistanceSquared(const CollisionShape& box, const glm::vec3& p);
/// Parameter in [0, 1] of the point of segment ab nearest to the box.
float ClosestSegmentBoxParameter(const CollisionShape& box, const glm::vec3& a, const glm::vec3& b);
float SegmentBoxDistanceSquared(const CollisionShape& box, const glm::vec3& a, const glm::vec3& b);

/// Nearest forward hit `t` of the ray o + d t (d of unit length) on a sphere; the origin is
/// expected outside.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t);

}  // namespace ShapeMath
}  // namespace Engine
