/*
 * Answers the geometric questions about one placed volume by switching on its kind, with the
 * helpers of ShapeMath doing the point, segment and ray arithmetic. Spheres and capsules reduce to
 * a distance from a point or segment compared with a radius, while boxes are handled in their own
 * axes. An overlap first puts the two kinds in enum order, so each mixed pair needs one test only.
 * A raycast first asks Contains, and its later steps rely on a start outside the volume.
 */
#include "engine/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <utility>

#include "engine/physics/ShapeMath.h"

namespace Engine {

using namespace ShapeMath;

namespace {

// Separating-axis test of two oriented boxes (face axes of both, then the nine edge crosses).
bool BoxBoxOverlap(const CollisionShape& A, const CollisionShape& B) {
    // The whole test runs in A's frame: R[i][j] is the cosine between A's axis i and B's axis j,
    // and any one axis with a gap settles the answer.
    const glm::mat3& ua = A.Axes();
    const glm::mat3& ub = B.Axes();
    const glm::vec3 ea = A.HalfExtents(), eb = B.HalfExtents();
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(ua[i], ub[j]);
            // Two nearly parallel edges have a cross product near zero, so both sides of their
            // test shrink to rounding noise. The added epsilon widens the radii so that this noise
            // does not count as a gap.
            AbsR[i][j] = std::fabs(R[i][j]) + kEpsilon;
        }
    }
    const glm::vec3 tw = B.Center() - A.Center();
    const glm::vec3 t(glm::dot(tw, ua[0]), glm::dot(tw, ua[1]), glm::dot(tw, ua[2]));
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        // B's reach along A's axis i. With half sizes of 1 and B turned 45 degrees about z, its
        // reach along x is about 0.707 + 0.707 = 1.414, so the boxes separate there once the
        // centres are about 2.414 apart.
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        const float rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) {
            return false;
        }
    }
    // The cross of A's axis i with B's axis j has no component along i, so only i1 and i2 appear.
    // It is not normalized: distance and radii carry the same scale, which leaves the comparison
    // valid.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            const float d = std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (d > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

CollisionShape CollisionShape::Sphere(const glm::vec3& centre, float radius) {
    CollisionShape s;
    s.SetSphere(centre, radius);
    return s;
}

CollisionShape CollisionShape::Box(const glm::vec3& centre, const glm::vec3& halfExtents,
                                   const glm::mat3& axes) {
    CollisionShape s;
    // The axes are stored as given. They must be orthonormal, because Raycast uses their transpose
    // as the inverse rotation.
    s.SetBox(centre, halfExtents, axes);
    return s;
}

CollisionShape CollisionShape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    CollisionShape s;
    s.SetCapsule(a, b, radius);
    return s;
}

CollisionShape CollisionShape::Translated(const glm::vec3& offset) const {
    CollisionShape s = *this;
    // All three points move whatever the kind, which keeps a capsule's centre at the midpoint of
    // its ends. A sphere or box may thereby get a nonzero unused segment, which Become checks for
    // when the shape is set again.
    s.centre_ += offset;
    s.a_ += offset;
    s.b_ += offset;
    return s;
}

Bounds CollisionShape::GetBounds() const {
    switch (kind_) {
        case Kind::Sphere:
            return Bounds(centre_, glm::vec3(radius_ * 2.0f));
        case Kind::Box: {
            glm::vec3 e(0.0f);
            for (int axis = 0; axis < 3; ++axis) {
                // Absolute values keep opposite directions from cancelling. Half sizes (2, 1, 0.5)
                // turned 90 degrees about z give (0, 2, 0) + (1, 0, 0) + (0, 0, 0.5) = (1, 2,
                // 0.5).
                e += glm::abs(axes_[axis]) * halfExtents_[axis];
            }
            Bounds b;
            b.center = centre_;
            b.extents = e;
            return b;
        }
        case Kind::Capsule:
            return Bounds::FromMinMax(glm::min(a_, b_) - glm::vec3(radius_),
                                      glm::max(a_, b_) + glm::vec3(radius_));
    }
    return {};
}

