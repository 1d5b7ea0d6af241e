#include "engine/physics/ShapeCast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <utility>

#include "engine/physics/ShapeMath.h"

namespace Engine {

using namespace ShapeMath;

namespace {

using Segment = std::pair<glm::vec3, glm::vec3>;

// Keeps the nearest of several candidate hits within the allowed distance.
struct Nearest {
    float best;
    bool found = false;

    // `t` by reference: callers pass the out-parameter of the very test given as `hit`,
    // which is written only once the arguments have been evaluated.
    void Offer(bool hit, const float& t) {
        if (hit && t <= best) {
            best = t;
            found = true;
        }
    }
};

// Forward hit of the ray o + u s on the capsule ab of radius r (the origin outside it).
bool RayCapsule(const glm::vec3& o, const glm::vec3& u, const glm::vec3& a, const glm::vec3& b,
                float r, float maxDistance, float& s) {
    glm::vec3 normal(0.0f);
    return CollisionShape::Capsule(a, b, r).Raycast(Ray(o, u), maxDistance, s, normal);
}

// Slab test of a ray against a centred box of half size h, from outside.
bool RayLocalBox(const glm::vec3& o, const glm::vec3& u, const glm::vec3& h, float maxDistance,
                 float& s) {
    float tMin = 0.0f, tMax = maxDistance;
    if (!ClipToBox(o, u, -h, h, 1e-12f, tMin, tMax)) {
        return false;
    }
    s = tMin;
    return true;
}

// The twelve edges of a centred box of half size h, in its own frame.
std::array<Segment, 12> LocalBoxEdges(const glm::vec3& h) {
    std::array<Segment, 12> edges;
    size_t n = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (const float sj : {-1.0f, 1.0f}) {
            for (const float sk : {-1.0f, 1.0f}) {
                glm::vec3 from(0.0f);
                from[j] = sj * h[j];
                from[k] = sk * h[k];
                glm::vec3 to = from;
                from[i] = -h[i];
                to[i] = h[i];
                edges[n++] = {from, to};
            }
        }
    }
    return edges;
}

// A sphere (c, r) moving along u against a box: a ray against the box grown by r, which is
// the union of the box grown along each axis alone and a capsule round each edge.
bool SphereAgainstBox(const glm::vec3& c, float r, const glm::vec3& u, float maxDistance,
                      const CollisionShape& box, float& s) {
    const glm::vec3 o = ToBoxLocal(box, c);
    const glm::vec3 lu = glm::transpose(box.Axes()) * u;
    const glm::vec3 h = box.HalfExtents();
    Nearest nearest{maxDistance};
    float t = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 grown = h;
        grown[axis] += r;
        nearest.Offer(RayLocalBox(o, lu, grown, nearest.best, t), t);
    }
    for (const Segment& edge : LocalBoxEdges(h)) {
        nearest.Offer(RayCapsule(o, lu, edge.first, edge.second, r, nearest.best, t), t);
    }
    s = nearest.best;
    return nearest.found;
}

// The middle part of two capsules meeting: their segments' difference is a parallelogram,
// and the origin moving along u must reach it thickened by r through one of its flat sides
// (the rounded rims are the end tests of CapsuleAgainstCapsule).
bool RayThickParallelogram(const glm::vec3& corner, const glm::vec3& e1, const glm::vec3& e2,
                           float r, const glm::vec3& u, float maxDistance, float& s) {
    glm::vec3 n = glm::cross(e1, e2);
    const float n2 = glm::dot(n, n);
    if (n2 < 1e-12f * (glm::dot(e1, e1) * glm::dot(e2, e2) + 1e-12f)) {
        return false;
    }
    n /= std::sqrt(n2);
    const float h0 = glm::dot(n, corner);
    const float un = glm::dot(n, u);
    if (std::fabs(h0) <= r || std::fabs(un) < 1e-12f) {
        return false;
    }
    const float plane = h0 > 0.0f ? h0 - r : h0 + r;
    const float t = plane / un;
    if (t < 0.0f || t > maxDistance) {
        return false;
    }
    const glm::vec3 w = u * t + n * (h0 - plane) - corner;
    const float g11 = glm::dot(e1, e1), g12 = glm::dot(e1, e2), g22 = glm::dot(e2, e2);
    const float det = g11 * g22 - g12 * g12;
    const float w1 = glm::dot(e1, w), w2 = glm::dot(e2, w);
    const float alpha = (g22 * w1 - g12 * w2) / det;
    const float beta = (g11 * w2 - g12 * w1) / det;
    if (alpha < 0.0f || alpha > 1.0f || beta < 0.0f || beta > 1.0f) {
        return false;
    }
    s = t;
    return true;
}

