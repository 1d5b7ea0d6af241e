#pragma once

#include <deque>

#include "engine/render/fx/LineRenderer.h"

namespace Engine {

/// A trail behind a moving object: each frame after the updates it adds the object's
/// position once it has moved at least the minimum vertex distance, and drops points older
/// than its time (game time: the trail holds while the game is paused). Clear empties it at
/// once, as a pooled projectile does before it flies again.
class TrailRenderer : public LineRenderer {
public:
    /// Seconds a point stays.
    float TrailTime() const { return time_; }
    void SetTrailTime(float seconds) { time_ = seconds; }
    float MinVertexDistance() const { return minDistance_; }
    void SetMinVertexDistance(float distance) { minDistance_ = distance; }
    /// Whether new points are added.
    bool Emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }

    /// Removes every point.
    void Clear();
    /// Number of points now.
    size_t PointCount() const { return trail_.size(); }

    void OnLateUpdate() override;
    void OnEnable() override;

    Bounds GetLocalBounds() const override;
    Bounds GetBounds() const override;
    void Draw(WorldDrawList& list) const override;

private:
    void Sample();

    struct Point {
        glm::vec3 position;
        double born;
    };

    std::deque<Point> trail_;
    float time_ = 0.5f;
    float minDistance_ = 0.05f;
    bool emitting_ = true;
};

}  // namespace Engine
