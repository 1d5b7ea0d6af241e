// Engine::PerspectiveCamera: the projection from world space to output pixels.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace Engine {

/// A point projected onto the output: pixel position (origin top-left, y down) and the
/// distance along the view direction, used to sort far to near.
struct ScreenPoint {
    glm::vec2 pixel{0.0f};
    float depth = 0.0f;
};

/// A ray in world space.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

/// A perspective camera as plain math (no scene object), so the world renderer, world-space
/// canvases and tests share one projection. World axes: y up, the camera looks along its
/// local +z (the same forward as a Transform), +x to its right.
class PerspectiveCamera {
public:
    glm::vec3 position{0.0f, 10.0f, -10.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfViewDegrees = 60.0f;  ///< vertical field of view
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    glm::ivec2 viewport{1080, 1920};

    /// Turns the camera to look at a point, with world up as the up hint.
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
    /// The camera's forward direction (local +z).
    glm::vec3 Forward() const;
    /// World-to-view matrix (view space: +z forward, +y up, +x right).
    glm::mat4 ViewMatrix() const;
    /// Projects a world point; nullopt when it lies behind the near plane.
    std::optional<ScreenPoint> WorldToScreen(const glm::vec3& world) const;
    /// Distance of a world point along the view direction (negative behind the camera).
    float ViewDepth(const glm::vec3& world) const;
    /// The world ray through a pixel (origin top-left, y down).
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    /// Pixels per world unit at a given view depth (for sizing billboards and lines).
    float PixelsPerUnitAt(float depth) const;
};

}  // namespace Engine