// Capsule ab (radius ra) moving along u against capsule pq (radius rb).
bool CapsuleAgainstCapsule(const glm::vec3& a, const glm::vec3& b, float ra, const glm::vec3& u,
                           float maxDistance, const glm::vec3& p, const glm::vec3& q, float rb,
                           float& s) {
    const float r = ra + rb;
    Nearest nearest{maxDistance};
    float t = 0.0f;
    nearest.Offer(RayCapsule(a, u, p, q, r, nearest.best, t), t);
    nearest.Offer(RayCapsule(b, u, p, q, r, nearest.best, t), t);
    nearest.Offer(RayCapsule(p, -u, a, b, r, nearest.best, t), t);
    nearest.Offer(RayCapsule(q, -u, a, b, r, nearest.best, t), t);
    nearest.Offer(RayThickParallelogram(p - a, q - p, a - b, r, u, nearest.best, t), t);
    s = nearest.best;
    return nearest.found;
}

// Capsule ab moving along u against a box. The first touch is between an end of the segment
// and the box, or between the segment and an edge of the box (a face meets the segment's
// middle first only when parallel to it, and then its ends touch as soon).
bool CapsuleAgainstBox(const glm::vec3& a, const glm::vec3& b, float r, const glm::vec3& u,
                       float maxDistance, const CollisionShape& box, float& s) {
    Nearest nearest{maxDistance};
    float t = 0.0f;
    nearest.Offer(SphereAgainstBox(a, r, u, nearest.best, box, t), t);
    nearest.Offer(SphereAgainstBox(b, r, u, nearest.best, box, t), t);
    for (const Segment& edge : LocalBoxEdges(box.HalfExtents())) {
        const glm::vec3 p = box.Center() + box.Axes() * edge.first;
        const glm::vec3 q = box.Center() + box.Axes() * edge.second;
        nearest.Offer(CapsuleAgainstCapsule(a, b, r, u, nearest.best, p, q, 0.0f, t), t);
    }
    s = nearest.best;
    return nearest.found;
}

// Box `moving` along u against box `target`: on each separating axis the projections overlap
// during one interval of the move; the boxes touch where all fifteen intervals meet.
bool BoxAgainstBox(const CollisionShape& moving, const glm::vec3& u, float maxDistance,
                   const CollisionShape& target, float& s) {
    const glm::mat3& ua = target.Axes();
    const glm::mat3& ub = moving.Axes();
    const glm::vec3 ea = target.HalfExtents(), eb = moving.HalfExtents();
    const glm::vec3 offset = moving.Center() - target.Center();
    float enter = 0.0f, exit = maxDistance;
    auto overlapsAlong = [&](const glm::vec3& axis) {
        float r = 0.0f;
        for (int i = 0; i < 3; ++i) {
            r +=
                ea[i] * std::fabs(glm::dot(ua[i], axis)) + eb[i] * std::fabs(glm::dot(ub[i], axis));
        }
        r += kEpsilon * glm::length(axis);
        const float d0 = glm::dot(offset, axis), v = glm::dot(u, axis);
        if (std::fabs(v) < 1e-12f) {
            return std::fabs(d0) <= r;
        }
        float t0 = (-r - d0) / v, t1 = (r - d0) / v;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        return enter <= exit;
    };
    for (int i = 0; i < 3; ++i) {
        if (!overlapsAlong(ua[i]) || !overlapsAlong(ub[i])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const glm::vec3 axis = glm::cross(ua[i], ub[j]);
            if (glm::dot(axis, axis) > 1e-10f && !overlapsAlong(axis)) {
                return false;
            }
        }
    }
    s = enter;
    return true;
}

