#include "engine/physics/CollisionShape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <utility>

namespace Engine {
namespace {

constexpr float kEpsilon = 1e-6f;

// Parameter in [0, 1] of the point of segment ab nearest to p.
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

float LengthSquared(const glm::vec3& v) {
    return glm::dot(v, v);
}

// Squared distance between segments p1q1 and p2q2 (the classic clamped solve).
float SegmentSegmentDistanceSquared(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                    const glm::vec3& q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kEpsilon && e <= kEpsilon) {
        return LengthSquared(p1 - p2);
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return LengthSquared((p1 + d1 * s) - (p2 + d2 * t));
}

glm::vec3 ToBoxLocal(const CollisionShape& box, const glm::vec3& p) {
    return glm::transpose(box.Axes()) * (p - box.Center());
}

float PointBoxDistanceSquared(const CollisionShape& box, const glm::vec3& p) {
    const glm::vec3 local = ToBoxLocal(box, p);
    const glm::vec3 h = box.HalfExtents();
    const glm::vec3 d = local - glm::clamp(local, -h, h);
    return LengthSquared(d);
}

// Does segment ab (box-local) pass through the box of half size h?
bool SegmentHitsLocalBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& h) {
    float tMin = 0.0f, tMax = 1.0f;
    const glm::vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kEpsilon) {
            if (a[i] < -h[i] || a[i] > h[i]) {
                return false;
            }
            continue;
        }
        float t0 = (-h[i] - a[i]) / d[i];
        float t1 = (h[i] - a[i]) / d[i];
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

// Squared distance between a segment and a box. The distance from a point moving along a
// line to a convex set is convex in the line parameter, so a ternary search finds it.
float SegmentBoxDistanceSquared(const CollisionShape& box, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 la = ToBoxLocal(box, a), lb = ToBoxLocal(box, b);
    const glm::vec3 h = box.HalfExtents();
    if (SegmentHitsLocalBox(la, lb, h)) {
        return 0.0f;
    }
    auto dist = [&](float t) {
        const glm::vec3 p = la + (lb - la) * t;
        return LengthSquared(p - glm::clamp(p, -h, h));
    };
    float lo = 0.0f, hi = 1.0f;
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
        if (dist(m1) < dist(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return dist((lo + hi) * 0.5f);
}

// Separating-axis test of two oriented boxes (face axes of both, then the nine edge crosses).
bool BoxBoxOverlap(const CollisionShape& A, const CollisionShape& B) {
    const glm::mat3& ua = A.Axes();
    const glm::mat3& ub = B.Axes();
    const glm::vec3 ea = A.HalfExtents(), eb = B.HalfExtents();
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(ua[i], ub[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + kEpsilon;
        }
    }
    const glm::vec3 tw = B.Center() - A.Center();
    const glm::vec3 t(glm::dot(tw, ua[0]), glm::dot(tw, ua[1]), glm::dot(tw, ua[2]));
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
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

// Nearest forward hit of a ray (unit direction) on a sphere; the origin is known to be outside.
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
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

}  // namespace

CollisionShape CollisionShape::Sphere(const glm::vec3& centre, float radius) {
    CollisionShape s;
    s.kind_ = Kind::Sphere;
    s.centre_ = centre;
    s.radius_ = std::fabs(radius);
    return s;
}

CollisionShape CollisionShape::Box(const glm::vec3& centre, const glm::vec3& halfExtents,
                                   const glm::mat3& axes) {
    CollisionShape s;
    s.kind_ = Kind::Box;
    s.centre_ = centre;
    s.halfExtents_ = glm::abs(halfExtents);
    s.axes_ = axes;
    return s;
}

CollisionShape CollisionShape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
    CollisionShape s;
    s.kind_ = Kind::Capsule;
    s.a_ = a;
    s.b_ = b;
    s.centre_ = (a + b) * 0.5f;
    s.radius_ = std::fabs(radius);
    return s;
}

glm::vec3 CollisionShape::Center() const {
    return centre_;
}

Bounds CollisionShape::GetBounds() const {
    switch (kind_) {
        case Kind::Sphere:
            return Bounds(centre_, glm::vec3(radius_ * 2.0f));
        case Kind::Box: {
            glm::vec3 e(0.0f);
            for (int axis = 0; axis < 3; ++axis) {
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
            if (len <= radius_) {
                return point;
            }
            return centre_ + d * (radius_ / len);
        }
        case Kind::Box: {
            const glm::vec3 local = ToBoxLocal(*this, point);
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

bool CollisionShape::Overlaps(const CollisionShape& other) const {
    if (static_cast<int>(kind_) > static_cast<int>(other.kind_)) {
        return other.Overlaps(*this);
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
                if (std::fabs(ld[i]) < 1e-12f) {
                    if (lo[i] < -halfExtents_[i] || lo[i] > halfExtents_[i]) {
                        return false;
                    }
                    continue;
                }
                float t0 = (-halfExtents_[i] - lo[i]) / ld[i];
                float t1 = (halfExtents_[i] - lo[i]) / ld[i];
                float sign = -1.0f;
                if (t0 > t1) {
                    std::swap(t0, t1);
                    sign = 1.0f;
                }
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
            if (len > kEpsilon) {
                const glm::vec3 u = ba / len;
                const glm::vec3 oa = o - a_;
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
                        if (t >= 0.0f && t <= best && y >= 0.0f && y <= len) {
                            best = t;
                            hit = true;
                            bestNormal = glm::normalize(p - u * y);
                        }
                    }
                }
            }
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
