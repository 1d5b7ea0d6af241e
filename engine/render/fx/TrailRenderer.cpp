/*
 * Keeps the object's past world positions in a queue, oldest at the front, and draws them as a
 * line. Each late update samples before the base class step runs, so the queue is current by then.
 * The point list inherited from LineRenderer plays no part: bounds and drawing read the queue
 * instead.
 */
#include "engine/render/fx/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {

void TrailRenderer::Clear() {
    trail_.clear();
}

void TrailRenderer::OnEnable() {
    LineRenderer::OnEnable();
    SetUseWorldSpace(true);
}

void TrailRenderer::OnLateUpdate() {
    Sample();
    LineRenderer::OnLateUpdate();
}

void TrailRenderer::Sample() {
    const double now = GetWorld().GetTime().time;
    // Points are added in time order, so expiry can stop at the first one young enough. It runs
    // before the emitting check, so a trail that no longer emits still runs out.
    while (!trail_.empty() && now - trail_.front().born > time_) {
        trail_.pop_front();
    }
    if (!emitting_) {
        return;
    }
    const glm::vec3 p = GetTransform().Position();
    if (trail_.empty() || glm::distance(trail_.back().position, p) >= minDistance_) {
        trail_.push_back(Point{p, now});
    }
}

Bounds TrailRenderer::GetLocalBounds() const {
    return GetBounds();
}

Bounds TrailRenderer::GetBounds() const {
    if (trail_.empty()) {
        return Bounds(GetTransform().Position(), glm::vec3(0.0f));
    }
    Bounds b(trail_.front().position, glm::vec3(0.0f));
    for (const Point& p : trail_) {
        b.Encapsulate(p.position);
    }
    return b;
}

void TrailRenderer::Draw(WorldDrawList& list) const {
    std::vector<glm::vec3> points;
    points.reserve(trail_.size() + 1);
    for (const Point& p : trail_) {
        points.push_back(p.position);
    }
    // Joins the line to the object, which may have moved less than the minimum distance since the
    // last point; the threshold avoids a zero-length segment.
    if (!points.empty() && glm::distance(points.back(), GetTransform().Position()) > 1e-5f) {
        points.push_back(GetTransform().Position());
    }
    // The newest end is the start of the line: old points fade towards the end colour.
    std::vector<glm::vec3> newestFirst(points.rbegin(), points.rend());
    DrawPolyline(list, newestFirst, DrawColor(), StartColor(), EndColor(), StartWidth(), EndWidth(),
                 false);
}

}  // namespace Engine