// The moving kind decides the reduction; a box moving against a round shape is the round
// shape moving the other way against the box.
bool FirstTouch(const CollisionShape& m, const glm::vec3& u, float maxDistance,
                const CollisionShape& t, float& s) {
    using Kind = CollisionShape::Kind;
    switch (m.GetKind()) {
        case Kind::Sphere:
            switch (t.GetKind()) {
                case Kind::Sphere:
                    return RaySphere(m.Center(), u, t.Center(), m.Radius() + t.Radius(), s);
                case Kind::Box:
                    return SphereAgainstBox(m.Center(), m.Radius(), u, maxDistance, t, s);
                case Kind::Capsule:
                    return RayCapsule(m.Center(), u, t.SegmentA(), t.SegmentB(),
                                      m.Radius() + t.Radius(), maxDistance, s);
            }
            break;
        case Kind::Capsule:
            switch (t.GetKind()) {
                case Kind::Sphere:
                    return RayCapsule(t.Center(), -u, m.SegmentA(), m.SegmentB(),
                                      m.Radius() + t.Radius(), maxDistance, s);
                case Kind::Box:
                    return CapsuleAgainstBox(m.SegmentA(), m.SegmentB(), m.Radius(), u, maxDistance,
                                             t, s);
                case Kind::Capsule:
                    return CapsuleAgainstCapsule(m.SegmentA(), m.SegmentB(), m.Radius(), u,
                                                 maxDistance, t.SegmentA(), t.SegmentB(),
                                                 t.Radius(), s);
            }
            break;
        case Kind::Box:
            if (t.GetKind() == Kind::Box) {
                return BoxAgainstBox(m, u, maxDistance, t, s);
            }
            return FirstTouch(t, -u, maxDistance, m, s);
    }
    return false;
}

}  // namespace

CastResult CastShape(const CollisionShape& moving, const glm::vec3& direction, float maxDistance,
                     const CollisionShape& target, float& distance) {
    if (moving.Overlaps(target)) {
        distance = 0.0f;
        return CastResult::StartsInside;
    }
    float s = 0.0f;
    if (!(maxDistance >= 0.0f) || !FirstTouch(moving, direction, maxDistance, target, s) ||
        s > maxDistance) {
        return CastResult::Miss;
    }
    distance = s;
    return CastResult::Hit;
}

void ContactPoint(const CollisionShape& shape, const CollisionShape& target,
                  const glm::vec3& direction, glm::vec3& point, glm::vec3& normal) {
    using Kind = CollisionShape::Kind;
    glm::vec3 nearest = shape.Center();
    if (shape.GetKind() == Kind::Capsule) {
        const glm::vec3 a = shape.SegmentA(), b = shape.SegmentB();
        switch (target.GetKind()) {
            case Kind::Sphere:
                nearest = ClosestOnSegment(target.Center(), a, b);
                break;
            case Kind::Box:
                nearest = a + (b - a) * ClosestSegmentBoxParameter(target, a, b);
                break;
            case Kind::Capsule: {
                float s = 0.0f, t = 0.0f;
                ClosestSegmentParameters(a, b, target.SegmentA(), target.SegmentB(), s, t);
                nearest = a + (b - a) * s;
                break;
            }
        }
    }
    point = target.ClosestPoint(nearest);
    const glm::vec3 out = nearest - point;
    const float length = glm::length(out);
    normal = length > 1e-5f ? out / length : -direction;
}

bool SweptOverlap(const CollisionShape& endA, const glm::vec3& motion, const CollisionShape& endB,
                  float& timeOfImpact) {
    const float length = glm::length(motion);
    if (length > 1e-7f) {
        float s = 0.0f;
        switch (CastShape(endA.Translated(-motion), motion / length, length, endB, s)) {
            case CastResult::StartsInside:
                timeOfImpact = 0.0f;
                return true;
            case CastResult::Hit:
                timeOfImpact = std::min(s / length, 1.0f);
                return true;
            case CastResult::Miss:
                break;
        }
    }
    // Round-off at the very end of the move must not lose what the end placement shows.
    timeOfImpact = 1.0f;
    return endA.Overlaps(endB);
}

}  // namespace Engine
