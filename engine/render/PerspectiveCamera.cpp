/*
 * Converts world points to output pixels and pixels back to world rays. Both directions take their
 * scale from PixelsPerUnitAt, so they agree as long as the viewport and field of view stay the
 * same. The rotation is expected to be of unit length, and farPlane rejects nothing here.
 */
#include "engine/render/PerspectiveCamera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void PerspectiveCamera::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 f = target - position;
    if (glm::length(f) < 1e-6f) {
        return;
    }
    f = glm::normalize(f);
    // Looking almost straight along up would leave the cross product below near zero, with no
    // usable right axis, so z takes over as the hint.
    glm::vec3 hint = std::abs(glm::dot(f, glm::normalize(up))) > 0.999f ? glm::vec3(0, 0, 1) : up;
    const glm::vec3 r = glm::normalize(glm::cross(hint, f));
    const glm::vec3 u = glm::cross(f, r);
    rotation = glm::quat_cast(glm::mat3(r, u, f));
}

glm::vec3 PerspectiveCamera::Forward() const {
    return rotation * glm::vec3(0, 0, 1);
}

glm::mat4 PerspectiveCamera::ViewMatrix() const {
    const glm::mat3 basis = glm::mat3_cast(rotation);
    // The transpose of a rotation matrix is its inverse.
    const glm::mat3 inv = glm::transpose(basis);
    glm::mat4 view(inv);
    view[3] = glm::vec4(-(inv * position), 1.0f);
    return view;
}

float PerspectiveCamera::ViewDepth(const glm::vec3& world) const {
    return glm::dot(world - position, Forward());
}

std::optional<ScreenPoint> PerspectiveCamera::WorldToScreen(const glm::vec3& world) const {
    const glm::vec3 v = glm::transpose(glm::mat3_cast(rotation)) * (world - position);
    // With a positive near plane this also keeps the divisions below away from zero.
    if (v.z < nearPlane) {
        return std::nullopt;
    }
    const float focal = PixelsPerUnitAt(1.0f);
    ScreenPoint p;
    p.pixel.x = static_cast<float>(viewport.x) * 0.5f + v.x / v.z * focal;
    p.pixel.y = static_cast<float>(viewport.y) * 0.5f - v.y / v.z * focal;
    p.depth = v.z;
    return p;
}

Ray PerspectiveCamera::ScreenPointToRay(const glm::vec2& pixel) const {
    const float focal = PixelsPerUnitAt(1.0f);
    // Undoes WorldToScreen for a point at depth 1.
    const glm::vec3 local((pixel.x - static_cast<float>(viewport.x) * 0.5f) / focal,
                          -(pixel.y - static_cast<float>(viewport.y) * 0.5f) / focal, 1.0f);
    return Ray{position, glm::normalize(rotation * local)};
}

float PerspectiveCamera::PixelsPerUnitAt(float depth) const {
    const float halfFov = glm::radians(fieldOfViewDegrees) * 0.5f;
    // A height of 1920 at 60 degrees gives 960 / tan(30°), about 1663 pixels per unit at depth 1
    // and half that at depth 2.
    const float focal = static_cast<float>(viewport.y) * 0.5f / std::tan(halfFov);
    return depth > 0.0f ? focal / depth : 0.0f;
}

}  // namespace Engine
