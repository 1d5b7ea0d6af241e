#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/fx/FxRenderer.h"

namespace Engine {

/// A polyline through two or more points, in world space or in the object's space, with a
/// width (pixels) and colour that run from the start to the end. Fewer than two points
/// draw nothing.
class LineRenderer : public FxRenderer {
public:
    void SetPositions(std::vector<glm::vec3> points) { points_ = std::move(points); }
    const std::vector<glm::vec3>& Positions() const { return points_; }
    size_t PositionCount() const { return points_.size(); }
    /// Changes one point; out-of-range indices are ignored.
    void SetPosition(size_t index, const glm::vec3& point);
    /// Whether the points are world positions (default) or local to the object.
    bool UseWorldSpace() const { return worldSpace_; }
    void SetUseWorldSpace(bool world) { worldSpace_ = world; }
    /// Whether the last point joins back to the first.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    /// Start and end colours; each is tinted by the renderer colour.
    void SetColors(const Color& start, const Color& end) {
        startColor_ = start;
        endColor_ = end;
    }

    float StartWidth() const { return startWidth_; }
    float EndWidth() const { return endWidth_; }
    const Color& StartColor() const { return startColor_; }
    const Color& EndColor() const { return endColor_; }

    /// The points in world space.
    std::vector<glm::vec3> WorldPositions() const;

    Bounds GetLocalBounds() const override;
    Bounds GetBounds() const override;
    void Draw(WorldDrawList& list) const override;

protected:
    /// Draws a polyline with colours and widths lerped along it.
    static void DrawPolyline(WorldDrawList& list, const std::vector<glm::vec3>& points,
                             const Color& tint, const Color& startColor, const Color& endColor,
                             float startWidth, float endWidth, bool loop);

private:
    std::vector<glm::vec3> points_;
    bool worldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 2.0f;
    float endWidth_ = 2.0f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
};

}  // namespace Engine
