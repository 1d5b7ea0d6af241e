/*
 * Turns a list of points into line segments for the draw list. Draw fetches the points in world
 * space, passing them through the object's transform when they are local, and hands them to
 * DrawPolyline, which works only on its arguments so that a derived class can supply other points.
 * The bounds come from the same points and leave out the line width.
 */
#include "engine/render/fx/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/WorldDrawList.h"

namespace Engine {

void LineRenderer::SetPosition(size_t index, const glm::vec3& point) {
    if (index < points_.size()) {
        points_[index] = point;
    }
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (worldSpace_) {
        return points_;
    }
    std::vector<glm::vec3> out;
    out.reserve(points_.size());
    const Transform& t = GetTransform();
    for (const glm::vec3& p : points_) {
        out.push_back(t.TransformPoint(p));
    }
    return out;
}

Bounds LineRenderer::GetLocalBounds() const {
    if (points_.empty()) {
        return Bounds();
    }
    // Starting from a zero-size box on the first point keeps the origin out of the result.
    Bounds b(points_.front(), glm::vec3(0.0f));
    for (const glm::vec3& p : points_) {
        b.Encapsulate(p);
    }
    return b;
}

Bounds LineRenderer::GetBounds() const {
    if (!worldSpace_) {
        return FxRenderer::GetBounds();
    }
    return GetLocalBounds();
}

void LineRenderer::DrawPolyline(WorldDrawList& list, const std::vector<glm::vec3>& points,
                                const Color& tint, const Color& startColor, const Color& endColor,
                                float startWidth, float endWidth, bool loop) {
    if (points.size() < 2) {
        return;
    }
    // A loop adds one closing segment: 4 points give 3 segments open and 4 closed, and the modulo
    // below wraps index 4 back to 0.
    const size_t segments = points.size() - 1 + (loop ? 1 : 0);
    for (size_t i = 0; i < segments; ++i) {
        // Colour and width are constant within a segment. With 3 segments t is 0, 0.5 and 1; a
        // lone segment takes the start values.
        const float t =
            segments > 1 ? static_cast<float>(i) / static_cast<float>(segments - 1) : 0.0f;
        const Color color = Color::Lerp(startColor, endColor, t) * tint;
        const float width = startWidth + (endWidth - startWidth) * t;
        if (color.a <= 0.0f || width <= 0.0f) {
            continue;
        }
        list.AddLine(points[i], points[(i + 1) % points.size()], color, width);
    }
}

void LineRenderer::Draw(WorldDrawList& list) const {
    DrawPolyline(list, WorldPositions(), DrawColor(), startColor_, endColor_, startWidth_,
                 endWidth_, loop_);
}

}  // namespace Engine