glm::vec3 CollisionShape::ClosestPoint(const glm::vec3& point) const {
    switch (kind_) {
        case Kind::Sphere: {
            const glm::vec3 d = point - centre_;
            const float len = glm::length(d);
            // Returning here also protects the division below: past it, len exceeds a radius that
            // is never negative, so it cannot be zero.
            if (len <= radius_) {
                return point;
            }
            return centre_ + d * (radius_ / len);
        }
        case Kind::Box: {
            const glm::vec3 local = ToBoxLocal(*this, point);
            // Clamping each local coordinate lands on the nearest face, edge or corner. It needs
            // half sizes that are not negative, which SetBox ensures.
            const glm::vec3 clamped = glm::clamp(local, -halfExtents_, halfExtents_);
            if (clamped == local) {
                return point;  // inside: exactly the point, without rotation round-off
            }
            return centre_ + axes_ * clamped;
        }
        case Kind::Capsule: {
            const glm::vec3 q = ClosestOnSegment(point, a_, b_);
            const glm::vec3 d = point - q;
            const float len = glm::length(d);
            if (len <= radius_) {
                return point;
            }
            return q + d * (radius_ / len);
        }
    }
    return point;
}

bool CollisionShape::Contains(const glm::vec3& point) const {
    switch (kind_) {
        case Kind::Sphere:
            return LengthSquared(point - centre_) <= radius_ * radius_;
        case Kind::Box:
            return PointBoxDistanceSquared(*this, point) <= 0.0f;
        case Kind::Capsule:
            return LengthSquared(point - ClosestOnSegment(point, a_, b_)) <= radius_ * radius_;
    }
    return false;
}

bool CollisionShape::OverlapsOther(const CollisionShape& other) const {
    // The cases below rely on the order Sphere, Box, Capsule: a box meets only a box or capsule
    // there, and a capsule only a capsule. Changing the enum's order would break them. The swapped
    // call cannot swap again.
    if (static_cast<int>(kind_) > static_cast<int>(other.kind_)) {
        return other.OverlapsOther(*this);
    }
    const CollisionShape& o = other;
    switch (kind_) {
        case Kind::Sphere:
            switch (o.kind_) {
                case Kind::Sphere: {
                    const float r = radius_ + o.radius_;
                    return LengthSquared(centre_ - o.centre_) <= r * r;
                }
                case Kind::Box:
                    return PointBoxDistanceSquared(o, centre_) <= radius_ * radius_;
                case Kind::Capsule: {
                    const float r = radius_ + o.radius_;
                    return LengthSquared(centre_ - ClosestOnSegment(centre_, o.a_, o.b_)) <= r * r;
                }
            }
            break;
        case Kind::Box:
            if (o.kind_ == Kind::Box) {
                return BoxBoxOverlap(*this, o);
            }
            return SegmentBoxDistanceSquared(*this, o.a_, o.b_) <= o.radius_ * o.radius_;
        case Kind::Capsule: {
            const float r = radius_ + o.radius_;
            return SegmentSegmentDistanceSquared(a_, b_, o.a_, o.b_) <= r * r;
        }
    }
    return false;
}

