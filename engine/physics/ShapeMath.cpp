/*
 * Answers nearest-point and distance questions between points, segments and oriented boxes, and
 * intersects a ray with a sphere. Box queries first carry their points into the box's frame, where
 * it is centred and axis-aligned, so clamping each coordinate gives the nearest point. Segment
 * positions are fractions from 0 to 1, from which the segment distances are built; distances stay
 * squared, which spares a square root. No state is kept between calls.
 */
#include "engine/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <utility>

#include "engine/physics/CollisionShape.h"

namespace Engine::ShapeMath {
namespace {

// Does segment ab (box-local) pass through the box of half size h?
bool SegmentHitsLocalBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
    // The direction b - a is not normalised, so 0 is a and 1 is b, and this range limits the line
    // to the segment.
    float tMin = 0.0f, tMax = 1.0f;
    return ClipToBox(a, b - a, -h, h, kEpsilon, tMin, tMax);
}

float LocalBoxDistanceSquared(const glm::vec3& p, const glm::vec3& h) {
    return LengthSquared(p - glm::clamp(p, -h, h));
}

}  // namespace

float ClosestSegmentParameter(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < kEpsilon * kEpsilon) {
        return 0.0f;
    }
    return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    return a + (b - a) * ClosestSegmentParameter(p, a, b);
}

// The classic clamped solve.
void ClosestSegmentParameters(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                              const glm::vec3& q2, float& s, float& t) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    s = 0.0f;
    t = 0.0f;
    // a and e are squared lengths, so a segment up to 0.001 long counts as a point; this also
    // keeps the divisions below away from zero.
    if (a <= kEpsilon && e <= kEpsilon) {
        return;
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
        return;
    }
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
        s = std::clamp(-c / a, 0.0f, 1.0f);
        return;
    }
    const float b = glm::dot(d1, d2);
    const float denom = a * e - b * b;
    // denom nears zero for parallel segments, where s = 0 serves as a start and t is solved from
    // it.
    s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
    t = (b * s + f) / e;
    // Clamping t invalidates s, so s is solved again for that end. With p1 (0,0,0), q1 (2,0,0), p2
    // (1,1,0), q2 (5,5,0), s = 0 gives t = -0.25; t becomes 0 and s becomes 0.5.
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
}

float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                    const glm::vec3& q2) {
    float s = 0.0f, t = 0.0f;
    ClosestSegmentParameters(p1, q1, p2, q2, s, t);
    return LengthSquared((p1 + (q1 - p1) * s) - (p2 + (q2 - p2) * t));
}

glm::vec3 ToBoxLocal(const CollisionShape& box, const glm::vec3& p) {
    // The transpose undoes the rotation only while the axes are orthonormal.
    return glm::transpose(box.Axes()) * (p - box.Center());
}

float PointBoxDistanceSquared(const CollisionShape& box, const glm::vec3& p) {
    return LocalBoxDistanceSquared(ToBoxLocal(box, p), box.HalfExtents());
}

// The distance from a point moving along a line to a convex set is convex in the line
// parameter, so a ternary search finds its minimum.
float ClosestSegmentBoxParameter(const CollisionShape& box, const glm::vec3& a,
                                 const glm::vec3& b) {
    const glm::vec3 la = ToBoxLocal(box, a), lb = ToBoxLocal(box, b);
    const glm::vec3 h = box.HalfExtents();
    auto dist = [&](float t) { return LocalBoxDistanceSquared(la + (lb - la) * t, h); };
    float lo = 0.0f, hi = 1.0f;
    // Each pass keeps two thirds of the range, so 40 leave about 1e-7 of it.
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (dist(m1) < dist(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return (lo + hi) * 0.5f;
}

float SegmentBoxDistanceSquared(const CollisionShape& box, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 la = ToBoxLocal(box, a), lb = ToBoxLocal(box, b);
    // The search is approximate, so a crossing is settled here to give exactly 0.
    if (SegmentHitsLocalBox(la, lb, box.HalfExtents())) {
        return 0.0f;
    }
    const float t = ClosestSegmentBoxParameter(box, a, b);
    return LocalBoxDistanceSquared(la + (lb - la) * t, box.HalfExtents());
}

bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
    const glm::vec3 oc = o - c;
    const float b = glm::dot(oc, d);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc > 0.0f && b > 0.0f) {
        return false;
    }
    const float disc = b * b - cc;
    if (disc < 0.0f) {
        return false;
    }
    // An origin inside the sphere makes this root negative, hence t = 0. From 5 away, heading at
    // the centre with r = 1, b = -5 and disc = 1 give t = 4.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

}  // namespace Engine::ShapeMath