bool CollisionShape::Raycast(const Ray& ray, float maxDistance, float& distance,
                             glm::vec3& normal) const {
    const glm::vec3& o = ray.origin;
    const glm::vec3& d = ray.direction;
    // A start on the surface counts as inside too. Every path that returns false leaves distance
    // and normal unwritten.
    if (Contains(o)) {
        return false;
    }
    switch (kind_) {
        case Kind::Sphere: {
            float t = 0.0f;
            if (!RaySphere(o, d, centre_, radius_, t) || t > maxDistance) {
                return false;
            }
            distance = t;
            // With radius 0 the hit point is the centre itself and offers no direction to
            // normalize, so the normal faces back along the ray.
            normal = radius_ > 0.0f ? glm::normalize(ray.GetPoint(t) - centre_) : -d;
            return true;
        }
        case Kind::Box: {
            const glm::mat3 toLocal = glm::transpose(axes_);
            const glm::vec3 lo = toLocal * (o - centre_);
            const glm::vec3 ld = toLocal * d;
            float tMin = 0.0f, tMax = maxDistance;
            int enterAxis = -1;
            float enterSign = 0.0f;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to this pair of faces never crosses them: it misses if it starts
                // outside them, and otherwise they set no limit. This also avoids dividing by
                // almost zero.
                if (std::fabs(ld[i]) < 1e-12f) {
                    if (lo[i] < -halfExtents_[i] || lo[i] > halfExtents_[i]) {
                        return false;
                    }
                    continue;
                }
                float t0 = (-halfExtents_[i] - lo[i]) / ld[i];
                float t1 = (halfExtents_[i] - lo[i]) / ld[i];
                // The sign tells which face is entered. With half size 1, start 5 and direction
                // -1, t0 = 6 and t1 = 4 are swapped, so the ray enters at 4 through the positive
                // face.
                float sign = -1.0f;
                if (t0 > t1) {
                    std::swap(t0, t1);
                    sign = 1.0f;
                }
                // The latest entry among the axes is the real one, and its axis gives the normal.
                // On a tie the earlier axis keeps it.
                if (t0 > tMin) {
                    tMin = t0;
                    enterAxis = i;
                    enterSign = sign;
                }
                tMax = std::min(tMax, t1);
                if (tMin > tMax) {
                    return false;
                }
            }
            if (enterAxis < 0) {
                return false;
            }
            distance = tMin;
            normal = axes_[enterAxis] * enterSign;
            return true;
        }
        case Kind::Capsule: {
            float best = maxDistance;
            bool hit = false;
            glm::vec3 bestNormal(0.0f);
            const glm::vec3 ba = b_ - a_;
            const float len = glm::length(ba);
            // When the ends almost coincide there is no usable axis, and the end spheres alone
            // answer.
            if (len > kEpsilon) {
                const glm::vec3 u = ba / len;
                const glm::vec3 oa = o - a_;
                // Removing the part along the axis turns the side into a circle test. For a
                // segment from (0, 0, 0) to (0, 4, 0), radius 1 and a ray from (5, 2, 0) along -x,
                // A = 1, B = -5, C = 24, so t = 5 - 1 = 4 at height y = 2.
                const glm::vec3 dp = d - u * glm::dot(d, u);
                const glm::vec3 op = oa - u * glm::dot(oa, u);
                const float A = glm::dot(dp, dp);
                if (A > 1e-12f) {
                    const float B = glm::dot(op, dp);
                    const float C = glm::dot(op, op) - radius_ * radius_;
                    const float disc = B * B - A * C;
                    if (disc >= 0.0f) {
                        const float t = (-B - std::sqrt(disc)) / A;
                        const glm::vec3 p = oa + d * t;
                        const float y = glm::dot(p, u);
                        // The quadratic describes an endless cylinder, so a hit counts only
                        // between the two ends; beyond them the spheres below decide.
                        if (t >= 0.0f && t <= best && y >= 0.0f && y <= len) {
                            best = t;
                            hit = true;
                            bestNormal = glm::normalize(p - u * y);
                        }
                    }
                }
            }
            // Both end spheres compete with the side through best, so the nearest hit wins
            // whichever part it is on.
            for (const glm::vec3& c : {a_, b_}) {
                float t = 0.0f;
                if (RaySphere(o, d, c, radius_, t) && t <= best) {
                    best = t;
                    hit = true;
                    bestNormal = radius_ > 0.0f ? glm::normalize(ray.GetPoint(t) - c) : -d;
                }
            }
            if (!hit) {
                return false;
            }
            distance = best;
            normal = bestNormal;
            return true;
        }
    }
    return false;
}

}  // namespace Engine
